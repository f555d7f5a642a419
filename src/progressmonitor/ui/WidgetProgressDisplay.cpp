#include "WidgetProgressDisplay.h"

#include "util/UiThread.h"

#include <QLabel>
#include <QProgressBar>

namespace ombrel::progressmonitor {

WidgetProgressDisplay::WidgetProgressDisplay(QProgressBar *bar, QLabel *label) : m_bar(bar), m_label(label) {}

void WidgetProgressDisplay::setVisible(bool visible)
{
    const QPointer<QProgressBar> bar = m_bar;
    const QPointer<QLabel> label = m_label;
    auto change = [bar, label, visible] {
        if (bar)
            bar->setVisible(visible);
        if (label)
            label->setVisible(visible);
    };
    if (bar)
        util::callOnUi(bar, change);
    else
        util::callOnUi(label, change);
}

void WidgetProgressDisplay::setMaximum(int maximum)
{
    const QPointer<QProgressBar> bar = m_bar;
    util::callOnUi(bar, [bar, maximum] { bar->setMaximum(maximum); });
}

void WidgetProgressDisplay::setSelection(int value)
{
    const QPointer<QProgressBar> bar = m_bar;
    util::callOnUi(bar, [bar, value] { bar->setValue(value); });
}

void WidgetProgressDisplay::setText(const QString &text)
{
    const QPointer<QLabel> label = m_label;
    util::callOnUi(label, [label, text] { label->setText(text); });
}

} // namespace ombrel::progressmonitor
