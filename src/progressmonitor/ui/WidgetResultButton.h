#pragma once

#include "progressmonitor/ResultButton.h"

#include <QPointer>

class QAbstractButton;

namespace ombrel::progressmonitor {

// Shows an operation's outcome on a real button. Changes run on the UI thread; from a
// worker the call waits until the change is done. A button that is gone is left
// alone.
class WidgetResultButton : public ResultButton
{
public:
    explicit WidgetResultButton(QAbstractButton *button);
    void setText(const QString &text) override;
    // The image of the program's resources under that name (e.g. "images/Error_14x14.gif");
    // no image when the resources have none.
    void setImage(const QString &imageName) override;
    void setToolTip(const QString &text) override;

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace ombrel::progressmonitor
