#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;

namespace ombrel::util::ui {

// Shows the latest of a fast stream of texts (a progress window's "Reading Entry #" line) in
// a label, at most once every `intervalMs`: laying the window out and painting it again for
// every text took a good part of a large read's time on the UI thread. A text that arrives
// within the interval is shown when it ends, unless a later one replaced it first.
class ThrottledLabelText : public QObject
{
public:
    ThrottledLabelText(QLabel *label, int intervalMs, QObject *parent = nullptr);

    void show(const QString &text);
    // Nothing more is shown, also not a text still waiting for its interval.
    void stop() { m_stopped = true; }

private:
    QPointer<QLabel> m_label;
    const int m_interval;
    QElapsedTimer m_shown;
    QString m_latest;
    bool m_pending = false;
    bool m_stopped = false;
};

} // namespace ombrel::util::ui
