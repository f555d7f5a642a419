#include "TreeCommands.h"

#include "AttributeTable.h"
#include "EntryTreeModel.h"
#include "EntryTreeSite.h"
#include "OmbrelBrowserView.h"
#include "TabFeatures.h"
#include "browser/EntryReader.h"
#include "browser/LevelReader.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "progressmonitor/DirectoryServices.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/EntryTreePort.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"

#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace ombrel::browser::ui {

using progressmonitor::EntryOperationWindow;
using progressmonitor::TreeOperations;

namespace {

// Rows from the top of the tree down to the item: sorting by it gives tree order.
QList<int> pathOf(QModelIndex item)
{
    QList<int> path;
    for (; item.isValid(); item = item.parent())
        path.prepend(item.row());
    return path;
}

} // namespace

QList<QModelIndex> TreeCommands::selectedItems(const QTreeView *tree)
{
    QList<QModelIndex> items;
    if (!tree || !tree->selectionModel())
        return items;
    const auto *model = qobject_cast<const EntryTreeModel *>(tree->model());
    for (const QModelIndex &index : tree->selectionModel()->selectedRows()) {
        if (!model || !model->isPlaceholder(index))
            items.append(index);
    }
    std::sort(items.begin(), items.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return pathOf(a) < pathOf(b); });
    return items;
}

TreeOperations::TreeTab TreeCommands::treeTab(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    return treeTab(view, tree, selectedItems(tree));
}

TreeOperations::TreeTab TreeCommands::treeTab(OmbrelBrowserView &view, QTreeView *tree, const QList<QModelIndex> &items)
{
    if (!tree)
        tree = view.entryTree();
    EntryTreeSite *site = EntryTreeSite::of(tree);
    TreeOperations::TreeTab tab;
    tab.shell = &view;
    const auto browser = view.browser();
    tab.target = progressmonitor::EntryOperationTarget::forBrowser(browser, browser ? browser->logListener() : nullptr);
    tab.tree = site ? site->port() : view.treePort();
    tab.services = progressmonitor::DirectoryServices::forSession(browser ? browser->getConn() : nullptr);
    tab.entryModified = [written = std::weak_ptr<OmbrelBrowser>(browser)](const QString &dn) {
        if (const auto b = written.lock())
            b->announceWrites({.modified = {dn}});
    };
    if (tree == view.entryTree()) {
        const int inner = view.tabFolder()->currentIndex();
        tab.tableViewInFront = inner >= 0 && view.tabFolder()->tabText(inner) == OmbrelBrowserView::tableViewCaption;
    } else {
        // A result tree's commands need its own tab in front, as the Table View's need theirs.
        tab.tableViewInFront = site && site->inFront();
    }
    auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    if (!model)
        return tab;
    for (const QModelIndex &item : items) {
        if (!item.isValid())
            continue;  // gone while the command waited (a delete before it)
        // The root of a search result stands for the search, not for an entry.
        if (model->itemData(item, QStringLiteral("searchresults")).isValid())
            continue;
        const QString dn = model->itemData(item, QStringLiteral("childDn")).toString();
        const QVariant parent = model->itemData(item, QStringLiteral("parentDn"));
        tab.selection.append({dn, parent.isValid() ? parent.toString() : progressmonitor::EntryDnRewriter::parentDn(dn)});
    }
    const QModelIndex current = tree->currentIndex();
    tab.currentDn = current.isValid() ? model->itemData(current, QStringLiteral("childDn")).toString()
                    : tab.selection.isEmpty() ? QString()
                                              : tab.selection.first().dn;
    return tab;
}

