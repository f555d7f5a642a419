#include "LdapDeleteEntryProgress.h"

#include "EntryTreePort.h"
#include "JobMonitor.h"

#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/Messages.h"
#include "novell/DeleteContainerThread.h"

namespace ombrel::progressmonitor {

EntryOperationJob::Texts LdapDeleteEntryProgress::defaultTexts()
{
    return {QStringLiteral("Delete Entry"), QStringLiteral("Delete Operation in progress, please wait..."),
            QStringLiteral("Error occured while deleting entry(es)")};
}

LdapDeleteEntryProgress::LdapDeleteEntryProgress(EntryOperationTarget target, Texts texts, QStringList deleteDn,
                                                 std::shared_ptr<EntryTreePort> tree, bool resetDeleteCount)
    : SuperProgressBar(std::move(target), std::move(texts)), m_deleteDn(std::move(deleteDn)), m_tree(std::move(tree))
{
    setMaximum(m_deleteDn.size() == 1 ? 2 : int(m_deleteDn.size()));
    if (resetDeleteCount)
        novell::DeleteContainerThread::count = 0;
}

void LdapDeleteEntryProgress::deleteChildItems(const QString &dn, int number)
{
    if (!dn.isNull())
        setStatus(QStringLiteral("Deleting Entry #: ") + QString::number(number) + QStringLiteral(" DN:") + dn);
}

bool LdapDeleteEntryProgress::confirmDelete(const QString &dn)
{
    if (cancelled())
        return true;
    try {
        return editors::add::util::CreateAttributeList::confirmEntryInDirectory(dn, *m_target.session, false);
    } catch (const ldap::LDAPException &) {
        return true;  // only "no such object" says it is gone
    }
}

void LdapDeleteEntryProgress::selectedEntryGone(int index)
{
    if (m_tree)
        m_tree->removeItem(m_deleteDn.at(index));
}

void LdapDeleteEntryProgress::entryDeleted(const QString &dn)
{
    ++m_deleted;
    m_lastDeleted = dn;
}

void LdapDeleteEntryProgress::onCancelled(int index)
{
    if (!m_tree || index < 0 || index >= m_deleteDn.size())
        return;
    // Broken off inside the subtree of the entry being deleted. The tree keeps its open
    // levels and the selection, as after a delete that ran to its end: only what changed is
    // read again. The entry itself goes last (leaves first), so it is gone exactly when its
    // own delete was the last one the server accepted; otherwise it stays, and its level
    // lists what is left below it.
    const QString &dn = m_deleteDn.at(index);
    if (m_lastDeleted == dn) {
        m_gone.append(dn);
        selectedEntryGone(index);
    } else {
        m_tree->markForReload(dn, false);
    }
}

void LdapDeleteEntryProgress::work()
{
    if (!m_target.session)
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
    if (m_deleteDn.size() == 1 && showsDeleteProgress())
        setProgress(1);
    int current = 0;  // Cancel before the first entry still concerns the first one
    for (int i = 0; i < m_deleteDn.size(); ++i) {
        if (cancelled())
            break;
        current = i;
        novell::DeleteContainerThread(*m_target.session, m_deleteDn.at(i), *this).run();
        if (cancelled())
            break;
        if (!confirmDelete(m_deleteDn.at(i))) {
            m_gone.append(m_deleteDn.at(i));
            selectedEntryGone(i);
        }
        if (m_deleteDn.size() > 1)
            setProgress(i + 1);
    }
    if (cancelled())
        onCancelled(current);
    publishBuffer();
    // A run that stopped early or could not delete everything says what it did: the deletes
    // the server confirmed, and those it never answered.
    if (cancelled() || m_gone.size() < m_deleteDn.size() || hasUnanswered()) {
        const bool userStop = cancelled() && !stoppedByLostConnection();
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Warning, texts().heading,
            QStringLiteral("%1 of %2 selected entries deleted (%3 entries in all)%4")
                    .arg(m_gone.size())
                    .arg(m_deleteDn.size())
                    .arg(deletedCount())
                    .arg(userStop ? QStringLiteral("; the operation was cancelled.") : QStringLiteral("."))
                + unansweredLines());
    }
}

ReportDeleteEntryProgress::ReportDeleteEntryProgress(EntryOperationTarget target, Texts texts, const QString &dn,
                                                     std::function<void()> removeRow)
    : LdapDeleteEntryProgress(std::move(target), std::move(texts), QStringList{dn}, nullptr, false),
      m_removeRow(std::move(removeRow))
{
    setMaximum(2);
}

void ReportDeleteEntryProgress::selectedEntryGone(int)
{
    if (m_removeRow && !cancelled())
        m_removeRow();
}

} // namespace ombrel::progressmonitor
