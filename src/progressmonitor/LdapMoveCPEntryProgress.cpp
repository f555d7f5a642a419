#include "LdapMoveCPEntryProgress.h"

#include "EntryDnRewriter.h"
#include "EntryTreePort.h"
#include "JobMonitor.h"

#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/Messages.h"
#include "util/OmbrelException.h"

#include <QThread>

namespace ombrel::progressmonitor {

using editors::add::EntryDO;
using ldap::LDAPException;

EntryOperationJob::Texts LdapMoveCPEntryProgress::defaultTexts()
{
    // A refused move says that it was a move: its box is never titled as a copy's.
    return {QStringLiteral("Move Entry"), QStringLiteral("Move Operation in progress, please wait..."),
            QStringLiteral("Error occured while moving entry(es)")};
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
    m_sameConnection = m_source.sameServer(m_target);
    setMaximum(int(m_selected.size()));
    for (const Selected &s : std::as_const(m_selected))
        addToEntryVector(EntryDO(s.dn, s.parentDn));
    QString copyReason = QStringLiteral("The entries are moved to another server.");
    if (!m_target.activeDirectory && m_sameConnection) {
        if (const auto refusedBy = moveByRename())
            copyReason = QStringLiteral("The server does not move these entries in one step (") + *refusedBy
                         + QStringLiteral(").");
    }
    bool copied = false;
    if (!m_selected.isEmpty() && !cancelled() && !m_failed) {
        if (m_target.activeDirectory || confirmCopyAndDelete(copyReason)) {
            copyToTarget();
            copied = true;
        } else {
            monitor().cancel();
        }
    }
    publishBuffer();
    if (!cancelled())
        updateTree();
    if (copied && !cancelled() && !m_failed)
        removeSources();
    publishBuffer();
    if (!m_sameCutPasteDn.isEmpty())
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Error, QStringLiteral("Error Moving Entry"),
            QStringLiteral("Cannot move entry DN:") + m_sameCutPasteDn
                + QStringLiteral("\n The destination is the same as the source"));
    reportOutcome();
}

bool LdapMoveCPEntryProgress::refusesSubtreeRename(const LDAPException &failure)
{
    const int code = failure.getResultCode();
    return code == LDAPException::UNWILLING_TO_PERFORM || code == LDAPException::AFFECTS_MULTIPLE_DSAS
           || code == LDAPException::NOT_SUPPORTED
           || failure.getLDAPErrorMessage().contains(QLatin1String("not supported"), Qt::CaseInsensitive);
}

std::optional<QString> LdapMoveCPEntryProgress::moveByRename()
{
    setStatus(QStringLiteral("Moving entry(ies), please wait...."));
    std::optional<QString> refusedBy;
    QList<Selected> rest;
    for (int i = 0; i < m_selected.size(); ++i) {
        if (cancelled() || m_failed)
            break;
        refusedBy = renameOne(m_selected.at(i));
        if (refusedBy) {
            rest = m_selected.mid(i);  // what the server would not rename is copied and deleted
            break;
        }
        ++m_renamesTried;
        setProgress(i + 1);
    }
    publishBuffer();
    m_selected = rest;
    m_entryVector.clear();
    m_entryDns.clear();
    return refusedBy;
}

std::optional<QString> LdapMoveCPEntryProgress::renameOne(const Selected &s)
{
    QString newRdn = EntryDnRewriter::firstRdn(s.dn);
    QString newDn = newRdn + QLatin1Char(',') + m_pasteDn;
    if (EntryDnRewriter::sameDn(newDn, s.dn)) {
        const auto chosen = askNewName(newDn);
        if (!chosen) {
            addToNoList(s.dn);
            ++m_skipped;
            return std::nullopt;
        }
        newDn = *chosen;
        newRdn = EntryDnRewriter::firstRdn(newDn);
    }
    bool overwritten = false;
    for (;;) {
        try {
            // A new DN above the entry is an existing entry like any other clash (the server
            // would only say that it cannot place an entry above itself).
            if (EntryDnRewriter::isBelow(s.dn, newDn))
                throw LDAPException(LDAPException::ENTRY_ALREADY_EXISTS, QString(), newDn);
            // One request moves the entry with everything below it, identity and all
            // attributes kept; the old RDN values go as in a rename. ManageDsaIT: a referral
            // object is moved itself. Once sent, its answer gets a short grace after a Cancel.
            const ldap::CancelShield answerComes;
            m_source.session->rename(s.dn, newRdn, m_pasteDn, true, {ldap::LDAPControl::manageDsaIT()});
        } catch (const LDAPException &e) {
            // A rename whose answer never came is not counted; the summary names it.
            noteFailure(e, *m_source.session, QStringLiteral("the move of ") + s.dn + QStringLiteral(" to ") + newDn);
            // Cancel broke off the wait for the rename: the move stops, which is no failure.
            if (isUserCancel(e))
                return std::nullopt;
            if (refusesSubtreeRename(e))
                return LDAPException::resultCodeToString(e.getResultCode())
                       + (e.getLDAPErrorMessage().isEmpty() ? QString() : QStringLiteral(": ") + e.getLDAPErrorMessage());
            if (e.getResultCode() == LDAPException::ENTRY_ALREADY_EXISTS && !overwritten) {
                if (!wantsOverwrite(newDn)) {
                    addToNoList(s.dn);
                    ++m_skipped;
                    appendLog(QStringLiteral("Skipping Entry ") + newDn);
                    return std::nullopt;
                }
                if (!overwrite(newDn))
                    return std::nullopt;  // the old entry is still there: told by the deleter
                overwritten = true;
                continue;
            }
            reportMoveFailure(s.dn, e);
            return std::nullopt;
        }
        break;
    }
    ++m_moved;
    appendLog(QStringLiteral("Moved Entry: ") + s.dn + QStringLiteral(" to ") + newDn);
    if (!m_newEntryList.contains(newDn))
        m_newEntryList.append(newDn);
    if (m_sourceTree)
        m_sourceTree->entryMoved(s.dn, newDn);
    return std::nullopt;
}

