#pragma once

#include "progressmonitor/ProgressDisplay.h"

#include <QPointer>

class QLabel;
class QProgressBar;

namespace ombrel::progressmonitor {

// A window's progress bar and the label above it as a progress display. Changes run on the
// UI thread; from a worker the call waits until the change is done.
class WidgetProgressDisplay : public ProgressDisplay
{
public:
    WidgetProgressDisplay(QProgressBar *bar, QLabel *label);
    void setVisible(bool visible) override;
    void setMaximum(int maximum) override;
    void setSelection(int value) override;
    void setText(const QString &text) override;

private:
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_label;
};

} // namespace ombrel::progressmonitor
