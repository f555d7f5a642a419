#include "CopyContainerThread.h"

#include "SubtreeReads.h"

#include "progressmonitor/SuperProgressBar.h"

namespace ombrel::novell {

CopyContainerThread::CopyContainerThread(ldap::LDAPConnection &lc, const QString &copyDN,
                                         progressmonitor::SuperProgressBar &operation, const QString &parentDN)
    : m_lc(lc), m_copyDN(copyDN), m_operation(operation), m_parentDN(parentDN)
{
}

bool CopyContainerThread::stopped() const
{
    return m_operation.getWorkerCancelled();
}

QList<ldap::LDAPEntry> CopyContainerThread::search(const QString &dn)
{
    m_operation.setProgressBarLabel(QStringLiteral("Reading Entry# ") + QString::number(m_operation.getReadingCount())
                                    + QStringLiteral(" : ") + dn);
    return SubtreeReads::readOneLevel(m_lc, dn, m_operation, QStringLiteral("Copy Error"));
}

void CopyContainerThread::processSearchResults(const QList<ldap::LDAPEntry> &entries)
{
    if (stopped())
        return;
    for (const ldap::LDAPEntry &entry : entries) {
        if (stopped())
            return;
        copyEntry(entry.getDN());
        if (!SubtreeReads::mayHaveChildren(entry))
            continue;
        if (stopped())
            return;
        CopyContainerThread child(m_lc, entry.getDN(), m_operation, m_parentDN);
        child.processSearchResults(child.search(entry.getDN()));
    }
}

void CopyContainerThread::copyEntry(const QString &dn)
{
    m_operation.addToEntryVector(editors::add::EntryDO(dn, m_parentDN));
}

void CopyContainerThread::copyContainer(const QString &dn)
{
    processSearchResults(search(dn));
}

void CopyContainerThread::run()
{
    if (stopped())
        return;
    copyContainer(m_copyDN);
    copyEntry(m_copyDN);
}

} // namespace ombrel::novell