namespace {

// The tree of a command that writes, as the command's operation sees it: what the operation
// does to its own tree (an entry found deleted leaves it, a new entry is added, a level is
// marked to read again) is also announced to the connection's other views (the Table View,
// every search-result and report tab), which follow it. The tree itself shows it already and
// is named as the announcement's origin.
class AnnouncingTreePort final : public progressmonitor::EntryTreePort
{
public:
    AnnouncingTreePort(std::shared_ptr<progressmonitor::EntryTreePort> inner, std::weak_ptr<OmbrelBrowser> browser,
                       const void *origin)
        : m_inner(std::move(inner)), m_browser(std::move(browser)), m_origin(origin)
    {
    }
    bool isExpanded(const QString &dn) override { return m_inner && m_inner->isExpanded(dn); }
    void appendChild(const QString &parentDn, const util::misc::LdapItem &item) override
    {
        if (m_inner)
            m_inner->appendChild(parentDn, item);
        announce({.changedLevels = {parentDn}, .origin = m_origin});
    }
    void markForReload(const QString &dn, bool collapse) override
    {
        if (m_inner)
            m_inner->markForReload(dn, collapse);
        announce({.changedLevels = {dn}, .origin = m_origin});
    }
    void removeItem(const QString &dn) override
    {
        if (m_inner)
            m_inner->removeItem(dn);
        announce({.deleted = {dn}, .origin = m_origin});
    }
    void entryMoved(const QString &from, const QString &to) override
    {
        if (m_inner)
            m_inner->removeItem(from);
        announce({.moved = {{from, to}}, .origin = m_origin});
    }
    void selectItems(const QStringList &dns) override
    {
        if (m_inner)
            m_inner->selectItems(dns);
    }
    void showEntry(const QString &dn) override
    {
        if (m_inner)
            m_inner->showEntry(dn);
    }

private:
    void announce(const OmbrelBrowser::WrittenEntries &written) const
    {
        if (const auto browser = m_browser.lock())
            browser->announceWrites(written);
    }

    std::shared_ptr<progressmonitor::EntryTreePort> m_inner;
    std::weak_ptr<OmbrelBrowser> m_browser;
    const void *m_origin;
};

std::shared_ptr<progressmonitor::EntryTreePort> announcing(std::shared_ptr<progressmonitor::EntryTreePort> inner,
                                                           const OmbrelBrowserView &view, const QTreeView *tree)
{
    if (!inner)
        return inner;
    return std::make_shared<AnnouncingTreePort>(std::move(inner), view.browser(), tree);
}

// The announcing tree of a tree's own port, kept for the tree's life: what a cut remembers is
// only a weak reference to its tree, which a later move takes its entries out of.
class AnnouncingPortHolder final : public QObject
{
public:
    using QObject::QObject;
    std::shared_ptr<progressmonitor::EntryTreePort> port;
};

std::shared_ptr<progressmonitor::EntryTreePort> keptAnnouncingPort(const OmbrelBrowserView &view, QTreeView *tree)
{
    EntryTreeSite *site = tree ? EntryTreeSite::of(tree) : nullptr;
    if (!site)
        return view.treePort();
    const QString name = QStringLiteral("announcingTreePort");
    for (QObject *child : tree->children()) {
        if (auto *held = dynamic_cast<AnnouncingPortHolder *>(child); held && held->objectName() == name)
            return held->port;
    }
    auto *holder = new AnnouncingPortHolder(tree);
    holder->setObjectName(name);
    holder->port = announcing(site->port(), view, tree);
    return holder->port;
}

// The tab for a command that writes: its selection as it is now, and a tree that never moves
// a selection the user makes while the command runs.
TreeOperations::TreeTab writingTab(OmbrelBrowserView &view, QTreeView *tree, const QList<QModelIndex> &items)
{
    TreeOperations::TreeTab tab = TreeCommands::treeTab(view, tree, items);
    QTreeView *shown = tree ? tree : view.entryTree();
    if (EntryTreeSite *site = EntryTreeSite::of(shown))
        tab.tree = announcing(site->commandPort(), view, shown);
    return tab;
}

TreeOperations::TreeTab writingTab(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    return writingTab(view, tree, TreeCommands::selectedItems(tree));
}

// Runs the command on the items chosen now: at once, or, while a write on one of them (or on
// an item above it) has not ended, once it has, so that the command reads each item as that
// write left it. The items are taken at the click either way; the command gets those of them
// still in the tree.
bool runOnItems(OmbrelBrowserView &view, QTreeView *tree, const QList<QModelIndex> &items,
                const std::function<void(OmbrelBrowserView &, QTreeView *, const QList<QModelIndex> &)> &command)
{
    EntryTreeSite *site = EntryTreeSite::of(tree);
    if (!site || items.isEmpty()) {
        command(view, tree, items);
        return false;
    }
    QList<QPersistentModelIndex> kept;
    for (const QModelIndex &item : items)
        kept.append(QPersistentModelIndex(item));
    QPointer<OmbrelBrowserView> viewGuard(&view);
    QPointer<QTreeView> treeGuard(tree);
    return site->afterWrites(items, [viewGuard, treeGuard, kept, command] {
        if (!viewGuard || !treeGuard)
            return;
        QList<QModelIndex> now;
        for (const QPersistentModelIndex &item : kept) {
            if (item.isValid())
                now.append(item);
        }
        command(*viewGuard, treeGuard, now);
    });
}

// The write the window runs changes the items until it ends: later commands on them wait.
void track(QTreeView *tree, const QList<QModelIndex> &items, EntryOperationWindow *window)
{
    if (EntryTreeSite *site = EntryTreeSite::of(tree); site && window)
        site->trackWrite(items, window->run());
}

} // namespace

