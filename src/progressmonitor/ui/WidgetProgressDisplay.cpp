#include "WidgetProgressDisplay.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>

namespace ombrel::progressmonitor {

namespace {

template<typename F>
void onThreadOf(QObject *object, F f)
{
    if (!object)
        return;
    if (QThread::currentThread() == object->thread())
        f();
    else
        QMetaObject::invokeMethod(object, f, Qt::BlockingQueuedConnection);
}

} // namespace

WidgetProgressDisplay::WidgetProgressDisplay(QProgressBar *bar, QLabel *label) : m_bar(bar), m_label(label) {}

void WidgetProgressDisplay::setVisible(bool visible)
{
    QPointer<QProgressBar> bar = m_bar;
    QPointer<QLabel> label = m_label;
    onThreadOf(bar ? static_cast<QObject *>(bar) : label, [bar, label, visible] {
        if (bar)
            bar->setVisible(visible);
        if (label)
            label->setVisible(visible);
    });
}

void WidgetProgressDisplay::setMaximum(int maximum)
{
    QPointer<QProgressBar> bar = m_bar;
    onThreadOf(bar, [bar, maximum] {
        if (bar)
            bar->setMaximum(maximum);
    });
}

void WidgetProgressDisplay::setSelection(int value)
{
    QPointer<QProgressBar> bar = m_bar;
    onThreadOf(bar, [bar, value] {
        if (bar)
            bar->setValue(value);
    });
}

void WidgetProgressDisplay::setText(const QString &text)
{
    QPointer<QLabel> label = m_label;
    onThreadOf(label, [label, text] {
        if (label)
            label->setText(text);
    });
}

} // namespace ombrel::progressmonitor