bool LdapMoveCPEntryProgress::confirmCopyAndDelete(const QString &reason)
{
    const int answer = messagebox::Messages::current()->ask(
        texts().heading,
        reason
            + QStringLiteral(" The entries will be copied to the target and then deleted from the source.\n"
                             "Attributes that the connection's user cannot read are not carried over and are lost "
                             "with the source entries; the copies get new identities and creation times, and "
                             "references to the old DNs are not changed.\n\nContinue?"),
        {QStringLiteral("Continue"), QStringLiteral("Cancel")});
    return answer == 0;
}

void LdapMoveCPEntryProgress::copyToTarget()
{
    for (const Selected &s : std::as_const(m_selected))
        addToEntryVector(EntryDO(s.dn, s.parentDn));
    readSources();
    setMaximum(int(m_entryVector.size()));
    setStatus(QStringLiteral("Copying entry(ies), please wait...."));
    copyEntries();
}

void LdapMoveCPEntryProgress::reportMoveFailure(const QString &sourceDn, const LDAPException &failure)
{
    m_failed = true;
    m_failedDn = sourceDn;
    reportError(failure, QStringLiteral("Error Occured while moving entry DN:") + sourceDn + QLatin1Char('\n')
                             + LDAPException::resultCodeToString(failure.getResultCode())
                             + QStringLiteral("\n%1 of %2 entries moved").arg(m_moved).arg(m_selected.size())
                             + unansweredLines(),
                sourceDn, false);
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
        // After Cancel nothing is asked or shown: the summary tells what was moved.
        if (cancelled())
            return false;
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
                movedAway(s);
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
            const ldap::CancelShield answerComes;  // a sent delete's answer outlives a Cancel briefly
            m_source.session->deleteEntry(dn, {ldap::LDAPControl::manageDsaIT()});
            ++m_deletedSources;
            appendLog(QStringLiteral("Deleted Entry: ") + dn);
        } catch (const LDAPException &e) {
            noteFailure(e, *m_source.session, QStringLiteral("the delete of ") + dn);
            if (e.getResultCode() == LDAPException::NOT_ALLOWED_ON_NONLEAF) {
                m_kept.append(dn);  // it still holds entries that were not moved
            } else if (reportErrorOrAbort(QStringLiteral("Delete Error"), e, dn)) {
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
            movedAway(s);
    }
}

void LdapMoveCPEntryProgress::movedAway(const Selected &s)
{
    // Within one server the entry is at its new DN now; between two servers it is gone from
    // the source connection (its copy is on another one), as if deleted there.
    const QString newDn = newDnFor(EntryDO(s.dn, s.parentDn));
    if (m_sameConnection && confirmDelete(newDn, *m_target.session))
        m_sourceTree->entryMoved(s.dn, newDn);
    else
        m_sourceTree->removeItem(s.dn);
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
                    .arg(m_kept.join(QLatin1Char('\n')))
                + unansweredLines());
        return;
    }
    // A failure the error report told is the run's last word; after a Cancel that report is
    // only logged, and the summary still comes.
    if (m_failed && !cancelled())
        return;
    if (!cancelled() && m_skipped == 0 && !hasUnanswered())
        return;
    const bool userStop = cancelled() && !stoppedByLostConnection();
    messagebox::Messages::current()->notify(
        messagebox::Messages::Severity::Information, texts().heading,
        QStringLiteral("%1 of %2 entries moved%3")
                .arg(m_moved + (m_target.activeDirectory ? m_copied : m_deletedSources))
                .arg(m_renamesTried + m_entryVector.size())
                .arg(userStop ? QStringLiteral("; the move was cancelled.") : QStringLiteral("."))
            + unansweredLines());
}

} // namespace ombrel::progressmonitor