void TreeCommands::copyDn(OmbrelBrowserView &view, QTreeView *tree)
{
    TreeOperations::copyDnOperation(treeTab(view, tree));
}

void TreeCommands::copy(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    // What is copied is remembered by DN: after the writes on it have given it its DN.
    runOnItems(view, tree, selectedItems(tree), [](OmbrelBrowserView &v, QTreeView *t, const QList<QModelIndex> &items) {
        TreeOperations::copyFromTreeOperation(treeTab(v, t, items));
    });
}

void TreeCommands::cut(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    runOnItems(view, tree, selectedItems(tree), [](OmbrelBrowserView &v, QTreeView *t, const QList<QModelIndex> &items) {
        // A move later takes the cut entries out of this tree: the connection's other views follow.
        TreeOperations::TreeTab tab = treeTab(v, t, items);
        tab.tree = keptAnnouncingPort(v, t);
        TreeOperations::cutFromTreeOperation(tab);
    });
}

EntryOperationWindow *TreeCommands::paste(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    const QList<QModelIndex> items = selectedItems(tree);
    // The entries copied or cut from this tree are pasted as the writes on them (a rename of
    // one, or of its container, whose answer is late) leave them: those are waited for too.
    QList<QModelIndex> waitedFor = items;
    const auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    const auto browser = view.browser();
    if (model && !items.isEmpty() && browser
        && TreeOperations::copyFromConnectionName() == browser->connectionName()) {
        const bool cut = TreeOperations::latestOperation() == QLatin1String("CUT");
        for (const TreeOperations::Selected &remembered : cut ? TreeOperations::cutItems() : TreeOperations::copiedItems()) {
            if (const QModelIndex at = model->findDn(remembered.dn); at.isValid())
                waitedFor.append(at);
        }
    }
    QList<QPersistentModelIndex> chosen;
    for (const QModelIndex &item : items)
        chosen.append(QPersistentModelIndex(item));
    const auto started = std::make_shared<EntryOperationWindow *>(nullptr);
    runOnItems(view, tree, waitedFor,
               [started, chosen](OmbrelBrowserView &v, QTreeView *t, const QList<QModelIndex> &) {
        QList<QModelIndex> now;
        for (const QPersistentModelIndex &item : chosen) {
            if (item.isValid())
                now.append(item);
        }
        *started = pasteOn(v, t, now);
        track(t, now.mid(0, 1), *started);
    });
    return *started;
}

