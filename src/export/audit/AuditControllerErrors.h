#pragma once

#include <QMutex>
#include <QStringList>

namespace ombrel::export_::audit {

// The domain controllers that did not answer a multi-controller export of one run, in the
// order they were met, each once. Written by the jobs' threads, read by the dialog.
class AuditControllerErrors
{
public:
    void add(const QStringList &hosts);
    QStringList hosts() const;
    bool isEmpty() const;

private:
    mutable QMutex m_mutex;
    QStringList m_hosts;
};

} // namespace ombrel::export_::audit
