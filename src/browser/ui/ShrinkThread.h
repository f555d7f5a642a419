#pragma once

#include <QPointer>
#include <QThread>

class QHeaderView;

namespace ombrel::browser::ui {

// Narrows one table column to nothing, a pixel at a time, from a worker thread: first it
// keeps the column's width under the header's "restoredWidth" (a map of section to width),
// then sets the width to width, width - 1, ... 0, each step waiting on the UI thread. A
// header that goes away ends it. Nothing in the program starts one yet.
class ShrinkThread : public QThread
{
    Q_OBJECT
public:
    ShrinkThread(int width, QHeaderView *header, int section, QObject *parent = nullptr);

    // The width the header keeps for the section, or -1.
    static int restoredWidth(const QHeaderView *header, int section);

protected:
    void run() override;

private:
    int m_width;
    QPointer<QHeaderView> m_header;
    int m_section;
};

} // namespace ombrel::browser::ui
