#pragma once

#include <QString>

namespace ombrel::progressmonitor {

// The button that started an operation and shows its outcome on its caption ("Successfull",
// "Failed - Retry?" ...), sometimes with an image ("images/TickMark_14x14.gif"). The
// window's implementation changes the button on its UI thread and returns when it is done.
class ResultButton
{
public:
    virtual ~ResultButton() = default;
    virtual void setText(const QString &text) = 0;
    virtual void setImage(const QString &imageName) = 0;
    // Words beside the caption, such as why a test failed; an empty text removes them.
    virtual void setToolTip(const QString &) {}
};

} // namespace ombrel::progressmonitor
