#include "TreeOperations.h"

#include "EntryOperationWindow.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "preferences/Preferences.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "progressmonitor/LdapMoveCPEntryProgress.h"
#include "progressmonitor/LdapRenameProgress.h"
#include "progressmonitor/ResetPasswordProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandUnavailable.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMutex>

namespace ombrel::progressmonitor {

namespace {

// What copy or cut remembered, for all tabs. The source session is held weakly: a tab closed
// since then is noticed at paste.
struct Clipboard
{
    QString latestOperation;
    QList<TreeOperations::Selected> copiedItems;
    QList<TreeOperations::Selected> cutItems;
    QString copyFromConnectionName;
    EntryOperationTarget source;
    std::weak_ptr<ldap::LDAPConnection> sourceSession;
    std::weak_ptr<EntryTreePort> sourceTree;
};

QMutex clipboardMutex;

Clipboard &clipboard()
{
    static Clipboard c;
    return c;
}

void tell(messagebox::Messages::Severity severity, const QString &title, const QString &text)
{
    messagebox::Messages::current()->notify(severity, title, text);
}

QStringList dnsOf(const QList<TreeOperations::Selected> &selection)
{
    QStringList dns;
    for (const TreeOperations::Selected &s : selection)
        dns.append(s.dn);
    return dns;
}

void showSelectAnEntryBox()
{
    tell(messagebox::Messages::Severity::Information, QStringLiteral("Select an Entry"),
         QStringLiteral("Please select an entry"));
}

} // namespace

std::optional<QString> TreeOperations::copyRefusal(const EntryOperationTarget &source, const QList<Selected> &selected,
                                                   const EntryOperationTarget &target, const QString &pasteDn)
{
    const bool sameServer = source.sameServer(target) || (source.session && source.session == target.session);
    if (!sameServer)
        return std::nullopt;
    for (const Selected &s : selected) {
        if (EntryDnRewriter::isSameOrBelow(pasteDn, s.dn))
            return QStringLiteral("Cannot copy an entry into itself or one of its subentries\n DN: ") + s.dn;
    }
    return std::nullopt;
}

bool TreeOperations::requireSelection(const TreeTab &tab)
{
    if (!tab.selection.isEmpty())
        return true;
    showSelectAnEntryBox();
    return false;
}

void TreeOperations::copyDnOperation(const TreeTab &tab)
{
    if (!tab.tableViewInFront || !requireSelection(tab))
        return;
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(tab.selection.first().dn);
}

void TreeOperations::copyFromTreeOperation(const TreeTab &tab)
{
    if (!tab.tableViewInFront)
        return;
    QMutexLocker lock(&clipboardMutex);
    Clipboard &c = clipboard();
    c.latestOperation.clear();
    if (!requireSelection(tab))
        return;
    c.copiedItems = tab.selection;
    c.copyFromConnectionName = tab.target.connectionName;
    c.source = tab.target;
    c.source.session.reset();
    c.sourceSession = tab.target.session;
    c.sourceTree = tab.tree;
}

void TreeOperations::cutFromTreeOperation(const TreeTab &tab)
{
    if (!tab.tableViewInFront)
        return;
    QMutexLocker lock(&clipboardMutex);
    Clipboard &c = clipboard();
    c.latestOperation = QStringLiteral("CUT");
    if (!requireSelection(tab))
        return;
    c.cutItems = tab.selection;
    c.copyFromConnectionName = tab.target.connectionName;
    c.source = tab.target;
    c.source.session.reset();
    c.sourceSession = tab.target.session;
    c.sourceTree = tab.tree;
}

EntryOperationWindow *TreeOperations::pasteFromTreeOperation(const TreeTab &tab)
{
    if (!tab.tableViewInFront || !requireSelection(tab))
        return nullptr;
    const QString pasteDn = tab.selection.first().dn;
    QMutexLocker lock(&clipboardMutex);
    Clipboard &c = clipboard();
    const bool cut = c.latestOperation == QLatin1String("CUT");
    if (!cut && !c.latestOperation.isEmpty())
        return nullptr;
    const QList<Selected> items = cut ? c.cutItems : c.copiedItems;
    if (items.isEmpty())
        return nullptr;
    if (!cut && (tab.target.activeDirectory || tab.target.adam)) {
        // Completing a copy on Active Directory needs the new-entry wizard.
        lock.unlock();
        shell::ui::showCommandUnavailable(tab.shell, QStringLiteral("Paste"));
        return nullptr;
    }
    EntryOperationTarget source = c.source;
    source.session = c.sourceSession.lock();
    if (!source.session || !source.session->isConnected()) {
        // The session the entries were taken from is gone. Their tab, reconnected since, reads
        // them with its new session; a tab whose connection is lost is told as every lost
        // connection is, by the one reconnect prompt; only a closed tab is no longer open.
        const auto sourceBrowser = shell::OmbrelMainApp::findBrowser(c.copyFromConnectionName);
        const auto renewed = sourceBrowser ? sourceBrowser->getConn() : nullptr;
        if (renewed && renewed->isConnected()) {
            source.session = renewed;
            c.sourceSession = renewed;
        } else {
            lock.unlock();
            const QString title = cut ? QStringLiteral("Move Entry") : QStringLiteral("Copy Entry");
            if (!sourceBrowser)
                tell(messagebox::Messages::Severity::Error, title,
                     QStringLiteral("The connection \"%1\" that the entries were taken from is no longer open.")
                         .arg(c.copyFromConnectionName));
            else if (sourceBrowser == shell::OmbrelMainApp::currentOmbrelBrowser())
                messagebox::ErrorReport::current()->showReconnect();
            else
                tell(messagebox::Messages::Severity::Error, title,
                     QStringLiteral("The connection \"%1\" that the entries were taken from was lost.")
                         .arg(c.copyFromConnectionName));
            return nullptr;
        }
    }
    std::shared_ptr<EntryOperationJob> job;
    if (cut) {
        c.cutItems.clear();  // a second paste after a cut does nothing
        if (const auto refused = LdapMoveCPEntryProgress::refusal(items, pasteDn)) {
            lock.unlock();
            tell(messagebox::Messages::Severity::Error, QStringLiteral("Error Moving Entry"), *refused);
            return nullptr;
        }
        job = std::make_shared<LdapMoveCPEntryProgress>(tab.target, source, LdapMoveCPEntryProgress::defaultTexts(), items,
                                                        pasteDn, tab.tree, c.sourceTree.lock(), tab.services);
    } else {
        if (const auto refused = copyRefusal(source, items, tab.target, pasteDn)) {
            lock.unlock();
            tell(messagebox::Messages::Severity::Error, QStringLiteral("Copy Entry"), *refused);
            return nullptr;
        }
        job = std::make_shared<LdapCopyPasteEntryProgress>(tab.target, source, LdapCopyPasteEntryProgress::defaultTexts(),
                                                           items, pasteDn, tab.tree);
    }
    lock.unlock();
    return EntryOperationWindow::start(tab.shell, job);
}

EntryOperationWindow *TreeOperations::dropOperation(const TreeTab &source, const TreeTab &tab, bool move)
{
    if (!tab.tableViewInFront || tab.selection.isEmpty() || source.selection.isEmpty() || !source.target.session)
        return nullptr;
    const QString pasteDn = tab.selection.first().dn;
    if (!move) {
        if (tab.target.activeDirectory || tab.target.adam) {
            shell::ui::showCommandUnavailable(tab.shell, QStringLiteral("Paste"));
            return nullptr;
        }
        if (const auto refused = copyRefusal(source.target, source.selection, tab.target, pasteDn)) {
            tell(messagebox::Messages::Severity::Error, QStringLiteral("Copy Entry"), *refused);
            return nullptr;
        }
        // A drop copies the whole subtree at once: it asks first, as a move does.
        if (singletons::ReadWriteFileSingleton::preferences().confirmCopy) {
            messagebox::ui::CopyCutDeleteConfirmDialog confirm(
                tab.shell, messagebox::ui::CopyCutDeleteConfirmDialog::copyQuestion,
                messagebox::ui::CopyCutDeleteConfirmDialog::namedEntries(dnsOf(source.selection), pasteDn));
            if (!messagebox::ui::execConfirmed(confirm))
                return nullptr;
        }
        return EntryOperationWindow::start(
            tab.shell, std::make_shared<LdapCopyPasteEntryProgress>(tab.target, source.target,
                                                                    LdapCopyPasteEntryProgress::defaultTexts(),
                                                                    source.selection, pasteDn, tab.tree));
    }
    if (singletons::ReadWriteFileSingleton::preferences().confirmMove) {
        messagebox::ui::CopyCutDeleteConfirmDialog confirm(
            tab.shell, messagebox::ui::CopyCutDeleteConfirmDialog::moveQuestion,
            messagebox::ui::CopyCutDeleteConfirmDialog::namedEntries(dnsOf(source.selection), pasteDn));
        if (!messagebox::ui::execConfirmed(confirm))
            return nullptr;
    }
    if (const auto refused = LdapMoveCPEntryProgress::refusal(source.selection, pasteDn)) {
        tell(messagebox::Messages::Severity::Error, QStringLiteral("Error Moving Entry"), *refused);
        return nullptr;
    }
    return EntryOperationWindow::start(
        tab.shell, std::make_shared<LdapMoveCPEntryProgress>(tab.target, source.target, LdapMoveCPEntryProgress::defaultTexts(),
                                                             source.selection, pasteDn, tab.tree, source.tree,
                                                             tab.services));
}

EntryOperationWindow *TreeOperations::deleteTreeOperation(const TreeTab &tab)
{
    if (!tab.tableViewInFront || !requireSelection(tab))
        return nullptr;
    {
        QMutexLocker lock(&clipboardMutex);
        clipboard().copyFromConnectionName = tab.target.connectionName;
    }
    // The entries are those selected when the command was chosen: the question names them,
    // and whatever the tree does while it is open (a late read, a new selection) changes
    // neither what it names nor what is deleted.
    const QStringList dns = dnsOf(tab.selection);
    if (singletons::ReadWriteFileSingleton::preferences().confirmDelete) {
        messagebox::ui::CopyCutDeleteConfirmDialog confirm(
            tab.shell, messagebox::ui::CopyCutDeleteConfirmDialog::deleteEntriesQuestion,
            messagebox::ui::CopyCutDeleteConfirmDialog::namedEntries(dns));
        if (!messagebox::ui::execConfirmed(confirm))
            return nullptr;
    }
    return EntryOperationWindow::start(
        tab.shell, std::make_shared<LdapDeleteEntryProgress>(tab.target, LdapDeleteEntryProgress::defaultTexts(), dns, tab.tree));
}

EntryOperationWindow *TreeOperations::renameEntry(const TreeTab &tab, const QString &oldDn, const QString &oldText,
                                                  const QString &newRdn,
                                                  std::function<void(const QString &, const QString &)> updateItem)
{
    const QString parent = EntryDnRewriter::parentDn(oldDn);
    const QString newDn = parent.isEmpty() ? newRdn : newRdn + QLatin1Char(',') + parent;
    const bool deleteOldRdn = singletons::ReadWriteFileSingleton::preferences().renameEntryKeepOldValue;
    return EntryOperationWindow::start(
        tab.shell, std::make_shared<LdapRenameProgress>(tab.target, LdapRenameProgress::defaultTexts(), oldDn, newRdn, newDn,
                                                        oldText, deleteOldRdn, std::move(updateItem)));
}

EntryOperationWindow *TreeOperations::activeDirectoryResetPassword(const TreeTab &tab)
{
    if (!tab.target.activeDirectory && !tab.target.adam)
        return nullptr;
    if (const auto refused = ResetPasswordProgress::refusal(tab.target, tab.services)) {
        tell(messagebox::Messages::Severity::Error, refused->title, refused->text);
        return nullptr;
    }
    std::optional<QString> password;
    if (tab.askPassword) {
        password = tab.askPassword(tab.currentDn);
    } else {
        bool ok = false;
        const QString typed = QInputDialog::getText(tab.shell, QStringLiteral("Reset Password"),
                                                    QStringLiteral("New password for ") + tab.currentDn + QLatin1Char(':'),
                                                    QLineEdit::Password, QString(), &ok);
        if (ok && !typed.isEmpty())
            password = typed;
    }
    if (!password)
        return nullptr;
    const QString dn = tab.currentDn;
    return EntryOperationWindow::start(
        tab.shell, std::make_shared<ResetPasswordProgress>(tab.target, tab.services, tab.currentDn, *password), false,
        nullptr, [modified = tab.entryModified, dn](const JobRun &run) {
            // The password's companions (its last-set time, the account flags) changed too.
            if (modified && run.outcome() == JobRun::Outcome::Succeeded)
                modified(dn);
        });
}

QString TreeOperations::latestOperation()
{
    QMutexLocker lock(&clipboardMutex);
    return clipboard().latestOperation;
}

QList<TreeOperations::Selected> TreeOperations::copiedItems()
{
    QMutexLocker lock(&clipboardMutex);
    return clipboard().copiedItems;
}

QList<TreeOperations::Selected> TreeOperations::cutItems()
{
    QMutexLocker lock(&clipboardMutex);
    return clipboard().cutItems;
}

void TreeOperations::entryRenamed(const QString &connectionName, const QString &oldDn, const QString &newDn)
{
    QMutexLocker lock(&clipboardMutex);
    Clipboard &c = clipboard();
    if (c.copyFromConnectionName != connectionName)
        return;
    for (QList<Selected> *items : {&c.copiedItems, &c.cutItems}) {
        for (Selected &item : *items) {
            if (const auto dn = EntryDnRewriter::rebase(item.dn, oldDn, newDn)) {
                item.dn = *dn;
                if (const auto parent = EntryDnRewriter::rebase(item.parentDn, oldDn, newDn))
                    item.parentDn = *parent;
            }
        }
    }
}

QString TreeOperations::copyFromConnectionName()
{
    QMutexLocker lock(&clipboardMutex);
    return clipboard().copyFromConnectionName;
}

void TreeOperations::clear()
{
    QMutexLocker lock(&clipboardMutex);
    clipboard() = Clipboard();
}

} // namespace ombrel::progressmonitor
