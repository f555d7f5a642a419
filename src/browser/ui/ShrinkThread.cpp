#include "browser/ui/ShrinkThread.h"

#include <QHeaderView>
#include <QVariantMap>

namespace ombrel::browser::ui {

namespace {
const char *const restoredWidthKey = "restoredWidth";
}

ShrinkThread::ShrinkThread(int width, QHeaderView *header, int section, QObject *parent)
    : QThread(parent), m_width(width), m_header(header), m_section(section)
{
}

int ShrinkThread::restoredWidth(const QHeaderView *header, int section)
{
    if (!header)
        return -1;
    return header->property(restoredWidthKey).toMap().value(QString::number(section), -1).toInt();
}

void ShrinkThread::run()
{
    QHeaderView *header = m_header.data();
    if (!header)
        return;
    // Every step runs on the header's thread and is waited for, so the column narrows
    // visibly, one pixel per step.
    const auto onUi = [this, header](auto step) {
        QMetaObject::invokeMethod(
            header,
            [this, step] {
                if (m_header)
                    step(m_header.data());
            },
            Qt::BlockingQueuedConnection);
    };
    onUi([this](QHeaderView *h) {
        QVariantMap widths = h->property(restoredWidthKey).toMap();
        widths.insert(QString::number(m_section), m_width);
        h->setProperty(restoredWidthKey, widths);
    });
    for (int w = m_width; w >= 0; --w) {
        if (!m_header)
            return;
        onUi([this, w](QHeaderView *h) { h->resizeSection(m_section, w); });
    }
}

} // namespace ombrel::browser::ui