EntryOperationWindow *TreeCommands::pasteOn(OmbrelBrowserView &view, QTreeView *tree, const QList<QModelIndex> &items)
{
    TreeOperations::TreeTab tab = writingTab(view, tree, items);
    const QList<TreeOperations::Selected> copied = TreeOperations::copiedItems();
    if (tab.tableViewInFront && !tab.selection.isEmpty() && (tab.target.activeDirectory || tab.target.adam)
        && TreeOperations::latestOperation().isEmpty() && !copied.isEmpty()) {
        // A copy on Active Directory completes in the new-entry wizard, filled from the first
        // copied entry: that entry is read first (the progress window with its Cancel shows
        // once the read takes a moment), and a failed read is told, never passed over.
        const auto sourceBrowser = shell::OmbrelMainApp::findBrowser(TreeOperations::copyFromConnectionName());
        const QString dn = copied.first().dn;
        const QString pasteDn = tab.selection.first().dn;
        const QStringList attributes = sourceBrowser ? singletons::ReadWriteFileSingleton::getAllUserAttr(
                                                           sourceBrowser->connectionName())
                                                     : QStringList();
        QPointer<OmbrelBrowserView> guard(&view);
        progressmonitor::runReadWithProgress(
            &view, {.title = QStringLiteral("Paste"), .message = QStringLiteral("Reading ") + dn},
            [sourceBrowser, dn, attributes]() -> EntryReader::Result {
                EntryReader::Result read;
                try {
                    if (!sourceBrowser || !sourceBrowser->getConn())
                        read.error = ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
                    else
                        read = EntryReader::read(sourceBrowser, dn, attributes, std::nullopt, 0);
                } catch (const ldap::LDAPException &e) {
                    read.error = e;
                }
                return read;
            },
            [guard, dn, pasteDn](const EntryReader::Result &read) {
                if (!guard)
                    return;
                const std::optional<ldap::LDAPException> &failure = read.error;
                if (failure) {
                    messagebox::ErrorStatus::report(
                        QStringLiteral("Error occured while copying entry(es)"), *failure,
                        guard->browser() ? guard->browser()->logListener() : nullptr,
                        messagebox::ErrorStatus::LostConnection::OfferReconnect,
                        QStringLiteral("Unable to read entry ") + dn + QStringLiteral(": ") + failure->getMessage()
                            + (failure->getLDAPErrorMessage().isEmpty()
                                   ? QString()
                                   : QStringLiteral(" (") + failure->getLDAPErrorMessage() + QLatin1Char(')')));
                    return;
                }
                if (const auto &openNewEntryForPaste = tabFeatures().openNewEntryForPaste)
                    openNewEntryForPaste(*guard, read.rows, dn, pasteDn);
            });
        return nullptr;
    }
    return TreeOperations::pasteFromTreeOperation(tab);
}

EntryOperationWindow *TreeCommands::deleteEntries(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    const auto started = std::make_shared<EntryOperationWindow *>(nullptr);
    runOnItems(view, tree, selectedItems(tree),
               [started](OmbrelBrowserView &v, QTreeView *t, const QList<QModelIndex> &items) {
        if (items.isEmpty() && !selectedItems(t).isEmpty())
            return;  // what was chosen is gone already
        *started = TreeOperations::deleteTreeOperation(writingTab(v, t, items));
        track(t, items, *started);
    });
    return *started;
}

void TreeCommands::startRename(OmbrelBrowserView &view, QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    const QList<QModelIndex> items = selectedItems(tree);
    if (items.isEmpty())
        return;
    tree->setCurrentIndex(items.first());
    tree->edit(items.first());
}

namespace {

// Whether the text holds the character where no backslash escapes it.
bool holdsUnescaped(const QString &text, QChar c)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == c)
            return true;
    }
    return false;
}

} // namespace

QString TreeCommands::newRdnFor(const QString &oldDn, const QString &text, QString *problem)
{
    using ldap::LDAPDN;
    using progressmonitor::EntryDnRewriter;
    const auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return QString();
    };
    const QString typed = EntryDnRewriter::trimmed(text);
    if (typed.isEmpty())
        return {};
    QString written = typed;
    if (!holdsUnescaped(typed, QLatin1Char('='))) {
        // Only a value typed: the RDN keeps its attribute (one attribute: the values of a
        // multi-valued RDN are each named).
        const LDAPDN::DnReading old = LDAPDN::readDn(LDAPDN::rdnText(oldDn));
        if (!old.isDn() || holdsUnescaped(old.rdns.first(), QLatin1Char('+')))
            return refuse(QStringLiteral("\"%1\" is not a valid RDN: it has no \"=\" between an attribute and its "
                                         "value.")
                              .arg(typed));
        written = old.rdns.first().left(old.rdns.first().indexOf(QLatin1Char('=')) + 1) + typed;
    }
    const LDAPDN::DnReading reading = LDAPDN::readDn(written);
    if (!reading.isDn())
        return refuse(QStringLiteral("\"%1\" is not a valid RDN: %2.").arg(typed, reading.problem));
    if (reading.rdns.size() > 1) {
        // A whole DN typed: it names the RDN when it keeps the entry's parent; a rename never
        // moves an entry.
        const QString parent = EntryDnRewriter::parentDn(oldDn);
        const QString typedParent = reading.rdns.mid(1).join(QLatin1Char(','));
        if (parent.isEmpty() || !EntryDnRewriter::sameDn(parent, typedParent))
            return refuse(QStringLiteral("\"%1\" names the parent %2, but a rename keeps the entry under %3. "
                                         "Use Cut and Paste to move an entry.")
                              .arg(typed, typedParent, parent.isEmpty() ? QStringLiteral("the root") : parent));
    }
    return reading.rdns.first();
}

