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
#include "progressmonitor/DirectoryServices.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"

#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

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
    EntryTreeSite *site = EntryTreeSite::of(tree);
    TreeOperations::TreeTab tab;
    tab.shell = &view;
    const auto browser = view.browser();
    tab.target = progressmonitor::EntryOperationTarget::forBrowser(browser, browser ? browser->logListener() : nullptr);
    tab.tree = site ? site->port() : view.treePort();
    tab.services = progressmonitor::DirectoryServices::forSession(browser ? browser->getConn() : nullptr);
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
    for (const QModelIndex &item : selectedItems(tree)) {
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

void TreeCommands::copyDn(OmbrelBrowserView &view, QTreeView *tree)
{
    TreeOperations::copyDnOperation(treeTab(view, tree));
}

void TreeCommands::copy(OmbrelBrowserView &view, QTreeView *tree)
{
    TreeOperations::copyFromTreeOperation(treeTab(view, tree));
}

void TreeCommands::cut(OmbrelBrowserView &view, QTreeView *tree)
{
    TreeOperations::cutFromTreeOperation(treeTab(view, tree));
}

EntryOperationWindow *TreeCommands::paste(OmbrelBrowserView &view, QTreeView *tree)
{
    TreeOperations::TreeTab tab = treeTab(view, tree);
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
    return TreeOperations::deleteTreeOperation(treeTab(view, tree));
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

QString TreeCommands::newRdnFor(const QString &oldDn, const QString &text, bool wholeDn)
{
    using progressmonitor::EntryDnRewriter;
    QString typed = EntryDnRewriter::trimmed(text);
    if (typed.isEmpty())
        return {};
    if (wholeDn) {
        // The item showed the whole DN, in DN syntax: the typed text keeps its parent (its
        // RDN is taken as typed, escapes included), or is a bare name as on other items.
        const QString parent = EntryDnRewriter::parentDn(oldDn);
        if (!parent.isEmpty() && typed.size() > parent.size() + 1
            && typed.endsWith(QLatin1Char(',') + parent, Qt::CaseInsensitive)) {
            const QString rdn = EntryDnRewriter::trimmed(typed.left(typed.size() - parent.size() - 1));
            const qsizetype equals = rdn.indexOf(QLatin1Char('='));
            if (equals <= 0 || equals == rdn.size() - 1 || !EntryDnRewriter::parentDn(rdn).isEmpty())
                return {};
            return rdn;
        }
        if (!EntryDnRewriter::parentDn(typed).isEmpty())
            return {};  // another parent: a rename never moves the entry
    }
    QString type;
    QString value;
    const qsizetype equals = typed.indexOf(QLatin1Char('='));
    if (equals > 0) {
        type = typed.left(equals).trimmed();
        value = EntryDnRewriter::trimmed(typed.mid(equals + 1));
    } else {
        // Only a value typed: the RDN keeps its attribute.
        const qsizetype oldEquals = oldDn.indexOf(QLatin1Char('='));
        if (oldEquals <= 0)
            return {};
        type = oldDn.left(oldEquals).trimmed();
        value = typed;
    }
    // The value is read as a user writes it: the item shows the RDN with its escapes undone, and
    // a user may type a directory's own spelling ("Esc\, Name", "trail\ ", "\#hash") as well
    // as the plain text ("Comma, Name"); both mean the same value, escaped once for the server.
    value = ldap::LDAPDN::unescape(value);
    if (type.isEmpty() || value.isEmpty())
        return {};
    return type + QLatin1Char('=') + ldap::LDAPDN::escapeValue(value);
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
    const QString oldDn = model->itemData(item, QStringLiteral("childDn")).toString();
    const QString oldText = model->text(item);
    // The text as shown, untouched, renames nothing (a name ending in a blank shows that blank).
    if (text.trimmed().isEmpty() || text == oldText || text.trimmed() == oldText)
        return nullptr;
    // A search result's items show their whole DN, and so does the text typed over them.
    const bool wholeDn = oldText.compare(oldDn, Qt::CaseInsensitive) == 0 && oldDn.contains(QLatin1Char(','));
    const QString newRdn = newRdnFor(oldDn, text, wholeDn);
    if (newRdn.isEmpty())
        return nullptr;
    TreeOperations::TreeTab tab = treeTab(view, tree);
    const auto shown = [wholeDn](const QString &dn) { return wholeDn ? dn : LevelReader::displayName(dn); };
    // The item shows the new name at once; the operation keeps it or gives the old one back.
    const QString parent = progressmonitor::EntryDnRewriter::parentDn(oldDn);
    model->setText(item, shown(parent.isEmpty() ? newRdn : newRdn + QLatin1Char(',') + parent));
    const QPersistentModelIndex kept(item);
    QPointer<EntryTreeSite> guard(site);
    return TreeOperations::renameEntry(tab, oldDn, oldText, newRdn,
                                       [guard, kept, oldDn, oldText, shown](const QString &, const QString &dn) {
        util::callOnUi(guard, [guard, kept, oldDn, oldText, dn, shown] {
            if (!kept.isValid())
                return;
            EntryTreeModel *m = guard->model();
            const bool restored = dn.compare(oldDn, Qt::CaseInsensitive) == 0;
            m->setText(kept, restored ? oldText : shown(dn));
            m->setItemData(kept, QStringLiteral("childDn"), dn);
            if (guard->tree()->currentIndex() == QModelIndex(kept))
                guard->showEntry(kept);
        });
    });
}

EntryOperationWindow *TreeCommands::drop(OmbrelBrowserView &view, const QModelIndex &item, const QString &sourceConnection,
                                         const QStringList &dns, bool move)
{
    OmbrelBrowserView *sourceView = OmbrelBrowserView::findView(sourceConnection);
    if (!sourceView || !item.isValid() || dns.isEmpty())
        return nullptr;
    TreeOperations::TreeTab source = treeTab(*sourceView);
    source.selection.clear();
    for (const QString &dn : dns)
        source.selection.append({dn, progressmonitor::EntryDnRewriter::parentDn(dn)});
    TreeOperations::TreeTab target = treeTab(view);
    target.selection = {{view.entryModel()->itemData(item, QStringLiteral("childDn")).toString(), QString()}};
    return TreeOperations::dropOperation(source, target, move);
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
    QTreeView *tree = view ? view->entryTreeInFront() : nullptr;
    if (!tree)
        return;
    if (const AttributeTableView *table = view->attributeTableInFront(); table && table->hasFocus())
        return;
    command(*view, tree);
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
