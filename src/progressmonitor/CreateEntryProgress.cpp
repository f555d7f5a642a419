/*
 * Creates a list of entries in the directory one after another and adds the created ones to the
 * entry tree. work() sends each entry through EntryCreationRoutes::create and stops at the first
 * failure, refusal or Cancel. Log lines and tree items are collected on the way and flushed
 * together after every 25 entries, on a caught exception and at the end; then m_finished gets the
 * last DN and the success flag.
 */
#include "CreateEntryProgress.h"

#include "EntryCreationRoutes.h"
#include "EntryTreePort.h"

#include "browser/OmbrelBrowser.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "util/OmbrelException.h"

namespace ombrel::progressmonitor {

using ldap::LDAPException;

// Shared by all instances, so two creation runs in the process never overlap.
QMutex CreateEntryProgress::s_creationLock;

EntryOperationJob::Texts CreateEntryProgress::defaultTexts()
{
    return {QStringLiteral("Create Entry"), QStringLiteral("Creating Entry, Please wait.........."),
            QStringLiteral("Error occured while creating entry")};
}

QString CreateEntryProgress::alreadyExistsMessage()
{
    return QStringLiteral("Entry Already exists, please Click '< Back' Button, change the DN and try again");
}

CreateEntryProgress::CreateEntryProgress(EntryOperationTarget target, QList<ldap::LDAPEntry> entryList,
                                         QString entryType, QString parentDn, std::shared_ptr<EntryTreePort> tree,
                                         DirectoryServices services, Finished finished)
    : EntryOperationJob(std::move(target), defaultTexts()),
      m_entryList(std::move(entryList)),
      m_entryType(std::move(entryType)),
      m_parentDn(std::move(parentDn)),
      m_tree(std::move(tree)),
      m_services(std::move(services)),
      m_finished(std::move(finished))
{
    // One more than the number of entries because work() counts from 1: three entries take it from
    // 1 to 4.
    setMaximum(int(m_entryList.size()) + 1);
}

void CreateEntryProgress::addItemsToTree()
{
    // Emptying the list first means a collected DN is offered to the tree once, however often this
    // is called; with no tree or session the collected DNs are dropped.
    const QStringList dns = std::exchange(m_treeItemList, {});
    if (!m_tree || !m_target.session)
        return;
    for (const QString &dn : dns) {
        try {
            if (editors::add::util::CreateAttributeList::confirmEntryInDirectory(dn, *m_target.session, false))
                // Just created, it has no children: a leaf without an expander.
                m_tree->appendChild(m_parentDn,
                                    util::misc::LdapItem(m_parentDn, dn, QStringLiteral("false"), m_entryType));
        } catch (const LDAPException &) {
            // Not readable now: it shows when the parent is read again.
        }
    }
}

void CreateEntryProgress::work()
{
    // Held until work() returns, so also while m_finished runs: a callback that ran another
    // creation directly on this thread would deadlock, as a QMutex is not recursive.
    QMutexLocker creation(&s_creationLock);
    if (m_entryList.isEmpty())
        return;
    int selection = 1;
    setProgress(selection);
    QString lastDn;
    bool failed = false;
    for (const ldap::LDAPEntry &entry : std::as_const(m_entryList)) {
        if (cancelled())
            break;
        EntryCreationRoutes::Outcome outcome;
        try {
            outcome = EntryCreationRoutes::create(m_target, m_services, entry);
        } catch (const LDAPException &e) {
            failed = true;
            // What was created before the failure is logged and shown before it is told.
            publishBuffer();
            addItemsToTree();
            if (e.isUnanswered()) {
                // Sent, and its answer cut off (Cancel, the silence bound, a lost connection):
                // the entry may exist now, which the user is told rather than nothing.
                reportUnanswered(e, QStringLiteral("the creation of ") + entry.getDN());
                break;
            }
            const QString message = e.getResultCode() == LDAPException::ENTRY_ALREADY_EXISTS
                                        ? alreadyExistsMessage()
                                        : LDAPException::resultCodeToString(e.getResultCode());
            reportError(e, message, entry.getDN(), false);
            break;
        } catch (const util::OmbrelException &e) {
            failed = true;
            publishBuffer();
            addItemsToTree();
            logNow(QStringLiteral("Error:") + e.message());
            messagebox::ErrorReport::current()->showError(texts().errorHeading, e.message(),
                                                          messagebox::ErrorStatus::create(e));
            break;
        }
        // Set before the refusal check, so m_finished gets the DN of a refused entry. After an
        // exception it gets the DN of the entry before, or an empty one if the first entry failed.
        lastDn = entry.getDN();
        if (outcome == EntryCreationRoutes::Outcome::Refused) {
            // The route has told why; the run ends as failed so the wizard keeps its values.
            failed = true;
            break;
        }
        appendLog(QStringLiteral("Created Entry: ") + entry.getDN());
        m_created.append(entry.getDN());
        m_treeItemList.append(entry.getDN());
        ++selection;
        // selection is 26 after the 25th entry and 51 after the 50th, so progress, log and tree
        // are updated once per 25 entries.
        if (selection % 25 == 1) {
            setProgress(selection);
            setStatus(QStringLiteral("Creating Entry #: ") + QString::number(selection) + QStringLiteral(" DN:")
                      + entry.getDN());
            publishBuffer();
            addItemsToTree();
        }
    }
    // Delivers what was collected since the last flush, at most 24 entries. A refusal and a Cancel
    // rely on it, as they leave the loop without flushing.
    publishBuffer();
    addItemsToTree();
    if (m_finished)
        m_finished(lastDn, !failed);
}

} // namespace ombrel::progressmonitor