EntryOperationWindow *TreeCommands::rename(OmbrelBrowserView &view, const QModelIndex &item, const QString &text,
                                           QTreeView *tree)
{
    if (!tree)
        tree = view.entryTree();
    EntryTreeSite *site = EntryTreeSite::of(tree);
    auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    if (!site || !model || !item.isValid() || model->isPlaceholder(item))
        return nullptr;
    // A rename typed while an earlier write on the item (a rename whose answer is late) runs
    // is sent once that write has ended, for the DN it left the item with.
    const auto started = std::make_shared<EntryOperationWindow *>(nullptr);
    runOnItems(view, tree, {item}, [started, text](OmbrelBrowserView &v, QTreeView *t, const QList<QModelIndex> &items) {
        if (!items.isEmpty())
            *started = renameNow(v, items.first(), text, t);
    });
    return *started;
}

EntryOperationWindow *TreeCommands::renameNow(OmbrelBrowserView &view, const QModelIndex &item, const QString &text,
                                              QTreeView *tree)
{
    EntryTreeSite *site = EntryTreeSite::of(tree);
    auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    if (!site || !model || !item.isValid() || model->isPlaceholder(item))
        return nullptr;
    const QString oldDn = model->itemData(item, QStringLiteral("childDn")).toString();
    const QString oldText = model->text(item);
    // The editor's text as it started (the RDN in its own spelling, or a result's whole DN)
    // renames nothing.
    if (text.trimmed().isEmpty() || text == model->data(item, Qt::EditRole).toString())
        return nullptr;
    // A search result's items show their whole DN, and so does the text typed over them.
    const bool wholeDn = model->showsWholeDn(item) && oldDn.contains(QLatin1Char(','));
    QString problem;
    const QString newRdn = newRdnFor(oldDn, text, &problem);
    if (newRdn.isEmpty()) {
        // Nothing is sent for a text that is no RDN of this parent; the user is told why.
        if (!problem.isEmpty()) {
            messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                    QStringLiteral("Rename Entry"), problem);
            // The box took the keys from the editor, which has gone meanwhile: they come back
            // to the tree, so that the next F2 opens the editor again.
            if (tree->isVisible())
                tree->setFocus(Qt::OtherFocusReason);
        }
        return nullptr;
    }
    if (newRdn == ldap::LDAPDN::rdnText(oldDn))
        return nullptr;
    TreeOperations::TreeTab tab = treeTab(view, tree);
    const auto shown = [wholeDn](const QString &dn) {
        return wholeDn ? EntryTreeModel::wholeDnText(dn) : LevelReader::displayName(dn);
    };
    // The item shows the new name at once; the operation keeps it or gives the old one back.
    const QString parent = progressmonitor::EntryDnRewriter::parentDn(oldDn);
    model->setText(item, shown(parent.isEmpty() ? newRdn : newRdn + QLatin1Char(',') + parent));
    const QPersistentModelIndex kept(item);
    QPointer<EntryTreeSite> guard(site);
    const QString connectionName = tab.target.connectionName;
    const std::weak_ptr<OmbrelBrowser> browser = view.browser();
    const void *origin = tree;
    EntryOperationWindow *window = TreeOperations::renameEntry(tab, oldDn, oldText, newRdn,
                                       [guard, kept, oldDn, oldText, shown, connectionName, browser,
                                        origin, parent](const QString &, const QString &dn) {
        if (dn.isEmpty()) {
            // No answer came: the entry may or may not carry the new name. Every view of the
            // connection, this tree included, reads the parent level again from the server.
            if (const auto written = browser.lock())
                written->announceWrites({.changedLevels = {parent}});
            return;
        }
        const bool restored = dn.compare(oldDn, Qt::CaseInsensitive) == 0;
        if (!restored) {
            // Entries copied or cut at or below the renamed one are pasted from where they are now.
            TreeOperations::entryRenamed(connectionName, oldDn, dn);
            // The connection's other views (the Table View, search-result and report tabs) lose
            // the old DN and read the parent level again, where the new name shows.
            if (const auto written = browser.lock())
                written->announceWrites({.moved = {{oldDn, dn}}, .origin = origin});
        }
        util::callOnUi(guard, [guard, kept, oldDn, oldText, dn, shown, restored] {
            if (!kept.isValid())
                return;
            EntryTreeModel *m = guard->model();
            m->setText(kept, restored ? oldText : shown(dn));
            // The items read below a renamed container take their new DNs with it, so that a
            // command on one of them names an entry the server holds.
            m->setItemDn(kept, dn);
            // The entry shown in the table (the item or one below it) is read under its new DN.
            const QModelIndex current = guard->tree()->currentIndex();
            for (QModelIndex at = current; at.isValid(); at = at.parent()) {
                if (at == QModelIndex(kept)) {
                    guard->showEntry(current);
                    break;
                }
            }
        });
    });
    track(tree, {item}, window);
    return window;
}

