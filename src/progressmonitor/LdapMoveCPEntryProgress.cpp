#include "LdapMoveCPEntryProgress.h"

#include "EntryDnRewriter.h"
#include "EntryTreePort.h"
#include "JobMonitor.h"

#include "ldap/LDAPConnection.h"
#include "messagebox/Messages.h"
#include "util/OmbrelException.h"

#include <QThread>

namespace ombrel::progressmonitor {

using editors::add::EntryDO;
using ldap::LDAPException;

EntryOperationJob::Texts LdapMoveCPEntryProgress::defaultTexts()
{
    return {QStringLiteral("Move Entry"), QStringLiteral("Move Operation in progress, please wait..."),
            QStringLiteral("Error occured while copying entry(es)")};
}

std::optional<QString> LdapMoveCPEntryProgress::refusal(const QList<Selected> &selected, const QString &pasteDn)
{
    for (const Selected &s : selected) {
        if (EntryDnRewriter::isBelow(pasteDn, s.dn))
            return QStringLiteral("Cannot move an entry to its subentry\n DN: ") + s.dn;
    }
    return std::nullopt;
}

LdapMoveCPEntryProgress::LdapMoveCPEntryProgress(EntryOperationTarget target, EntryOperationTarget source,
                                                 Texts texts, QList<Selected> selected, QString pasteDn,
                                                 std::shared_ptr<EntryTreePort> targetTree,
                                                 std::shared_ptr<EntryTreePort> sourceTree, DirectoryServices services)
    : LdapCopyPasteEntryProgress(std::move(target), std::move(source), std::move(texts), {}, std::move(pasteDn),
                                 std::move(targetTree)),
      m_sourceTree(std::move(sourceTree)),
      m_services(std::move(services))
{
    // The paste target itself is not moved (it is named at the end).
    for (Selected &s : selected) {
        if (EntryDnRewriter::sameDn(s.dn, m_pasteDn))
            m_sameCutPasteDn = s.dn;
        else
            m_selected.append(std::move(s));
    }
}

void LdapMoveCPEntryProgress::work()
{
    if (const auto refused = refusal(m_selected, m_pasteDn)) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                QStringLiteral("Error Moving Entry"), *refused);
        return;
    }
    if (!m_source.session || !m_target.session)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                         QStringLiteral("The connection the entries were cut from is not open"));
    m_pasteItemExpanded = m_targetTree && m_targetTree->isExpanded(m_pasteDn);
    setMaximum(int(m_selected.size()));
    for (const Selected &s : std::as_const(m_selected))
        addToEntryVector(EntryDO(s.dn, s.parentDn));
    readSources();
    setMaximum(int(m_entryVector.size()));
    setStatus(QStringLiteral("Copying entry(ies), please wait...."));
    m_sameConnection = m_source.sameServer(m_target);
    copyEntries();
    publishBuffer();
    if (!cancelled())
        updateTree();
    if (!cancelled() && !m_failed)
        removeSources();
    publishBuffer();
    if (!m_sameCutPasteDn.isEmpty())
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Error, QStringLiteral("Error Moving Entry"),
            QStringLiteral("Cannot move entry DN:") + m_sameCutPasteDn
                + QStringLiteral("\n The destination is the same as the source"));
    reportOutcome();
}

bool LdapMoveCPEntryProgress::createInTarget(const EntryDO &entry, const std::optional<ldap::LDAPEntry> &source,
                                             const QString &newDn, const QString &newRdn)
{
    if (!m_target.activeDirectory)
        return LdapCopyPasteEntryProgress::createInTarget(entry, source, newDn, newRdn);
    if (m_adError)
        return false;
    // The directory moves the entry with its identity and everything below it.
    try {
        if (!m_services.moveHere)
            throw util::OmbrelException(QStringLiteral("Moving entries is not available for this connection"));
        m_services.moveHere(m_pasteDn, entry.dn, newRdn);
        return true;
    } catch (const std::exception &e) {
        // Already in its new place (moved with its parent a moment ago): that is success.
        if (!confirmDelete(entry.dn, *m_source.session) && confirmDelete(newDn, *m_target.session))
            return true;
        m_adError = true;
        m_failed = true;
        m_failedDn = entry.dn;
        logNow(QStringLiteral("Error: ") + util::messageOf(e));
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Error, QStringLiteral("Move Entry Error"),
            QStringLiteral("Unable to move entry ") + entry.dn + QStringLiteral(":\n") + util::messageOf(e));
        return false;
    }
}

void LdapMoveCPEntryProgress::reportCopyFailure(const QString &sourceDn, const LDAPException &failure)
{
    LdapCopyPasteEntryProgress::reportCopyFailure(sourceDn, failure);
}

void LdapMoveCPEntryProgress::removeSources()
{
    if (m_target.activeDirectory) {
        // Nothing is deleted over LDAP: the items of entries whose old DN is gone leave the tree.
        for (const Selected &s : std::as_const(m_selected)) {
            if (!confirmDelete(s.dn, *m_source.session) && m_sourceTree)
                m_sourceTree->removeItem(s.dn);
        }
        return;
    }
    setProgress(0);
    setMaximum(int(m_entryVector.size()));
    setStatus(QStringLiteral("Deleting old entry(ies), please wait...."));
    // Only what was really created in the target is deleted from the source, leaves first
    // (the list has every container before the entries below it).
    int k = 0;
    for (qsizetype i = m_entryVector.size() - 1; i >= 0; --i) {
        if (cancelled())
            break;
        const QString &dn = m_entryVector.at(i).dn;
        if (!m_createdSources.contains(dn))
            continue;
        ++k;
        try {
            m_source.session->deleteEntry(dn);
            ++m_deletedSources;
            appendLog(QStringLiteral("Deleted Entry: ") + dn);
        } catch (const LDAPException &e) {
            if (e.getResultCode() == LDAPException::NOT_ALLOWED_ON_NONLEAF) {
                m_kept.append(dn);  // it still holds entries that were not moved
            } else if (reportErrorOrAbort(QStringLiteral("Delete Error"), e)) {
                setWorkerCancelled();
            }
        }
        if (k % 25 == 1) {
            setProgress(k);
            publishBuffer();
        }
    }
    for (const Selected &s : std::as_const(m_selected)) {
        if (m_sourceTree && !confirmDelete(s.dn, *m_source.session))
            m_sourceTree->removeItem(s.dn);
    }
}

void LdapMoveCPEntryProgress::reportOutcome()
{
    if (!m_kept.isEmpty()) {
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Warning, texts().heading,
            QStringLiteral("%1 of %2 entries moved. These source entries still hold entries that were not moved "
                           "and were kept:\n%3")
                .arg(m_deletedSources)
                .arg(m_entryVector.size())
                .arg(m_kept.join(QLatin1Char('\n'))));
        return;
    }
    if (m_failed || (!cancelled() && m_skipped == 0))
        return;
    messagebox::Messages::current()->notify(
        messagebox::Messages::Severity::Information, texts().heading,
        QStringLiteral("%1 of %2 entries moved%3")
            .arg(m_target.activeDirectory ? m_copied : m_deletedSources)
            .arg(m_entryVector.size())
            .arg(cancelled() ? QStringLiteral("; the move was cancelled.") : QStringLiteral(".")));
}

} // namespace ombrel::progressmonitor
