#include "AuditControllerErrors.h"

namespace ombrel::export_::audit {

void AuditControllerErrors::add(const QStringList &hosts)
{
    QMutexLocker lock(&m_mutex);
    for (const QString &host : hosts) {
        if (!m_hosts.contains(host))
            m_hosts << host;
    }
}

QStringList AuditControllerErrors::hosts() const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts;
}

bool AuditControllerErrors::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts.isEmpty();
}

} // namespace ombrel::export_::audit