EntryOperationWindow *TreeCommands::drop(OmbrelBrowserView &view, const QModelIndex &item, const QString &sourceConnection,
                                         const QStringList &dns, bool move)
{
    OmbrelBrowserView *sourceView = OmbrelBrowserView::findView(sourceConnection);
    if (!sourceView || !item.isValid() || dns.isEmpty())
        return nullptr;
    // The dragged items as the source tree holds them: a write on one of them (a rename whose
    // answer is late) is waited for, and the entry goes under the DN that write left it with.
    EntryTreeModel *sourceModel = sourceView->entryModel();
    QList<QModelIndex> dragged;
    QStringList carried;
    for (const QString &dn : dns) {
        QModelIndex at = sourceModel ? sourceModel->draggedItem(dn) : QModelIndex();
        if (!at.isValid() && sourceModel)
            at = sourceModel->findDn(dn);
        if (at.isValid()) {
            dragged.append(at);
            carried.append(dn);
        }
    }
    QList<QPersistentModelIndex> keptSources;
    for (const QModelIndex &at : std::as_const(dragged))
        keptSources.append(QPersistentModelIndex(at));
    QPointer<OmbrelBrowserView> sourceGuard(sourceView);
    // The drop then waits for the writes on the item dropped on (a rename of it) and goes to
    // the DN they left it with.
    const QPersistentModelIndex keptTarget(item);
    QPointer<OmbrelBrowserView> targetGuard(&view);
    const auto started = std::make_shared<EntryOperationWindow *>(nullptr);
    const auto dropNow = [started, sourceGuard, targetGuard, keptTarget, dns, carried, keptSources, move] {
        if (!sourceGuard || !targetGuard || !keptTarget.isValid())
            return;
        TreeOperations::TreeTab source = treeTab(*sourceGuard);
        source.tree = keptAnnouncingPort(*sourceGuard, sourceGuard->entryTree());
        source.selection.clear();
        for (const QString &dn : dns) {
            QString now = dn;
            if (const qsizetype at = carried.indexOf(dn); at >= 0) {
                const QPersistentModelIndex &sourceItem = keptSources.at(at);
                if (!sourceItem.isValid())
                    continue;  // removed while the drop waited (a delete before it)
                now = sourceGuard->entryModel()->itemData(sourceItem, QStringLiteral("childDn")).toString();
            }
            source.selection.append({now, progressmonitor::EntryDnRewriter::parentDn(now)});
        }
        if (source.selection.isEmpty())
            return;
        OmbrelBrowserView &v = *targetGuard;
        QTreeView *t = v.entryTree();
        TreeOperations::TreeTab target = writingTab(v, t);
        target.selection = {{v.entryModel()->itemData(keptTarget, QStringLiteral("childDn")).toString(), QString()}};
        *started = TreeOperations::dropOperation(source, target, move);
        track(t, {QModelIndex(keptTarget)}, *started);
    };
    const auto afterTarget = [dropNow](OmbrelBrowserView &v, QTreeView *t, const QList<QModelIndex> &) {
        Q_UNUSED(v);
        Q_UNUSED(t);
        dropNow();
    };
    if (sourceView == &view) {
        // One tree: the target and the dragged items are waited for together.
        runOnItems(view, view.entryTree(), QList<QModelIndex>{item} + dragged, afterTarget);
        return *started;
    }
    // Another tab's tree: its writes on the dragged items end first, then those on the target.
    runOnItems(*sourceView, sourceView->entryTree(), dragged,
               [afterTarget, keptTarget, targetGuard](OmbrelBrowserView &, QTreeView *, const QList<QModelIndex> &) {
        if (targetGuard && keptTarget.isValid())
            runOnItems(*targetGuard, targetGuard->entryTree(), {QModelIndex(keptTarget)}, afterTarget);
    });
    return *started;
}

