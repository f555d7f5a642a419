#pragma once

#include "progressmonitor/ResultButton.h"

#include <QPointer>

class QAbstractButton;
class QLabel;

namespace ombrel::progressmonitor {

// Shows an operation's outcome on a real button. Changes run on the UI thread; from a
// worker the call waits until the change is done. A button that is gone is left
// alone.
class WidgetResultButton : public ResultButton
{
public:
    explicit WidgetResultButton(QAbstractButton *button);
    // The words beside the caption also show in the window, in that label, where a user reads
    // them without hovering the button; the label is hidden while there are none.
    WidgetResultButton(QAbstractButton *button, QLabel *reason);
    void setText(const QString &text) override;
    // The image of the program's resources under that name (e.g. "images/Error_14x14.gif");
    // no image when the resources have none.
    void setImage(const QString &imageName) override;
    void setToolTip(const QString &text) override;

private:
    QPointer<QAbstractButton> m_button;
    QPointer<QLabel> m_reason;
};

} // namespace ombrel::progressmonitor
