/*
 * Sets a text at once when the interval has passed, otherwise stores it for a single pending timer
 * that shows whichever text is newest when it fires.
 */
#include "ThrottledLabelText.h"

#include <QLabel>
#include <QTimer>

namespace ombrel::util::ui {

ThrottledLabelText::ThrottledLabelText(QLabel *label, int intervalMs, QObject *parent)
    : QObject(parent), m_label(label), m_interval(intervalMs)
{
}

void ThrottledLabelText::show(const QString &text)
{
    if (m_stopped)
        return;
    m_latest = text;
    if (m_pending)
        return;
    // The first text counts as due. With an interval of 100 and 30 ms gone, the timer below waits
    // 70.
    const qint64 since = m_shown.isValid() ? m_shown.elapsed() : m_interval;
    if (since >= m_interval) {
        if (m_label)
            m_label->setText(text);
        m_shown.start();
        return;
    }
    m_pending = true;
    QTimer::singleShot(int(m_interval - since), this, [this] {
        m_pending = false;
        if (m_stopped || !m_label)
            return;
        m_label->setText(m_latest);
        m_shown.start();
    });
}

} // namespace ombrel::util::ui
