#include "DeleteContainerThread.h"

#include "SubtreeReads.h"

#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/SuperProgressBar.h"

namespace ombrel::novell {

DeleteContainerThread::DeleteContainerThread(ldap::LDAPConnection &lc, const QString &deleteDN,
                                             progressmonitor::SuperProgressBar &operation)
    : m_lc(lc), m_deleteDN(deleteDN), m_operation(operation)
{
}

bool DeleteContainerThread::stopped() const
{
    return m_operation.getWorkerCancelled();
}

void DeleteContainerThread::run()
{
    if (stopped())
        return;
    processSearchResults(search(m_deleteDN));
    deleteEntry(m_deleteDN);
}

QList<ldap::LDAPEntry> DeleteContainerThread::search(const QString &dn)
{
    return SubtreeReads::readOneLevel(m_lc, dn, m_operation, QStringLiteral("Delete Error"));
}

void DeleteContainerThread::processSearchResults(const QList<ldap::LDAPEntry> &entries)
{
    SubtreeReads::deepestFirst(entries, {.children = [this](const QString &dn) { return search(dn); },
                                         .visit = [this](const QString &dn) { deleteEntry(dn); },
                                         .stopped = [this] { return stopped(); }});
}

void DeleteContainerThread::deleteContainer(const QString &dn)
{
    processSearchResults(search(dn));
}

bool DeleteContainerThread::deleteEntry(const QString &dn)
{
    if (stopped())
        return false;
    const int c = count.fetch_add(1);
    if (c % 50 == 1 && m_operation.showsDeleteProgress()) {
        m_operation.deleteChildItems(dn, c);
        m_operation.publishBuffer();
    }
    try {
        // Once sent, a delete cannot be withdrawn: a Cancel (which stops the walk before the
        // next request) still gives its answer a short grace, so that the log and the summary
        // say what the server deleted; an answer held longer is told as unanswered.
        // ManageDsaIT: a referral object is deleted itself, not answered with its referral.
        const ldap::CancelShield answerComes;
        m_lc.deleteEntry(dn, {ldap::LDAPControl::manageDsaIT()});
    } catch (const ldap::LDAPException &e) {
        // A delete whose answer never came is not counted as done; the summary names it.
        m_operation.noteFailure(e, m_lc, QStringLiteral("the delete of ") + dn);
        if (m_operation.reportErrorOrAbort(QStringLiteral("Delete Error"), e, dn))
            m_operation.setWorkerCancelled();
        return false;
    }
    m_operation.appendLog(QStringLiteral("Deleted Entry: ") + dn);
    m_operation.entryDeleted(dn);
    return true;
}

} // namespace ombrel::novell