bool TreeCommands::editPasswordRow(OmbrelBrowserView &view, QTreeView *tree)
{
    const EntryTreeSite *site = tree ? EntryTreeSite::of(tree) : nullptr;
    AttributeTableView *table = site && site->table() ? site->table() : view.attributeTable();
    const int rows = table->model()->rowCount();
    for (int r = 0; r < rows; ++r) {
        if (table->rowAt(r).getAttribute() != QLatin1String("userPassword"))
            continue;
        const QModelIndex value = table->model()->index(r, 1);
        table->selectRow(r);
        table->setCurrentIndex(value);
        table->edit(value);
        return true;
    }
    return false;
}

void TreeCommands::password(OmbrelBrowserView &view, QTreeView *tree)
{
    const auto browser = view.browser();
    if (browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory())) {
        TreeOperations::TreeTab tab = treeTab(view, tree);
        if (const auto &passwordAsker = tabFeatures().passwordAsker)
            tab.askPassword = passwordAsker(&view, browser);
        TreeOperations::activeDirectoryResetPassword(tab);
        return;
    }
    editPasswordRow(view, tree);
}

namespace {

OmbrelBrowserView *treeViewInFront(shell::ui::OmbrelMainAppWindow &window)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    return frame ? frame->browserView() : nullptr;
}

// The tree commands of the Edit menu act on the entry tree of the inner tab in front (the
// Table View's or a search result's); with its attribute table focused they are the table's
// (its own keys), and with any other tab in front nothing happens here.
void onTree(shell::ui::OmbrelMainAppWindow &window,
            const std::function<void(OmbrelBrowserView &, QTreeView *)> &command)
{
    OmbrelBrowserView *view = treeViewInFront(window);
    if (!view)
        return;
    const shell::ui::FrontView front = view->frontView();
    if (front.kind != shell::ui::FrontView::Kind::EntryTree || !front.tree)
        return;
    command(*view, front.tree);
}

} // namespace

void registerTreeCommands()
{
    using shell::ui::OmbrelMainAppWindow;
    shell::ui::registerCommand(QStringLiteral("copyAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::copy(v, t); });
    });
    shell::ui::registerCommand(QStringLiteral("cutAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::cut(v, t); });
    });
    shell::ui::registerCommand(QStringLiteral("pasteAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::paste(v, t); });
    });
    shell::ui::registerCommand(QStringLiteral("deleteTreeOperationAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::deleteEntries(v, t); });
    });
    shell::ui::registerCommand(QStringLiteral("renameTreeOperationAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::startRename(v, t); });
    });
    shell::ui::registerCommand(QStringLiteral("copyDnAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::copyDn(v, t); });
    });
    shell::ui::registerCommand(QStringLiteral("passwordTreeOperationAction"), [](OmbrelMainAppWindow &w) {
        onTree(w, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::password(v, t); });
    });
}

} // namespace ombrel::browser::ui
