/*
 * Builds and runs the contents of one connection tab: an inner folder with the entry tree beside
 * its attribute table, the schema view, and SQL and result tabs added on demand. Choosing a tree
 * item reads its entry into the table, and opening one reads its level. Levels are read one at a
 * time, while entry reads are numbered so that the latest wins. The row filter, columns and grid
 * follow settings shared with other tabs, as is the memory of the connection and tab the tool bars
 * were last set up for. createTabItems() builds the widgets in an order its handlers rely on.
 */
#include "OmbrelBrowserView.h"

#include "ReportTable.h"

#include "AttributeTable.h"
#include "BrowserCommandHooks.h"
#include "AttributeTableEdits.h"
#include "AttributeTableMenu.h"
#include "EntryTreeMenu.h"
#include "EntryTreeModel.h"
#include "EntryTreeSite.h"
#include "LevelLoadOperation.h"
#include "ReportTab.h"
#include "TextPanes.h"
#include "TreeCommands.h"
#include "browser/EntryReader.h"
#include "browser/OmbrelAttribute.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "util/history/HistoryListener.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "browser/OmbrelBrowser.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/EntryTreePort.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlStatementRunner.h"
#include "TabFeatures.h"
#include "shell/ui/TabViewPort.h"
#include "util/dos/SQLQueryDO.h"
#include "util/UiThread.h"
#include "util/misc/LdapItem.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/SteadyTabWidget.h"
#include "util/ui/UserText.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTreeView>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::browser::ui {

using singletons::ReadWriteFileSingleton;
using util::ui::IconCache;

namespace {

const QString anchor = QStringLiteral("ombrel::shell::OmbrelMainApp");
// The one role under which a schema tree item keeps its whole map of named values; itemData() and
// setItemData() both go through it.
constexpr int dataRole = Qt::UserRole + 1;

// Shared by the views of the process: the connection and the tab caption recorded when the tool
// bars were last set up. setTopToolBar() compares against them to decide whether the bars can
// stay.
QString previousConnection;
QString previousTab;

// The live tab views, so that the main window can ask what the tab of a browser shows.
QList<QPointer<ombrel::browser::ui::OmbrelBrowserView>> &liveViews()
{
    // Weak pointers, so a closed tab turns to null here by itself. Readers test each one, and the
    // constructor clears the null ones out before it adds its own view.
    static QList<QPointer<ombrel::browser::ui::OmbrelBrowserView>> views;
    return views;
}
bool diffConnection = false;

QIcon viewImage(const char *path)
{
    return QIcon(util::ui::SWTResourceManager::getImage(anchor, QString::fromLatin1(path)));
}

QPixmap stockImage(int number)
{
    const auto &images = IconCache::instance().stockImages;
    // A number outside the list gives an empty pixmap, so -1, or a list that has not been filled,
    // leaves an item without an icon instead of reading past the end.
    return number >= 0 && number < images.size() ? images.at(number) : QPixmap();
}

// A cell editor that shows the text and throws away what is typed: the schema is never
// changed from its table.
class ReadOnlyCellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class would write the editor's text into the cell here. The editor itself still
    // opens, so a value can be selected and copied from it.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};

// A schema table cell; columns sort by the shown text, letter case ignored.
class SchemaCell final : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // sortItems() orders the rows through this operator, so "cn" and "CN" count as equal and
    // neither comes before the other.
    bool operator<(const QTableWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// Reads the levels of the tab's tree again, one after the other: the tree reads one level at
// a time, so each waits for the read running before it. A level that is open is read at once;
// one that is closed is read when it is next opened.
void reloadLevelsInTurn(const QPointer<OmbrelBrowserView> &view, QStringList levels)
{
    // Each pass either waits or marks the next level. With levels A and B and nothing running, A
    // is marked; if that starts a read, the next pass finds it running, hooks onto its end with
    // only B left, and returns. If A is closed no read starts, and the loop goes straight on to B.
    while (view && view->treePort() && !levels.isEmpty()) {
        if (LevelLoadOperation *running = view->runningLevelLoad()) {
            // treeExpandItem() connected its own handler first, and slots run in the order of
            // connection, so by the time this one runs the finished read is no longer the running
            // one. If a waiting item has started another read by then, the call waits for that one
            // in turn.
            QObject::connect(
                running, &LevelLoadOperation::finished, view.data(),
                [view, levels] { reloadLevelsInTurn(view, levels); }, Qt::SingleShotConnection);
            return;
        }
        view->treePort()->markForReload(levels.takeFirst(), false);
    }
}

// Follows what a write outside the tree's own operations changed (OmbrelBrowser::
// announceWrites), as the tree's own operations do: an entry gone leaves its level and the
// level's count, an entry moved or renamed leaves its old place and its new level reads it, and
// a level whose children changed otherwise reads them again.
void followWrites(OmbrelBrowserView &view, const OmbrelBrowser::WrittenEntries &written)
{
    using progressmonitor::EntryDnRewriter;
    // The entry the attribute table shows reads again when its values changed, unless the
    // table made the change itself (it reads the entry again on its own).
    AttributeTableView *table = view.attributeTable();
    // The table is left alone while a cell is being edited, because a reload would replace the
    // rows under the editor. DNs are compared with sameDn(), not as plain text.
    if (table && written.origin != table && !table->entryDn().isEmpty() && !table->isEditing()
        && std::any_of(written.modified.cbegin(), written.modified.cend(),
                       [table](const QString &dn) { return EntryDnRewriter::sameDn(dn, table->entryDn()); }))
        table->reload();
    const auto tree = view.treePort();
    // The tree that made the change shows it already.
    if (!tree || written.origin == view.entryTree())
        return;
    for (const QString &dn : written.deleted)
        tree->removeItem(dn);
    // For a move from "cn=a,ou=x" to "cn=a,ou=y" the old item is removed and the parent "ou=y"
    // joins the levels to be read again.
    QStringList levels = written.changedLevels;
    for (const auto &[from, to] : written.moved) {
        tree->removeItem(from);
        levels.append(EntryDnRewriter::parentDn(to));
    }
    // Several writes may name the same level, perhaps spelt differently; it is read once. Two
    // entries moved below one parent therefore cost one read, not two. Empty DNs, which name no
    // level, are dropped.
    QStringList distinct;
    for (const QString &level : std::as_const(levels)) {
        if (!level.isEmpty() && std::none_of(distinct.cbegin(), distinct.cend(), [&level](const QString &known) {
                return EntryDnRewriter::sameDn(known, level);
            }))
            distinct.append(level);
    }
    reloadLevelsInTurn(QPointer<OmbrelBrowserView>(&view), distinct);
}

} // namespace

OmbrelBrowserView::OmbrelBrowserView(std::shared_ptr<OmbrelBrowser> browser, QWidget *parent)
    : QWidget(parent), m_browser(std::move(browser))
{
    setObjectName(QStringLiteral("ombrelBrowserView"));
    createTabItems();
    connect(m_browser.get(), &OmbrelBrowser::domainChanged, this, &OmbrelBrowserView::setRefreshForDomainChangeAD);
    connect(m_browser.get(), &OmbrelBrowser::serverKindChanged, this, &OmbrelBrowserView::followServerKind);
    connect(m_browser.get(), &OmbrelBrowser::entriesWritten, this,
            [this](const OmbrelBrowser::WrittenEntries &written) { followWrites(*this, written); });
    // Queued: the reconnect that brings the session finishes first (a refresh of the whole
    // tree it starts shows the entry itself).
    connect(m_browser.get(), &OmbrelBrowser::boundDNChanged, this, &OmbrelBrowserView::rereadTableOnNewSession,
            Qt::QueuedConnection);
    liveViews().removeAll(nullptr);
    liveViews().append(this);
    // The provider is registered once per process, by the first view made. It captures no view and
    // looks through liveViews() when asked, so it keeps working after that first view is gone, and
    // it answers an empty FrontView for a browser without a view.
    static const bool registered = [] {
        shell::ui::setFrontViewProvider([](const std::shared_ptr<OmbrelBrowser> &browser) {
            for (const QPointer<OmbrelBrowserView> &view : liveViews()) {
                if (view && view->browser() == browser)
                    return view->frontView();
            }
            return shell::ui::FrontView{};
        });
        return true;
    }();
    Q_UNUSED(registered);
    // The tree of a connected tab starts at the connection's base DN.
    if (m_browser && m_browser->getConn()) {
        const auto definition = m_browser->getConnectionDO();
        const QString base = definition ? definition->getBaseDn() : QString();
        // Queued, so the tree is filled from the event loop once the constructor has returned; if
        // the view is destroyed before that, the call is dropped with it.
        QMetaObject::invokeMethod(this, [this, base] { initializeTree(base); }, Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------------------------------
// Entry tree and attribute table

shell::ui::FrontView OmbrelBrowserView::frontView() const
{
    using Kind = shell::ui::FrontView::Kind;
    // The result carries callbacks that may be kept longer than the tab, so they hold weak
    // pointers and do nothing once their target is gone. The const_cast is needed because those
    // callbacks act on the view, while this method itself only reads it.
    shell::ui::FrontView front;
    const int index = m_tabFolder->currentIndex();
    if (index < 0)
        return front;
    front.tabText = util::ui::fromMnemonicSafe(m_tabFolder->tabText(index));
    QPointer<OmbrelBrowserView> self(const_cast<OmbrelBrowserView *>(this));
    QTreeView *tree = entryTreeInFront();
    if (front.tabText == schemaViewCaption) {
        front.kind = Kind::SchemaView;
    } else if (tree) {
        // The Table View's tree or a search result's: the Edit menu holds the commands of the
        // control with the focus, the tree's or its attribute table's, acting on that tree.
        QPointer<AttributeTableView> table(attributeTableInFront());
        // Focus alone decides between the two kinds: once the attribute table has it, the same tab
        // counts as EntryTable and the Edit menu gets the table's commands instead of the tree's.
        front.kind = table && table->hasFocus() ? Kind::EntryTable : Kind::EntryTree;
        if (front.kind == Kind::EntryTable) {
            front.fillEditMenu = [self, table](QMenu *menu) {
                if (self && table)
                    AttributeTableMenu::setTableMenu(*self, table, menu);
            };
        } else {
            QPointer<QTreeView> treeGuard(tree);
            const QStringList controls = EntryTreeMenu::resultTreeControls(tree);
            front.fillEditMenu = [self, treeGuard, controls](QMenu *menu) {
                if (self && treeGuard)
                    EntryTreeMenu::setMenuItems(*self, treeGuard, controls, menu);
            };
        }
        front.tree = tree;
        if (tree == m_entryTree) {
            front.table = m_attributeTable->model();
            front.shownEntryDn = tableEntryDn();
            const QModelIndex current = m_entryTree->currentIndex();
            if (current.isValid())
                front.selectedItemType = m_entryModel->itemData(current, QStringLiteral("ItemType")).toString();
            front.refresh = [self] {
                if (self)
                    self->refreshItem();
            };
        } else {
            // A search or SQL result tab: its own attribute table prints and names the entry
            // shown; an SQL result keeps its statement on the "Search Results" item.
            if (AttributeTableView *table = attributeTableInFront()) {
                front.table = table->model();
                front.shownEntryDn = table->entryDn();
            }
            // The statement sits on the first top-level item and is taken only if that item's
            // sqlFlag reads TRUE; without the flag sqlForExport stays empty.
            if (const auto *model = qobject_cast<const EntryTreeModel *>(tree->model()); model && model->rowCount() > 0) {
                const QModelIndex root = model->index(0, 0);
                if (model->itemData(root, QStringLiteral("sqlFlag")).toString() == QLatin1String("TRUE"))
                    front.sqlForExport = model->itemData(root, QStringLiteral("sql")).toString();
            }
            QPointer<QTreeView> treeGuard(tree);
            front.refresh = [treeGuard] {
                if (!treeGuard)
                    return;
                // The tree's own Refresh: the first selected entry's level, then the entry.
                const QList<QModelIndex> selected = TreeCommands::selectedItems(treeGuard);
                if (const EntryTreeSite *site = EntryTreeSite::of(treeGuard); site && !selected.isEmpty())
                    site->refreshItem(selected.first());
            };
        }
    } else if (QPointer<ReportTable> report = m_tabFolder->widget(index)
                                                  ? m_tabFolder->widget(index)->findChild<ReportTable *>()
                                                  : nullptr) {
        // A report (or a statement's spreadsheet layout): the Edit menu holds its row menu's
        // commands, as its context menu does; Export, Print and Refresh take its statement,
        // its rows as shown and its own run again, as the tab's buttons do.
        front.kind = Kind::ResultTable;
        front.fromReport = true;
        front.fillEditMenu = [report](QMenu *menu) {
            if (report)
                report->fillEditMenu(menu);
        };
        front.table = report->tableView() ? report->tableView()->model() : nullptr;
        if (QPointer<ReportTab> tab = qobject_cast<ReportTab *>(m_tabFolder->widget(index))) {
            front.sqlForExport = tab->sqlForExport();
            front.refresh = [tab] {
                if (tab)
                    tab->refresh();
            };
        }
    } else {
        front.kind = Kind::Other;
        // The pane is tested first because the stored text function is kept even after the pane's
        // tab has been closed.
        if (front.tabText == sqlCaption && m_sqlPane)
            front.sqlText = m_sqlPaneText ? m_sqlPaneText() : QString();
    }
    return front;
}

// Gives the tree that the front tab is about, or null when it shows none. The Table View is told
// by its caption; in other tabs the first tree whose site carries the search flag is taken, so
// tree views without such a site do not count.
QTreeView *OmbrelBrowserView::entryTreeInFront() const
{
    const int index = m_tabFolder->currentIndex();
    if (index < 0)
        return nullptr;
    if (util::ui::fromMnemonicSafe(m_tabFolder->tabText(index)) == tableViewCaption)
        return m_entryTree;
    QWidget *tab = m_tabFolder->widget(index);
    if (!tab)
        return nullptr;
    // A result tab's tree carries the entry tree site of a search.
    for (QTreeView *tree : tab->findChildren<QTreeView *>()) {
        if (const EntryTreeSite *site = EntryTreeSite::of(tree); site && site->searchFlag())
            return tree;
    }
    return nullptr;
}

// Goes by way of entryTreeInFront(), so table and tree belong together; null when no tree is in
// front or the tree has no site.
AttributeTableView *OmbrelBrowserView::attributeTableInFront() const
{
    QTreeView *tree = entryTreeInFront();
    if (!tree)
        return nullptr;
    if (tree == m_entryTree)
        return m_attributeTable;
    const EntryTreeSite *site = EntryTreeSite::of(tree);
    return site ? site->table() : nullptr;
}

// If several tabs share the connection name, the view opened first is returned.
OmbrelBrowserView *OmbrelBrowserView::findView(const QString &connectionName)
{
    for (const QPointer<OmbrelBrowserView> &view : liveViews()) {
        if (view && view->browser() && view->browser()->connectionName() == connectionName)
            return view;
    }
    return nullptr;
}

// Built when first asked for and then kept; followServerKind() drops it, so that the next call
// builds it for the new kind of server.
QMenu *OmbrelBrowserView::entryTreeMenu()
{
    if (!m_entryTreeMenu)
        m_entryTreeMenu = EntryTreeMenu::setMenuItems(*this, m_entryTree, {});
    return m_entryTreeMenu;
}

void OmbrelBrowserView::setRightStatus(const QString &text)
{
    if (auto *w = qobject_cast<shell::ui::OmbrelMainAppWindow *>(window()))
        w->rightLabel()->setText(text);
}

// Keeps the text on the inner tab as properties and shows it only if that tab is in front, so that
// a read for a tab in the background cannot overwrite the count of the tab being looked at.
// showItemsStatus() brings the kept text back when the tab comes forward. The owning view is found
// by walking up the parents; a widget outside a view only gets the properties.
void OmbrelBrowserView::setItemsStatus(QWidget *innerTab, const QString &text, bool red)
{
    if (!innerTab)
        return;
    innerTab->setProperty("itemsStatus", text);
    innerTab->setProperty("itemsStatusRed", red);
    for (QWidget *w = innerTab->parentWidget(); w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<OmbrelBrowserView *>(w)) {
            if (view->m_tabFolder->currentWidget() == innerTab)
                view->showItemsStatus();
            return;
        }
    }
}

// The label belongs to the whole main window, so a view writes it only while its own frame is the
// current one. A front tab without a kept text clears the label, and the empty style sheet takes
// away an earlier red.
void OmbrelBrowserView::showItemsStatus()
{
    auto *w = qobject_cast<shell::ui::OmbrelMainAppWindow *>(window());
    if (!w || !w->currentFrame() || w->currentFrame()->browserView() != this)
        return;
    const QWidget *front = m_tabFolder->currentWidget();
    const bool red = front && front->property("itemsStatusRed").toBool();
    w->rightLabel()->setText(front ? front->property("itemsStatus").toString() : QString());
    w->rightLabel()->setStyleSheet(red ? QStringLiteral("color: red") : QString());
}

void OmbrelBrowserView::setLeftStatus(const QString &text, bool red)
{
    if (auto *w = qobject_cast<shell::ui::OmbrelMainAppWindow *>(window())) {
        w->leftLabel()->setText(text);
        // The colour is changed on a copy of the label's palette, which is then set again. Without
        // red the application's own text colour goes in, which undoes an earlier size-limit
        // notice.
        QPalette palette = w->leftLabel()->palette();
        palette.setColor(QPalette::Text, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
        w->leftLabel()->setPalette(palette);
    }
}

void OmbrelBrowserView::setMiddleStatus(const QString &text)
{
    if (auto *w = qobject_cast<shell::ui::OmbrelMainAppWindow *>(window()))
        w->middleLabel()->setText(text);
}

LevelLoadOperation *OmbrelBrowserView::runningLevelLoad() const
{
    return m_levelLoad.data();
}

progressmonitor::ProgressOperation *OmbrelBrowserView::runningEntryRead() const
{
    return m_entryRead.data();
}

// The setting must be on, and an Active Directory or ADAM server needs the Windows platform as
// well: (true, true, false) gives false, while (true, false, false) gives true.
bool OmbrelBrowserView::dragAndDropAllowed(bool enabledInSettings, bool activeDirectoryOrAdam, bool windowsPlatform)
{
    return enabledInSettings && (!activeDirectoryOrAdam || windowsPlatform);
}

void OmbrelBrowserView::applyDragAndDrop()
{
    const bool adOrAdam = m_browser && (m_browser->checkIfActiveDirectory() || m_browser->checkIfADAMDirectory());
    const bool allowed = dragAndDropAllowed(ReadWriteFileSingleton::preferences().enableDragNDrop, adOrAdam,
                                            shell::OmbrelMainApp::windowsPlatform());
    // The mode alone is not enough to switch dropping off and on again here: the viewport is the
    // widget that receives the drop events, so it takes the flag too.
    m_entryTree->setDragDropMode(allowed ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    m_entryTree->setDragEnabled(allowed);
    m_entryTree->setAcceptDrops(allowed);
    m_entryTree->viewport()->setAcceptDrops(allowed);
}

void OmbrelBrowserView::initializeTree(const QString &base)
{
    // The server kind is known once the tree is filled (connect and reconnect).
    applyDragAndDrop();
    const QModelIndex root = m_entryModel->setRootBase(base.trimmed());
    // The rows shown belong to the tree before; the root's entry is read once its level is
    // in, so that the open waits once (one window, one Cancel), not for two reads at a time.
    m_attributeTable->setEntryDn(m_entryModel->itemData(root, QStringLiteral("childDn")).toString());
    m_attributeTable->setRows({});
    {
        // The current-item handler set up in createTabItems() returns while this flag is set, so
        // choosing the root here neither records a history place nor starts its read. The rollback
        // restores the flag at the end of the block.
        const QScopedValueRollback<bool> held(m_entryReadHeld, true);
        m_entryTree->setCurrentIndex(root);
    }
    // The level read is started first, because showEntryAfterLevels() looks at m_levelLoad to see
    // whether there is anything to wait for. If no read could start, the root's entry is read at
    // once.
    treeExpandItem(root);
    showEntryAfterLevels({QPersistentModelIndex(root)}, root);
}

// Starts the read of an item's children, or does nothing if they are in already. A click on the
// expander, a refresh and the opening of the tab all come through here, which keeps the rule that
// one level is read at a time. The item is closed here and opened again by the finished handler
// below, only if children came.
void OmbrelBrowserView::treeExpandItem(const QModelIndex &item)
{
    if (!item.isValid() || m_entryModel->itemData(item, QStringLiteral("AlreadyExpanded")).toBool())
        return;
    if (m_levelLoad) {
        // One level is read at a time. This item waits its turn closed, so that its placeholder
        // never shows as an empty open row, and is read (and opened) when the running read ends.
        m_entryTree->collapse(item);
        m_levelLoad->addWaiting(item);
        return;
    }
    m_entryTree->collapse(item);
    const bool root = m_entryModel->itemData(item, QStringLiteral("RootElement")).toBool();
    const bool rootDSE = m_entryModel->text(item) == QLatin1String("RootDSE");
    LevelReader::Request request;
    request.base = m_entryModel->itemData(item, QStringLiteral("childDn")).toString();
    request.scope = 1;
    request.filter = m_browser->defaultSearchFilter().isEmpty() ? QStringLiteral("(objectClass=*)")
                                                                 : m_browser->defaultSearchFilter();
    request.attributes = OmbrelBrowser::subAttr;
    const QString maxText = shell::OmbrelMainApp::maxResultsText();
    // Blank text counts as 1000. Text that parseMaxResults() refuses ends the call with a message:
    // no operation has been made yet and the item has not been changed, so it can be opened again
    // once the field is corrected.
    try {
        // An empty field (no main window) reads as the start-up value.
        request.maxResults = maxText.trimmed().isEmpty() ? 1000 : LevelReader::parseMaxResults(maxText);
    } catch (const std::exception &failure) {
        // Reported through the browser's error display, which never blocks the caller.
        m_browser->displayError(failure, QStringLiteral("Error Occured"),
                                QStringLiteral("Max Results is not a number: ") + maxText);
        return;
    }
    // Pages are requested only when the setting is on and checkIfEDirectory() is false; otherwise
    // pageSize keeps the value that Request starts with.
    if (ReadWriteFileSingleton::getLdapPagedResultControlFlag() && !m_browser->checkIfEDirectory())
        request.pageSize = ReadWriteFileSingleton::getPageSizeLimit();
    LevelLoadOperation::Status status;
    QPointer<OmbrelBrowserView> self(this);
    status.right = [self](const QString &text) {
        if (self)
            setItemsStatus(self->m_entryTree->parentWidget(), text);
    };
    status.left = [self](const QString &text, bool red) { if (self) self->setLeftStatus(text, red); };
    // The progress window is due after 100 ms for the root element and after 800 ms for other
    // items.
    auto *operation = new LevelLoadOperation(this, m_browser, m_entryModel, item, request, root ? 100 : 800, status);
    // The root element may use the naming contexts cached on the browser; a RootDSE item that is
    // not the root element has them read without the cache.
    if (rootDSE)
        operation->setRootDSE(root);
    m_levelLoad = operation;
    // Connected before start(), and m_levelLoad is cleared first, because the later steps may
    // start the next read. The expand() call comes back through the expanded signal to
    // treeExpandItem(), which returns at once since the item is marked as read. levelLoadEnded
    // goes out before the waiting items start, so whoever waits for this level is served first.
    connect(operation, &LevelLoadOperation::finished, this,
            [this, operation](const QPersistentModelIndex &done, int children) {
                m_levelLoad = nullptr;
                if (done.isValid() && children > 0)
                    m_entryTree->expand(done);
                Q_EMIT levelLoadEnded(done, operation->completed());
                // The first waiting item starts the next read; the others wait for that one.
                for (const QPersistentModelIndex &next : operation->waiting()) {
                    if (next.isValid())
                        treeExpandItem(next);
                }
            });
    operation->start();
}

// Reads the entry of a tree item into the attribute table if the item stands for one.
// Placeholders, items with another WhatItem and "Search Results" items are passed over, and done
// is then not called.
void OmbrelBrowserView::setTableViewerInput(const QModelIndex &item, std::function<void()> done)
{
    if (!item.isValid() || m_entryModel->isPlaceholder(item))
        return;
    if (m_entryModel->itemData(item, QStringLiteral("WhatItem")).toString() != QLatin1String("Attribute")
        || m_entryModel->text(item).startsWith(QLatin1String("Search Results")))
        return;
    // While a write on the item or above it runs (a rename whose answer is late) the item's DN
    // may still change: the entry is read once it has ended, under the DN it left, if the item
    // is still the one chosen.
    // (Looked at again shortly rather than queued with the commands: a read never holds back
    // a command the user gives meanwhile.)
    if (EntryTreeSite *site = EntryTreeSite::of(m_entryTree); site && site->writing(item)) {
        const QPersistentModelIndex kept(item);
        // The persistent index follows the item while rows around it come and go, and the DN is
        // taken from the item only after the write has ended. The look is repeated every 40 ms; it
        // stops without calling done if the item is gone or another one has become current.
        QTimer::singleShot(40, this, [this, kept, done = std::move(done)]() mutable {
            if (kept.isValid() && m_entryTree->currentIndex() == QModelIndex(kept))
                setTableViewerInput(kept, std::move(done));
        });
        return;
    }
    setInputToCurrentTable(m_entryModel->itemData(item, QStringLiteral("childDn")).toString(), std::move(done));
}

// Puts the entry of a DN into the attribute table. The table gets the new DN at once and its rows
// when the worker is through. done runs after the rows are set, also when the read brought an
// error, but not when the read was cancelled or overtaken by a later one.
void OmbrelBrowserView::setInputToCurrentTable(const QString &dn, std::function<void()> done)
{
    m_attributeTable->setEntryDn(dn);
    const QStringList attributes = ReadWriteFileSingleton::getAllUserAttr(m_browser->connectionName());
    int maxResults = 0;
    try {
        maxResults = LevelReader::parseMaxResults(shell::OmbrelMainApp::maxResultsText());
    } catch (const std::exception &) {
        // A limit that cannot be parsed becomes 0 here without a message; opening a level reports
        // the same text.
        maxResults = 0;
    }
    const auto browser = m_browser;
    // Raised before the earlier read is cancelled, so whatever that read still delivers carries an
    // old number. With read 7 running and another entry chosen, m_readNumber becomes 8 and both
    // callbacks of read 7 return without touching the table.
    const quint64 number = ++m_readNumber;
    // A read that fails after the tab moved to another session (a reconnect) failed on the
    // closed one: its error is not reported.
    const auto sessionAtStart = m_browser->getConn();
    // Held weakly, so the view does not keep a closed session alive; rereadTableOnNewSession()
    // compares it with the browser's present session.
    m_tableSession = sessionAtStart;
    // The progress window and its Cancel show once the read takes a moment; a later selection
    // cancels this read. A cancelled read empties the table, as a failed one does: it names the
    // new entry already and must not show the rows of the one before.
    if (m_entryRead)
        m_entryRead->monitor().cancel();
    m_entryRead = progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("Reading Entry.."),
         .message = QStringLiteral("Reading ") + dn,
         .oneAtATime = false,
         .withoutResult =
             [this, number] {
                 if (number != m_readNumber)
                     return;
                 m_allRows.clear();
                 m_entryShown = true;
                 m_attributeTable->setRows({});
             }},
        [browser, dn, attributes, maxResults] { return EntryReader::read(browser, dn, attributes, std::nullopt, maxResults); },
        [this, number, dn, sessionAtStart, done = std::move(done)](EntryReader::Result result) {
            if (number != m_readNumber)
                return;  // a later selection wins
            if (result.error && m_browser->getConn() == sessionAtStart)
                m_browser->displayError(*result.error, QStringLiteral("Error Occured"),
                                        EntryReader::readFailureMessage(dn));
            // All rows are kept and only those passing the filter are shown, so that
            // chooseFilter() can change the filter without reading the entry again. With 40 rows
            // of which 6 are required, the Required filter shows 6 and Show All brings back the
            // 40.
            m_allRows = result.rows;
            m_entryShown = true;
            QList<OmbrelAttribute> shown;
            for (const OmbrelAttribute &row : m_allRows) {
                if (keepsRow(m_currentFilter, row))
                    shown.append(row);
            }
            m_attributeTable->setRows(shown);
            setMiddleStatus(result.statusText());
            if (done)
                done();
        });
}

// Does nothing without a session, when the table's last read was started on this very session, or
// while a level or an entry is being read.
void OmbrelBrowserView::rereadTableOnNewSession()
{
    const auto session = m_browser ? m_browser->getConn() : nullptr;
    if (!session || session == m_tableSession.lock() || m_levelLoad || m_entryRead)
        return;
    // The rows shown were read on the session before (or its read failed there and left the
    // table empty): the entry selected in the tree is read on the new one.
    const QString dn = tableEntryDn();
    // The entry is read only if the table still names the entry chosen in the tree; the letter
    // case of the two DNs does not matter.
    if (!dn.isEmpty() && dn.compare(m_attributeTable->entryDn(), Qt::CaseInsensitive) == 0)
        setInputToCurrentTable(dn);
}

void OmbrelBrowserView::goUp()
{
    const QModelIndex current = m_entryTree->currentIndex();
    if (!current.isValid()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Select an Entry"), QStringLiteral("Please select an Entry"));
        return;
    }
    const QModelIndex parent = current.parent();
    if (!parent.isValid())
        return;  // a top-level item has no parent to go to
    // Changing the current item is enough: its handler records the history place and reads the
    // parent's entry.
    m_entryTree->setCurrentIndex(parent);
}

void OmbrelBrowserView::setRefreshForDomainChangeAD()
{
    const QModelIndex first = m_entryModel->index(0, 0);
    if (!first.isValid() || !m_entryModel->itemData(first, QStringLiteral("AlreadyExpanded")).toBool())
        return;
    // The mark has to go before treeExpandItem() is called, which returns at once for an item
    // marked as read. A first item that was never opened has left this method already: it has no
    // level to renew and is read when it is opened.
    m_entryModel->setItemData(first, QStringLiteral("AlreadyExpanded"), false);
    m_entryModel->removeChildren(first);
    treeExpandItem(first);
    setTableViewerInput(first);
}

// Moves the place being left to the front of the backward list and makes this item the current
// place. A place that is in the list already is moved, not added twice: leaving C with the list
// [A, C, B] gives [C, A, B].
void OmbrelBrowserView::addTreeItemToHistory(const QModelIndex &item, QObject *tableViewer)
{
    using util::history::ItemHistory;
    if (!item.isValid())
        return;
    const ItemHistory record = ItemHistory::withTabItem(
        QStringLiteral("Entry: ") + item.data().toString(), QPersistentModelIndex(item), m_tabFolder->currentWidget(),
        0, tableViewer, m_browser, true);
    auto &back = shell::OmbrelMainApp::backwardList();
    if (const auto current = shell::OmbrelMainApp::currentHistory()) {
        const qsizetype at = back.indexOf(*current);
        if (at >= 0) {
            back.move(at, 0);
        } else {
            util::history::HistoryListener::historyList().insert(record.text, *current);
            // Holds the list at maxBackRecords: were the limit 10, a full list would lose its
            // record at index 9, the one furthest back, before the new one goes in at index 0.
            if (back.size() > maxBackRecords - 1)
                back.removeAt(maxBackRecords - 1);
            back.prepend(*current);
        }
    }
    shell::OmbrelMainApp::currentHistory() = record;
    Q_EMIT historyRecorded();
}

// The schema table is used without a test, so createSchemaTab() has to run before
// createTabFolderToolBar(), whose check mark for the grid item can lead here.
void OmbrelBrowserView::showGridLines(bool shown)
{
    m_schemaTable->setShowGrid(shown);
    if (m_attributeTable)
        m_attributeTable->setGridShown(shown);
}

OmbrelBrowserView::~OmbrelBrowserView() = default;

QString OmbrelBrowserView::previousConnectionName()
{
    return previousConnection;
}

QString OmbrelBrowserView::previousTabName()
{
    return previousTab;
}

// With the names empty, the next setTopToolBar() call sets the bars up anew, whatever tab it is
// for.
void OmbrelBrowserView::resetToolBarMemory()
{
    previousConnection.clear();
    previousTab.clear();
    diffConnection = false;
}

// Builds the whole tab. The order matters: the trees and tables come first, then the tool bars
// whose menu items act on them, and after these the folder's currentChanged handler, which uses
// the tool bars.
void OmbrelBrowserView::createTabItems()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    // The table tool bars sit at the right above the inner folder.
    m_toolStrip = new QWidget;
    m_toolStrip->setObjectName(QStringLiteral("composite_99"));
    auto *strip = new QHBoxLayout(m_toolStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addStretch(1);
    layout->addWidget(m_toolStrip);

    m_tabFolder = new util::ui::SteadyTabWidget;
    m_tabFolder->setObjectName(QStringLiteral("tabFolder"));
    m_tabFolder->setProperty("InnerFolder", QStringLiteral("true"));
    m_tabFolder->setTabPosition(QTabWidget::South);
    m_tabFolder->setDocumentMode(false);
    // The caption of the tab in front is shown in bold. The rule is the tab bar's alone: a
    // style sheet on the folder would put every widget of its pages (the tree, the tables,
    // their headers and scroll bars) under the style-sheet style, which resolves the sheet
    // again for each element it measures or paints, the cells of a table included.
    if (auto *tabs = m_tabFolder->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly))
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
    layout->addWidget(m_tabFolder, 1);

    // The Table View: its entry tree and attribute table are filled by the tree loading.
    auto *table = new QSplitter(Qt::Horizontal);
    table->setObjectName(QStringLiteral("tableViewComposite"));
    m_entryTree = new QTreeView;
    m_entryTree->setObjectName(QStringLiteral("entryTree"));
    m_entryTree->setHeaderHidden(true);
    m_entryTree->setUniformRowHeights(true);
    m_entryModel = new EntryTreeModel(this);
    // setModel() gives the view a new selection model, so the connections to selectionModel()
    // further down must come after this line.
    m_entryTree->setModel(m_entryModel);
    m_entryTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The in-place editor opens only through "Rename"; committing it renames the entry.
    m_entryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_entryModel, &EntryTreeModel::renameRequested, this,
            [this](const QModelIndex &item, const QString &text) { TreeCommands::rename(*this, item, text); });
    EntryTreeMenu::installKeys(*this, m_entryTree);
    // Entries are dragged within and between tabs' trees: a move, or a copy with Ctrl (where
    // the settings and the server allow it: applyDragAndDrop).
    m_entryModel->setConnectionName(m_browser ? m_browser->connectionName() : QString());
    m_entryTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_entryTree->setDefaultDropAction(Qt::MoveAction);
    m_entryTree->setDropIndicatorShown(true);
    connect(m_entryModel, &EntryTreeModel::entriesDropped, this,
            [this](const QModelIndex &target, const QString &connection, const QStringList &dns, bool move) {
                // Started after the drag has ended: the move asks its confirmation in a dialog.
                const QPersistentModelIndex kept(target);
                QTimer::singleShot(0, this, [this, kept, connection, dns, move] {
                    if (kept.isValid())
                        TreeCommands::drop(*this, kept, connection, dns, move);
                });
            });
    // The main window's entry commands follow the tree's selection.
    connect(m_entryTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (auto *w = qobject_cast<shell::ui::OmbrelMainAppWindow *>(window())) {
            w->enableEditMenu(!TreeCommands::selectedItems(m_entryTree).isEmpty());
            w->enableEditForGroup(frontView());
        }
    });
    m_entryTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_entryTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A right-click on an item outside the selection selects it first.
        const QModelIndex item = m_entryTree->indexAt(at);
        // A click on an item inside the selection leaves the whole selection standing, so that a
        // command can act on several entries; a click on empty space changes nothing.
        if (item.isValid() && !m_entryTree->selectionModel()->isSelected(item))
            m_entryTree->setCurrentIndex(item);
        entryTreeMenu()->popup(m_entryTree->viewport()->mapToGlobal(at));
    });
    m_attributeTable = new AttributeTableView(m_browser);
    // Reads asked for by the table go through the same method as a choice in the tree, so they
    // share its numbering and cancelling, and m_allRows stays in step with the rows shown.
    m_attributeTable->setReader([this](const QString &dn, std::function<void()> done) {
        setInputToCurrentTable(dn, std::move(done));
    });
    m_tableMenu = AttributeTableMenu::setTableMenu(*this, m_attributeTable);
    AttributeTableEdits::install(*this, m_attributeTable);
    // Through these hooks the tree's site opens, shows and refreshes items by this view's own
    // methods, and so keeps to the rule of one level at a time.
    EntryTreeSite::Hooks hooks;
    hooks.expandItem = [this](const QModelIndex &item) { treeExpandItem(item); };
    hooks.showEntry = [this](const QModelIndex &item) { setTableViewerInput(item); };
    hooks.refreshItem = [this](const QModelIndex &item) { refreshItems({item}, item); };
    m_treePort = EntryTreeSite::attach(m_entryTree, m_attributeTable, std::move(hooks), false)->port();
    table->addWidget(m_entryTree);
    table->addWidget(m_attributeTable);
    connect(m_entryTree, &QTreeView::expanded, this, [this](const QModelIndex &item) { treeExpandItem(item); });
    // An invalid item, as when the tree is emptied, has no effect: both calls in the handler
    // return for it.
    connect(m_entryTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &item) {
        if (m_entryReadHeld)
            return;
        // An entry chosen in the tree is a place of the navigation history, as a tab is.
        addTreeItemToHistory(item, m_attributeTable);
        setTableViewerInput(item);
    });
    table->setStretchFactor(0, 1);
    table->setStretchFactor(1, 3);
    m_tabFolder->addTab(table, tableViewCaption);
    m_tabFolder->addTab(createSchemaTab(), schemaViewCaption);
    m_tabFolder->setCurrentIndex(0);

    createTabFolderToolBar();

    m_innerMenu = new QMenu(this);
    m_innerMenu->setObjectName(QStringLiteral("innerFolderMenu"));
    m_innerMenu->addAction(QStringLiteral("Close Selected Tab"), this, [this] { closeCurrentTab(); });
    m_innerMenu->addSeparator();
    m_innerMenu->addAction(QStringLiteral("Close All Search Tabs"), this, [this] { closeAllSQLTabs(); });
    m_tabFolder->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabFolder->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_innerMenu->popup(m_tabFolder->tabBar()->mapToGlobal(at)); });
    // Connected only now that both fixed tabs are in and the tool bars exist: adding the first tab
    // also changes the current one, and setTopToolBar() may use the bars without testing them.
    connect(m_tabFolder, &QTabWidget::currentChanged, this, [this](int index) {
        if (index < 0)
            return;
        setTopToolBar(index);
        addTabItemToHistory(index);
        showItemsStatus();
        // The status line's note of a level read (its size limit) is about the tree: the
        // Schema View shows no tree.
        if (util::ui::fromMnemonicSafe(m_tabFolder->tabText(index)) == schemaViewCaption)
            setLeftStatus(QString(), false);
    });

    // Only the tree's folders: the schema is read when a folder opens.
    initializeSchemaTree();

    // If the tool bars were last set up for another connection, this sets them up for the first
    // tab and records both names. Otherwise only the connection is recorded, and the bars built
    // above stay as they are.
    if (!previousConnection.isEmpty() && previousConnection != m_browser->connectionName())
        setTopToolBar(0);
    else
        previousConnection = m_browser->connectionName();

    // The first tab opened is the first place of the history, so that Back can return to it
    // once another place is reached.
    if (!shell::OmbrelMainApp::currentHistory() && m_tabFolder->currentIndex() >= 0)
        addTabItemToHistory(m_tabFolder->currentIndex());

    // An Active Directory tab reads its domain controllers off the UI thread.
    if (m_browser->checkIfActiveDirectory())
        readDomainControllers();

    m_browser->applyFirstOpenAttributeLists();
}

void OmbrelBrowserView::readDomainControllers()
{
    auto browser = m_browser;
    // No progress window: started by the tab's opening, not a click; the tab is usable meanwhile.
    // A read that fails leaves the list unknown: whatever needs it reads it again and
    // reports the failure then.
    util::runThenCallback(
        this,
        [browser] { return browser->tryChildListForADDC(); },
        [this](std::optional<QStringList> read) {
            if (!read)
                return;
            const QStringList controllers = *read;
            // Stored before the menu is filled again and the signal goes out, so that whoever
            // reads the list from the view in response gets the new one.
            m_dcListForAD = controllers;
            if (m_tableMenu)
                m_tableMenu->refill();
            Q_EMIT domainControllersRead(controllers);
        });
}

void OmbrelBrowserView::followServerKind()
{
    // The tree's menu holds the commands of the kind decided before: it is built again when
    // next asked for; the table's menu is filled again now.
    if (m_entryTreeMenu) {
        // With deleteLater() a menu that is open at this moment is not destroyed in the middle of
        // its own event handling.
        m_entryTreeMenu->deleteLater();
        m_entryTreeMenu = nullptr;
    }
    if (m_tableMenu)
        m_tableMenu->refill();
    if (m_browser && m_browser->checkIfActiveDirectory())
        readDomainControllers();
}

QWidget *OmbrelBrowserView::createSchemaTab()
{
    auto *sash = new QSplitter(Qt::Horizontal);
    sash->setObjectName(QStringLiteral("schemaComposite"));
    m_schemaTree = new QTreeWidget;
    m_schemaTree->setObjectName(QStringLiteral("schema_tree"));
    m_schemaTree->setHeaderHidden(true);
    m_schemaTable = new QTableWidget(0, 2);
    m_schemaTable->setObjectName(QStringLiteral("table_1"));
    m_schemaTable->setHorizontalHeaderLabels({QStringLiteral("Attribute Name"), QStringLiteral("Value")});
    m_schemaTable->horizontalHeader()->setSectionsMovable(true);
    m_schemaTable->horizontalHeader()->setSectionsClickable(true);
    m_schemaTable->setColumnWidth(0, 200);
    m_schemaTable->setColumnWidth(1, 200);
    m_schemaTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_schemaTable->setShowGrid(ReadWriteFileSingleton::preferences().showAttributeTableGridLines);
    m_schemaTable->verticalHeader()->hide();
    m_schemaTable->setItemDelegate(new ReadOnlyCellDelegate(m_schemaTable));
    m_schemaTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    // Sorting by a column compares the shown texts ignoring letter case.
    m_schemaTable->setSortingEnabled(false);
    connect(m_schemaTable->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const Qt::SortOrder order = m_schemaTable->horizontalHeader()->sortIndicatorOrder();
        m_schemaTable->sortItems(column, order);
        m_schemaTable->horizontalHeader()->setSortIndicatorShown(true);
    });
    sash->addWidget(m_schemaTree);
    sash->addWidget(m_schemaTable);
    sash->setStretchFactor(0, 1);
    sash->setStretchFactor(1, 3);

    // The icon numbers for the open and the closed state are kept on the item itself; an item
    // without a number keeps the icon it has. The first opening of a folder also fills it.
    connect(m_schemaTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const QVariant number = itemData(item, QStringLiteral("TreeItem.imageExpanded"));
        if (number.isValid())
            item->setIcon(0, stockImage(number.toInt()));
        schemaTreeExpandItem(item);
    });
    connect(m_schemaTree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) {
        const QVariant number = itemData(item, QStringLiteral("TreeItem.imageCollapsed"));
        if (number.isValid())
            item->setIcon(0, stockImage(number.toInt()));
    });
    // A folder is filled before it is opened; the itemExpanded handler then finds it marked as
    // read and only changes the icon.
    connect(m_schemaTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        schemaTreeExpandItem(item);
        item->setExpanded(true);
    });
    connect(m_schemaTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // FindSchemaItemInTree() raises the flag while it searches. If the current item becomes
        // "Schema" meanwhile, that change is swallowed once, with neither a history place nor a
        // cleared table.
        if (item->text(0) == QLatin1String("Schema") && m_findAttributeSchema) {
            m_findAttributeSchema = false;
            return;
        }
        addTreeItemToHistory(m_schemaTree->currentIndex(), m_schemaTable);
        showSchemaRows(item);
    });
    return sash;
}

// ---------------------------------------------------------------------------------------
// Table tool bars

void OmbrelBrowserView::createTabFolderToolBar()
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    // The bars and their menus are made once; later calls refill the bars and bring the check
    // marks up to the settings, which another tab may have changed since.
    if (!m_toolBar8) {
        m_toolBar8 = new QToolBar;
        m_toolBar8->setObjectName(QStringLiteral("toolBar8"));
        m_toolBar8->setIconSize(QSize(9, 9));
        m_toolBar_1 = new QToolBar;
        m_toolBar_1->setObjectName(QStringLiteral("toolBar_1"));
        m_toolBar_1->setIconSize(QSize(9, 9));
        m_toolStrip->layout()->addWidget(m_toolBar8);
        m_toolStrip->layout()->addWidget(m_toolBar_1);

        m_addMenu = new QMenu(this);
        m_addMenu->setObjectName(QStringLiteral("addMenu"));
        QAction *addAttribute = m_addMenu->addAction(QStringLiteral("Add Attribute"), this,
                                                     [this] { runAddAttributes(*this, tableEntryDn()); });
        QAction *addRemoveClass = m_addMenu->addAction(QStringLiteral("Add/Remove objectClass"), this,
                                                       [this] { runAddRemoveObjectClass(*this, tableEntryDn()); });
        // Both need an entry; the state is set each time the menu is about to show.
        connect(m_addMenu, &QMenu::aboutToShow, this, [this, addAttribute, addRemoveClass] {
            const bool entry = !tableEntryDn().isEmpty();
            addAttribute->setEnabled(entry);
            addRemoveClass->setEnabled(entry);
        });
        m_addMenu->addSeparator();
        m_addMenu->addAction(viewImage("images/User_16x16.gif"), QStringLiteral("New User"), this,
                             [this] {
                                 // The screen for new entries is reached through tabFeatures();
                                 // where no function is installed there, the click does nothing.
                                 if (const auto &openNewEntry = tabFeatures().openNewEntryFromTree)
                                     openNewEntry(*this, QStringLiteral("USERSCREEN"));
                             });
        m_addMenu->addAction(viewImage("images/Group_16x16.gif"), QStringLiteral("New Group"), this,
                             [this] {
                                 if (const auto &openNewEntry = tabFeatures().openNewEntryFromTree)
                                     openNewEntry(*this, QStringLiteral("GROUPSCREEN"));
                             });
        m_addMenu->addSeparator();
        m_addMenu->addAction(QStringLiteral("New Entry from scratch"), this,
                             [this] {
                                 if (const auto &openNewEntry = tabFeatures().openNewEntryFromTree)
                                     openNewEntry(*this, QStringLiteral("SCRATCHSCREEN"));
                             });
        buildViewMenu();
    }
    // Refilled each time: the tool bars lose their items and get them again. The items made
    // here are deleted with their removal, so that only the bar's current items answer to their
    // names (the pane toggles are found by name when the panes change).
    for (QToolBar *bar : {m_toolBar8, m_toolBar_1}) {
        // clear() only takes the actions off the bar; those that have the bar as parent would live
        // on and be found again as its children. toggleViewAction() belongs to the QToolBar itself
        // and has to be spared.
        bar->clear();
        for (QAction *item : bar->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
            if (item != bar->toggleViewAction())
                delete item;
    }
    auto *add = new QToolButton;
    add->setObjectName(QStringLiteral("addToolItem"));
    add->setIcon(viewImage("images/Add_9x9.gif"));
    add->setProperty("imagePath", QStringLiteral("images/Add_9x9.gif"));
    add->setPopupMode(QToolButton::MenuButtonPopup);
    add->setMenu(m_addMenu);
    add->setAutoRaise(true);
    m_toolBar8->addWidget(add);
    QAction *refresh = m_toolBar8->addAction(viewImage("images/Referesh_9x9.gif"), QStringLiteral("Refresh"), this,
                                             [this] { refreshItem(); });
    refresh->setObjectName(QStringLiteral("refreshToolItem"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    m_toolBar8->addSeparator();
    QAction *connections = m_toolBar8->addAction(viewImage("images/Connections_9x9.gif"),
                                                 QStringLiteral("Show list of Connections"), this,
                                                 [this] { Q_EMIT showHideConnectionsRequested(); });
    connections->setObjectName(QStringLiteral("showHideConnectionsToolItem"));
    connections->setToolTip(QStringLiteral("Show list of Connections"));
    QAction *console = m_toolBar8->addAction(viewImage("images/Console_9x9.gif"), QStringLiteral("Show log window "), this,
                                             [this] { Q_EMIT showHideConsoleRequested(); });
    console->setObjectName(QStringLiteral("showHideConsoleToolItem"));
    console->setToolTip(QStringLiteral("Show log window "));
    // The items just made carry their starting captions and icons, so the pane state last reported
    // is put on them again.
    applyPaneState();

    QAction *arrow = m_toolBar_1->addAction(viewImage("images/Arrow_9x9.gif"), QString(), this, [this] {
        m_viewMenu->popup(m_toolBar_1->mapToGlobal(QPoint(0, m_toolBar_1->height())));
    });
    arrow->setObjectName(QStringLiteral("viewMenuToolItem"));
    m_toolBar_1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolBar_1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_viewMenu->popup(m_toolBar_1->mapToGlobal(at)); });

    // Check states as the settings stand now.
    m_showAllAttributesMenuItem->setChecked(p.showAllAttributes);
    m_showRequiredAttributesMenuItem->setChecked(p.showRequiredAttributes);
    m_showAttributesWithValueMenuItem->setChecked(p.showAttributesWithValues);
    // Required wins over values, and values over all, if several settings are on: with Required
    // and All both true, chooseFilter(1) leaves only Required set. With none on, the filter in use
    // stays.
    if (p.showRequiredAttributes)
        chooseFilter(1);
    else if (p.showAttributesWithValues)
        chooseFilter(2);
    else if (p.showAllAttributes)
        chooseFilter(0);
    // A check mark that changes fires toggled, so these lines also show or hide the columns and
    // the grid, and write the same value back to the settings.
    m_showSizeColumn->setChecked(p.showSizeColumn);
    m_showTypeColumn->setChecked(p.showTypeColumn);
    m_showRequiredColumn->setChecked(p.showRequiredColumn);
    m_showTableGrids->setChecked(p.showAttributeTableGridLines);
    m_toolBar8->setVisible(true);
    m_toolBar_1->setVisible(true);
}

void OmbrelBrowserView::showPaneState(bool consoleShown, bool connectionsShown, const QString &consoleTipName)
{
    // Remembered as well as applied, because a later refill of the bar makes new items that need
    // the state again.
    m_paneState = std::pair{consoleShown, connectionsShown};
    m_consoleTipName = consoleTipName;
    applyPaneState();
}

void OmbrelBrowserView::applyPaneState()
{
    if (!m_paneState || !m_toolBar8)
        return;
    // The items are looked up by name on every call, since a refill of the bar deletes the old
    // actions and a kept pointer would dangle. A name that is not on the bar is passed over.
    const auto show = [this](const char *name, const QString &tip, const char *image) {
        const QList<QAction *> items = m_toolBar8->actions();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [name](QAction *a) { return a->objectName() == QLatin1String(name); });
        if (found != items.end()) {
            QAction *item = *found;
            item->setToolTip(tip);
            item->setText(tip);
            item->setIcon(viewImage(image));
            item->setProperty("imagePath", QString::fromLatin1(image));
        }
    };
    const auto [consoleShown, connectionsShown] = *m_paneState;
    if (consoleShown)
        show("showHideConsoleToolItem", QStringLiteral("Hide log window ") + m_consoleTipName,
             "images/HideConsole_9x9.gif");
    else
        show("showHideConsoleToolItem", QStringLiteral("Show log window ") + m_consoleTipName,
             "images/Console_9x9.gif");
    if (connectionsShown)
        show("showHideConnectionsToolItem", QStringLiteral("Hide Connections List"), "images/CloseConnections9x9.gif");
    else
        show("showHideConnectionsToolItem", QStringLiteral("Show Connections List"), "images/Connections_9x9.gif");
}

void OmbrelBrowserView::buildViewMenu()
{
    m_viewMenu = new QMenu(this);
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));
    const auto check = [this](const QString &text) {
        QAction *a = m_viewMenu->addAction(text);
        a->setCheckable(true);
        return a;
    };
    m_showAllAttributesMenuItem = check(QStringLiteral("Show All"));
    m_showRequiredAttributesMenuItem = check(QStringLiteral("Show Required Attributes"));
    m_showAttributesWithValueMenuItem = check(QStringLiteral("Show Attributes with values"));
    // triggered follows the user's choice but not setChecked(), so chooseFilter() can set the
    // three check marks without being called again.
    connect(m_showAllAttributesMenuItem, &QAction::triggered, this, [this] { chooseFilter(0); });
    connect(m_showRequiredAttributesMenuItem, &QAction::triggered, this, [this] { chooseFilter(1); });
    connect(m_showAttributesWithValueMenuItem, &QAction::triggered, this, [this] { chooseFilter(2); });
    m_viewMenu->addSeparator();
    m_showSizeColumn = check(QStringLiteral("Show Size Column"));
    m_showTypeColumn = check(QStringLiteral("Show Type Column"));
    m_showRequiredColumn = check(QStringLiteral("Show Required Column"));
    m_viewMenu->addSeparator();
    m_showTableGrids = check(QStringLiteral("Show Table Grid Lines"));
    // toggled also follows setChecked(). Each column item writes its own setting first; the second
    // connection, made later and therefore run later, passes the three column states to the table
    // together.
    connect(m_showSizeColumn, &QAction::toggled, this,
            [](bool on) { ReadWriteFileSingleton::preferences().showSizeColumn = on; });
    connect(m_showTypeColumn, &QAction::toggled, this,
            [](bool on) { ReadWriteFileSingleton::preferences().showTypeColumn = on; });
    connect(m_showRequiredColumn, &QAction::toggled, this,
            [](bool on) { ReadWriteFileSingleton::preferences().showRequiredColumn = on; });
    connect(m_showTableGrids, &QAction::toggled, this, [this](bool on) {
        ReadWriteFileSingleton::preferences().showAttributeTableGridLines = on;
        showGridLines(on);
    });
    const auto columns = [this] {
        m_attributeTable->setColumnVisibility(m_showSizeColumn->isChecked(), m_showTypeColumn->isChecked(),
                                              m_showRequiredColumn->isChecked());
    };
    connect(m_showSizeColumn, &QAction::toggled, this, columns);
    connect(m_showTypeColumn, &QAction::toggled, this, columns);
    connect(m_showRequiredColumn, &QAction::toggled, this, columns);
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(QStringLiteral("Show Value Editors"), this, [this] {
        if (const auto &openPreferences = tabFeatures().openPreferences)
            openPreferences(this, m_browser, QStringLiteral("createValueEditors"));
    });
    m_viewMenu->addAction(QStringLiteral("Select Operational Attributes to Display"), this,
                          [this] { runSelectOperationalAttributes(*this); });
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(QStringLiteral("Preferences..."), this,
                          [this] {
                              if (const auto &openLastPreferences = tabFeatures().openLastPreferences)
                                  openLastPreferences(this, m_browser);
                          });
}

// Takes 0 for all rows, 1 for the required ones and 2 for those with values. The three settings
// are written together so that no earlier choice stays on: chooseFilter(2) gives false, false,
// true.
void OmbrelBrowserView::chooseFilter(int which)
{
    // The three row filters are one choice, kept in the settings.
    preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    p.showAllAttributes = which == 0;
    p.showRequiredAttributes = which == 1;
    p.showAttributesWithValues = which == 2;
    m_showAllAttributesMenuItem->setChecked(which == 0);
    m_showRequiredAttributesMenuItem->setChecked(which == 1);
    m_showAttributesWithValueMenuItem->setChecked(which == 2);
    m_currentFilter = which == 1 ? RowFilter::Required : which == 2 ? RowFilter::WithValues : RowFilter::All;
    if (m_attributeTable) {
        QList<OmbrelAttribute> shown;
        for (const OmbrelAttribute &row : m_allRows) {
            if (keepsRow(m_currentFilter, row))
                shown.append(row);
        }
        m_attributeTable->setRows(shown);
    }
}

// Answers from the tree's current item, not from the table. It applies the same tests as
// setTableViewerInput(), so a DN comes back only for an item whose entry can be shown; otherwise
// the string is empty, which the Add menu takes as "no entry" and greys out its first two
// commands.
QString OmbrelBrowserView::tableEntryDn() const
{
    const QModelIndex current = m_entryTree->currentIndex();
    if (!current.isValid() || m_entryModel->isPlaceholder(current) ||
        m_entryModel->itemData(current, QStringLiteral("WhatItem")).toString() != QLatin1String("Attribute") ||
        m_entryModel->text(current).startsWith(QLatin1String("Search Results")))
        return QString();
    return m_entryModel->itemData(current, QStringLiteral("childDn")).toString();
}

void OmbrelBrowserView::refreshItem()
{
    // The selection can be empty while a current item exists; that item then stands in for it.
    // With several items selected, the last one in the list is the entry shown afterwards.
    QModelIndexList selected = m_entryTree->selectionModel()->selectedRows();
    if (selected.isEmpty() && m_entryTree->currentIndex().isValid())
        selected.append(m_entryTree->currentIndex());
    if (selected.isEmpty())
        return;
    refreshItems(selected, selected.last());
}

// Reads again those levels among the items that had been read; an item never opened has no level
// to renew. resetToPlaceholder() comes first because treeExpandItem() passes over an item marked
// as read. The first item starts a read if none is running, and the others queue behind it.
void OmbrelBrowserView::refreshItems(const QModelIndexList &items, const QPersistentModelIndex &shown)
{
    QList<QPersistentModelIndex> levels;
    for (const QModelIndex &item : items) {
        if (!m_entryModel->itemData(item, QStringLiteral("AlreadyExpanded")).toBool())
            continue;
        levels.append(QPersistentModelIndex(item));
        m_entryModel->resetToPlaceholder(item);
        treeExpandItem(item);
    }
    showEntryAfterLevels(levels, shown);
}

void OmbrelBrowserView::showEntryAfterLevels(QList<QPersistentModelIndex> levels, const QPersistentModelIndex &shown)
{
    // Levels that are read now or wait for the running read; without any the entry is read
    // at once.
    levels.removeIf([this](const QPersistentModelIndex &item) {
        // An item marked as read has nothing left to wait for, and an item that is gone would
        // never be reported as ended.
        return !item.isValid() || m_entryModel->itemData(item, QStringLiteral("AlreadyExpanded")).toBool();
    });
    if (levels.isEmpty() || !m_levelLoad) {
        if (shown.isValid())
            setTableViewerInput(shown);
        return;
    }
    // The entry is read once its levels are in. A level read that a Cancel or a failure
    // ended ends the command: after a Cancel nothing more is read, and a lost connection is
    // told once (by the level read), not a second time by the entry's read.
    auto pending = std::make_shared<QList<QPersistentModelIndex>>(levels);
    // Shared, because the handler needs its own connection, which connect() returns only after the
    // lambda has been made; the list is shared so that it can shrink from call to call. With
    // levels A and B, the end of A leaves B, and the end of B empties the list and reads the
    // entry. If A is cancelled, the handler is taken off and the entry stays unread.
    auto ending = std::make_shared<QMetaObject::Connection>();
    *ending = connect(this, &OmbrelBrowserView::levelLoadEnded, this,
                      [this, pending, shown, ending](const QPersistentModelIndex &item, bool complete) {
                          // levelLoadEnded is sent for other levels of this view too, so the end
                          // of a level that this call does not wait for is passed over.
                          if (!pending->contains(item))
                              return;
                          if (!complete) {
                              disconnect(*ending);
                              return;
                          }
                          pending->removeAll(item);
                          if (!pending->isEmpty())
                              return;
                          disconnect(*ending);
                          if (shown.isValid())
                              setTableViewerInput(shown);
                      });
}

bool OmbrelBrowserView::keepsRow(RowFilter filter, const OmbrelAttribute &row)
{
    switch (filter) {
    case RowFilter::Required:
        return row.isRequired();
    case RowFilter::WithValues:
        // A missing value and an empty one both count as no value.
        return row.getValue() && !row.getValue()->isEmpty();
    case RowFilter::All:
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Inner tabs

sql::SqlStatementRunner &OmbrelBrowserView::sqlRunner()
{
    // Made on first use. The ports come from tabFeatures() or start empty, and openReport is set
    // here in either case, replacing one that came with them.
    if (!m_sqlRunner) {
        const auto &windowPorts = tabFeatures().sqlWindowPorts;
        sql::SqlStatementRunner::Ports ports = windowPorts ? windowPorts(this, m_browser) : sql::SqlStatementRunner::Ports{};
        QPointer<OmbrelBrowserView> self(this);
        ports.openReport = [self](const sql::SqlStatementRunner::SelectRequest &request) {
            if (!self)
                return;
            std::optional<util::dos::SQLQueryDO> report;
            // Set only while runReport() is running its statement; a plain statement opens its
            // result without a report definition.
            if (self->m_runningReport)
                report = *self->m_runningReport;
            ReportTab::createTabItemForReports(*self, request, std::move(report));
        };
        m_sqlRunner = std::make_unique<sql::SqlStatementRunner>(m_browser, std::move(ports));
    }
    return *m_sqlRunner;
}

void OmbrelBrowserView::runReport(const util::dos::SQLQueryDO &report, const QString &statement, const QString &title)
{
    // The report is held in a member for the length of runSql(), where the openReport port finds
    // it. The guard clears it on every way out, an exception included; otherwise the next plain
    // statement would open as this report.
    m_runningReport = std::make_unique<util::dos::SQLQueryDO>(report);
    const auto forget = qScopeGuard([this] { m_runningReport.reset(); });
    sqlRunner().runSql(statement, title, true, false);
}

sql::ui::SqlPane *OmbrelBrowserView::showSQLTab()
{
    // The pane is made on the first call and again after its tab was closed, since removeTab()
    // sets m_sqlPane to null.
    if (!m_sqlPane) {
        const auto &makeSqlPane = tabFeatures().makeSqlPane;
        if (!makeSqlPane)
            return nullptr;
        TabFeatures::SqlPaneParts parts = makeSqlPane(m_browser, [this] { return &sqlRunner(); });
        m_sqlPane = parts.widget;
        m_sqlPaneObject = parts.pane;
        // These have to be in place before setCurrentWidget() below: bringing the pane to the
        // front runs setTopToolBar(), which may call m_sqlPaneToolBar.
        m_sqlPaneText = std::move(parts.statementText);
        m_sqlPaneToolBar = std::move(parts.createToolBar);
        m_sqlPaneCheckOverwrite = std::move(parts.checkOverwrite);
        m_sqlPaneHoldsUnsavedText = std::move(parts.holdsUnsavedText);
        m_tabFolder->addTab(m_sqlPane, sqlCaption);
        if (parts.followFolder)
            parts.followFolder(m_tabFolder);
    }
    m_tabFolder->setCurrentWidget(m_sqlPane);
    return sqlPane();
}

sql::ui::SqlPane *OmbrelBrowserView::sqlPane() const
{
    // The widget pointer tells whether the pane is still there. m_sqlPaneObject is not cleared
    // when the tab is closed, so it must not be used without this test.
    return m_sqlPane ? m_sqlPaneObject : nullptr;
}

int OmbrelBrowserView::addResultTab(QWidget *content, const QString &caption)
{
    // Captions are made mnemonic-safe on the way in and turned back with fromMnemonicSafe() where
    // they are read, so that an ampersand in a caption is not taken for a shortcut.
    return m_tabFolder->addTab(content, util::ui::mnemonicSafe(caption));
}

// True means that the tool bars can stay as they are. Captions with "Table", "Schema" or "(" share
// the same bars, so a step between them gives true, as from a caption with "Schema" to one like
// "Search (12)". Another connection gives false, and so does a step from or to a caption with none
// of these marks, unless the caption is the same.
bool OmbrelBrowserView::tabChanges(const QString &t)
{
    const QString name = m_browser->connectionName();
    if (!previousConnection.isEmpty() && previousConnection != name) {
        diffConnection = true;
        return false;
    }
    if (previousConnection.isEmpty())
        previousConnection = name;
    const QString &p = previousTab;
    const auto has = [](const QString &s, const char *part) { return s.contains(QLatin1String(part)); };
    return t == p || ((has(p, "Table") || has(p, "Schema")) && has(t, "(")) ||
           ((has(p, "(") || has(p, "Schema")) && has(t, "Table")) ||
           ((has(p, "(") || has(p, "Table")) && has(t, "Schema")) || (has(p, "(") && has(t, "("));
}

void OmbrelBrowserView::setTopToolBar(int index)
{
    const QString caption = util::ui::fromMnemonicSafe(m_tabFolder->tabText(index));
    // When the bars can stay, nothing is recorded and no signal is sent, so previousTab names the
    // tab the bars were last set up for, not the last one visited: after a step from the Table
    // View to the Schema View it still names the Table View.
    if (!previousTab.isEmpty() && tabChanges(caption))
        return;
    previousConnection = m_browser->connectionName();
    previousTab = caption;
    // The SQL pane fills the two bars through its own function; a Welcome tab hides them.
    if (caption == sqlCaption || caption.contains(QLatin1String("Welcome"))) {
        m_toolBar8->setVisible(caption == sqlCaption);
        m_toolBar_1->setVisible(caption == sqlCaption);
        if (caption == sqlCaption && m_sqlPane && m_sqlPaneToolBar)
            m_sqlPaneToolBar(m_toolBar8, m_toolBar_1);
    } else {
        createTabFolderToolBar();
    }
    diffConnection = false;
    Q_EMIT topToolBarChanged(caption);
}

// Works as addTreeItemToHistory() does, with the inner tab itself as the place, but does not enter
// the record being left in HistoryListener's list. A record already in the backward list is moved
// to its front instead of being added twice.
void OmbrelBrowserView::addTabItemToHistory(int index)
{
    using util::history::ItemHistory;
    QWidget *item = m_tabFolder->widget(index);
    const QString caption = util::ui::fromMnemonicSafe(m_tabFolder->tabText(index));
    ItemHistory record = ItemHistory::withTabItem(QStringLiteral("Tab: ") + caption, item, 0, m_browser, false);
    auto &back = shell::OmbrelMainApp::backwardList();
    if (const auto current = shell::OmbrelMainApp::currentHistory()) {
        const qsizetype at = back.indexOf(*current);
        if (at >= 0) {
            back.move(at, 0);
        } else {
            if (back.size() > maxBackRecords - 1)
                back.removeAt(maxBackRecords - 1);
            back.prepend(*current);
        }
    }
    shell::OmbrelMainApp::currentHistory() = record;
    Q_EMIT historyRecorded();
}

void OmbrelBrowserView::removeTab(int index)
{
    QWidget *item = m_tabFolder->widget(index);
    shell::OmbrelMainApp::removeFromBackwardList(item);
    shell::OmbrelMainApp::removeFromForwardList(item);
    // Read before the tab is taken out, because the folder no longer knows the caption afterwards
    // and selectAfterClosing() needs it.
    const QString caption = util::ui::fromMnemonicSafe(m_tabFolder->tabText(index));
    if (item == m_sqlPane)
        m_sqlPane = nullptr;
    m_tabFolder->removeTab(index);
    // QTabWidget::removeTab() only takes the page out of the folder, so the widget has to be
    // deleted separately; deleteLater() lets handlers of the page that are still running finish
    // first.
    item->deleteLater();
    ReportTab::selectAfterClosing(*this, caption);
}

void OmbrelBrowserView::takeOutFailedTab(QWidget *tab, QWidget *front)
{
    if (m_tabFolder->indexOf(tab) < 0)
        return;
    // Goes back to the tab named by the caller if it is still in the folder; otherwise the folder
    // itself picks the next one when the failed tab goes.
    if (m_tabFolder->currentWidget() == tab && front && front != tab && m_tabFolder->indexOf(front) >= 0)
        m_tabFolder->setCurrentWidget(front);
    // Done after the switch, because the switch records the place being left, here the failed tab,
    // in the backward list.
    shell::OmbrelMainApp::removeFromBackwardList(tab);
    shell::OmbrelMainApp::removeFromForwardList(tab);
    // The widget is not deleted here, unlike in removeTab(); that is left to the caller.
    m_tabFolder->removeTab(m_tabFolder->indexOf(tab));
}

void OmbrelBrowserView::closeCurrentTab()
{
    const int index = m_tabFolder->currentIndex();
    if (index < 0)
        return;
    // Asked before anything is removed: a false answer leaves the pane and its text as they were.
    if (m_tabFolder->widget(index) == m_sqlPane && !mayDropSqlText())
        return;
    removeTab(index);
}

bool OmbrelBrowserView::mayDropSqlText()
{
    // The stored functions are not cleared when the pane is closed, so the pane is tested first;
    // without a pane or a check function the answer is yes.
    if (!m_sqlPane || !m_sqlPaneCheckOverwrite)
        return true;
    return m_sqlPaneCheckOverwrite();
}

bool OmbrelBrowserView::holdsUnsavedSql() const
{
    return m_sqlPane && m_sqlPaneHoldsUnsavedText && m_sqlPaneHoldsUnsavedText();
}

void OmbrelBrowserView::closeAllSQLTabs()
{
    // Goes from the last tab down, because removing one shifts those behind it. With tabs 2 and 3
    // to close, a forward loop would close 2, have the old 3 move to place 2, and step past it.
    for (int i = m_tabFolder->count() - 1; i >= 0; --i) {
        const QString caption = util::ui::fromMnemonicSafe(m_tabFolder->tabText(i));
        // A result tab is told by a caption that holds both an opening and a closing bracket.
        if (caption.contains(QLatin1Char('(')) && caption.contains(QLatin1Char(')')))
            removeTab(i);
    }
}

// ---------------------------------------------------------------------------------------
// Schema view

QVariant OmbrelBrowserView::itemData(const QTreeWidgetItem *item, const QString &key)
{
    // A null item or a missing key gives an invalid QVariant, whose toBool() is false, so callers
    // can ask about a flag that was never set.
    return item ? item->data(0, dataRole).toMap().value(key) : QVariant();
}

void OmbrelBrowserView::setItemData(QTreeWidgetItem *item, const QString &key, const QVariant &value)
{
    // The map is stored by value, so it has to be copied out, changed and put back.
    QVariantMap map = item->data(0, dataRole).toMap();
    map.insert(key, value);
    item->setData(0, dataRole, map);
}

void OmbrelBrowserView::initializeSchemaTree()
{
    const auto folder = [](QTreeWidgetItem *item) {
        item->setIcon(0, stockImage(IconCache::iconClosedFolder));
        setItemData(item, QStringLiteral("WhatItem"), QStringLiteral("Schema"));
        setItemData(item, QStringLiteral("RootElement"), true);
        setItemData(item, QStringLiteral("AlreadyExpanded"), false);
        setItemData(item, QStringLiteral("TreeItem.imageExpanded"), int(IconCache::iconOpenFolder));
        setItemData(item, QStringLiteral("TreeItem.imageCollapsed"), int(IconCache::iconClosedFolder));
    };
    auto *root = new QTreeWidgetItem(m_schemaTree, {QStringLiteral("Schema")});
    folder(root);
    for (const char *kind : {"attributeTypes", "objectClasses", "matchingRules", "Syntax"}) {
        auto *node = new QTreeWidgetItem(root, {QString::fromLatin1(kind)});
        folder(node);
        setItemData(node, QStringLiteral("HasEmptyChilds"), true);
        new QTreeWidgetItem(node);  // placeholder: the node shows an expander until filled
        // The first folder, "attributeTypes", is the one remembered; the test fails for the three
        // after it.
        if (!m_attributeTypeItem)
            m_attributeTypeItem = node;
    }
    // Fires the itemExpanded handler, which changes the icon; schemaTreeExpandItem() then returns,
    // because the root has no parent and its four folders are there already.
    root->setExpanded(true);
}

void OmbrelBrowserView::schemaTreeExpandItem(QTreeWidgetItem *item)
{
    // Only the four kind folders are filled, and only while they are not marked as read: the names
    // below them have RootElement false, and the root has no parent.
    if (!item || itemData(item, QStringLiteral("AlreadyExpanded")).toBool() ||
        !itemData(item, QStringLiteral("RootElement")).toBool() || item->parent() == nullptr)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The placeholder must go before the names are added, or it would stay as a blank first line.
    if (itemData(item, QStringLiteral("HasEmptyChilds")).toBool())
        qDeleteAll(item->takeChildren());
    setItemData(item, QStringLiteral("HasEmptyChilds"), false);
    const QPixmap icon = stockImage(IconCache::attributes);
    for (const QString &name : m_browser->ChildListSchema(item->text(0))) {
        auto *element = new QTreeWidgetItem(item, {name});
        element->setIcon(0, icon);
        setItemData(element, QStringLiteral("WhatItem"), QStringLiteral("Schema"));
        setItemData(element, QStringLiteral("RootElement"), false);
        setItemData(element, QStringLiteral("AlreadyExpanded"), false);
        setItemData(element, QStringLiteral("HasEmptyChilds"), false);
        // The folder's name is kept on each element because showSchemaRows() asks by kind and name
        // together, for example "attributeTypes" and "cn".
        setItemData(element, QStringLiteral("ParentName"), item->text(0));
        setItemData(element, QStringLiteral("TreeItem.imageExpanded"), int(IconCache::attributes));
        setItemData(element, QStringLiteral("TreeItem.imageCollapsed"), int(IconCache::attributes));
    }
    setItemData(item, QStringLiteral("AlreadyExpanded"), true);
    QApplication::restoreOverrideCursor();
}

void OmbrelBrowserView::showSchemaRows(QTreeWidgetItem *item)
{
    // Cleared before the tests, so a folder, or a name for which nothing comes back, leaves an
    // empty table instead of the rows of the item before.
    m_schemaTable->setRowCount(0);
    if (!item || itemData(item, QStringLiteral("RootElement")).toBool())
        return;
    const auto rows = m_browser->ChildListSchemaAttributes(itemData(item, QStringLiteral("ParentName")).toString(),
                                                           item->text(0));
    if (!rows)
        return;
    m_schemaTable->setRowCount(int(rows->size()));
    // The cells are set by row number, which relies on automatic sorting being off
    // (createSchemaTab()). With it on, setting the first cell could move the row, and the value
    // would land in another one.
    for (int r = 0; r < rows->size(); ++r) {
        m_schemaTable->setItem(r, 0, new SchemaCell(rows->at(r).getAttribute()));
        m_schemaTable->setItem(r, 1, new SchemaCell(rows->at(r).getValue()));
    }
}

// Finds a schema element by name, letter case ignored, and brings the Schema View to the front
// with its rows shown. If the folder has no such name it returns null, and the tab in front stays.
QTreeWidgetItem *OmbrelBrowserView::FindSchemaItemInTree(QTreeWidgetItem *kindNode, const QString &name)
{
    if (!kindNode)
        return nullptr;
    m_findAttributeSchema = true;
    // The names exist as items only after the folder has been read, so it is filled before the
    // search.
    if (!itemData(kindNode, QStringLiteral("AlreadyExpanded")).toBool())
        schemaTreeExpandItem(kindNode);
    kindNode->setExpanded(true);
    for (int i = 0; i < kindNode->childCount(); ++i) {
        QTreeWidgetItem *child = kindNode->child(i);
        if (child->text(0).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The tree's parent is the splitter that forms the tab page, and the folder knows the
        // page's index by that widget.
        m_tabFolder->setCurrentIndex(m_tabFolder->indexOf(m_schemaTree->parentWidget()));
        m_schemaTree->setCurrentItem(child);
        showSchemaRows(child);
        m_findAttributeSchema = false;
        return child;
    }
    m_findAttributeSchema = false;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Text panes

void OmbrelBrowserView::setTextViewer(QPlainTextEdit *viewer, std::function<QString()> logFileName)
{
    TextPanes::setTextViewer(viewer, std::move(logFileName));
}

void OmbrelBrowserView::setTextOnStyleText(const QString &text, QPlainTextEdit *editor)
{
    TextPanes::setTextOnStyleText(text, editor);
}

void OmbrelBrowserView::setDropTargetOnStyledText(QPlainTextEdit *editor)
{
    TextPanes::setDropTargetOnStyledText(editor);
}

bool OmbrelBrowserView::dropOnStyledText(QPlainTextEdit *editor, QDropEvent *drop)
{
    return TextPanes::dropOnStyledText(editor, drop);
}

void OmbrelBrowserView::setListenerToText(QLineEdit *field,
                                          std::function<void(const std::optional<QString> &)> apply)
{
    // Set before textChanged is connected, so showing the hint at the start does not call apply.
    field->setText(filterHint);
    // A click into the field while it shows the hint empties it.
    class ClearHint final : public QObject
    {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                auto *edit = static_cast<QLineEdit *>(watched);
                if (edit->text() == filterHint)
                    edit->clear();
            }
            // False lets the field handle the click as well, so that the cursor is placed as
            // usual.
            return false;
        }
    };
    field->installEventFilter(new ClearHint(field));
    QObject::connect(field, &QLineEdit::textChanged, field, [apply](const QString &text) {
        if (!apply)
            return;
        // The hint and an empty field both mean "no filter": typing "mail" passes "mail" on, and
        // clearing the field passes nullopt.
        if (!text.isEmpty() && text != filterHint)
            apply(text);
        else
            apply(std::nullopt);
    });
}

// ---------------------------------------------------------------------------------------
// Tree items

int OmbrelBrowserView::imageOfEntryType(const QString &entryType)
{
    // The keys are matched exactly, letter case included: "User" is not found and gives -1, for
    // which setItemImage() shows a folder.
    static const QHash<QString, int> images{
        {QStringLiteral("user"), IconCache::usergold},
        {QStringLiteral("userDisabled"), IconCache::userDisabled},
        {QStringLiteral("userLockedOut"), IconCache::userLockedOut},
        {QStringLiteral("group"), IconCache::groupgold},
        {QStringLiteral("groupDisabled"), IconCache::groupDisabled},
        {QStringLiteral("printer"), IconCache::printer},
        {QStringLiteral("printerDisabled"), IconCache::printerDisabled},
        {QStringLiteral("contact"), IconCache::contact},
        {QStringLiteral("contactDisabled"), IconCache::contactDisabled},
        {QStringLiteral("sharedFolder"), IconCache::sharedFolder},
        {QStringLiteral("sharedFolderDisabled"), IconCache::sharedFolderDisabled},
        {QStringLiteral("computer"), IconCache::computer},
        {QStringLiteral("computerDisabled"), IconCache::computerDisabled},
        {QStringLiteral("domain"), IconCache::domain},
        {QStringLiteral("alias"), IconCache::alias},
        {QStringLiteral("PrintServer"), IconCache::print_Server},
        {QStringLiteral("Print Server"), IconCache::print_Server},
        {QStringLiteral("Server"), IconCache::server},
        {QStringLiteral("x509userCertificate"), IconCache::x509userCertificate},
    };
    return images.value(entryType, -1);
}

void OmbrelBrowserView::setItemImage(QTreeWidgetItem *item, const util::misc::LdapItem &ldapItem, bool noPlaceholder)
{
    const QString type = ldapItem.getEntryType().value_or(QString());
    const int number = imageOfEntryType(type);
    const std::optional<QString> hasChild = ldapItem.getHasChild();
    bool placeholder = false;
    if (number >= 0) {
        item->setIcon(0, stockImage(number));
        setItemData(item, QStringLiteral("TreeItem.imageExpanded"), number);
        setItemData(item, QStringLiteral("TreeItem.imageCollapsed"), number);
        setItemData(item, QStringLiteral("ItemType"), type);
        // For a known type only a missing value or "TRUE" calls for a placeholder; for a
        // container, below, everything but "FALSE" does. An empty text therefore gives a user no
        // placeholder but gives a container one.
        placeholder = !hasChild || hasChild->compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    } else {
        item->setIcon(0, stockImage(IconCache::iconClosedFolder));
        setItemData(item, QStringLiteral("TreeItem.imageExpanded"), int(IconCache::iconOpenFolder));
        setItemData(item, QStringLiteral("TreeItem.imageCollapsed"), int(IconCache::iconClosedFolder));
        setItemData(item, QStringLiteral("ItemType"), QStringLiteral("container"));
        placeholder = !(hasChild && hasChild->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0);
    }
    setItemData(item, QStringLiteral("HasEmptyChilds"), placeholder);
    if (placeholder && !noPlaceholder)
        new QTreeWidgetItem(item);
    item->setChildIndicatorPolicy(item->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

namespace {

// The view as the tab frame and the main window reach it (shell/ui/TabViewPort), installed
// when the widget library loads.
[[maybe_unused]] const bool tabViewPortInstalled = [] {
    shell::ui::TabViewPort &port = shell::ui::tabViewPort();
    port.make = [](const std::shared_ptr<OmbrelBrowser> &browser, QObject *context,
                   std::function<void()> showHideConnections, std::function<void()> showHideConsole) {
        auto *view = new OmbrelBrowserView(browser);
        // context is the receiver of the connection, so the callback is no longer called once
        // either the view or the context has been destroyed.
        QObject::connect(view, &OmbrelBrowserView::showHideConnectionsRequested, context, std::move(showHideConnections));
        QObject::connect(view, &OmbrelBrowserView::showHideConsoleRequested, context, std::move(showHideConsole));
        return shell::ui::TabViewPort::Made{view, view};
    };
    port.showItemsStatus = [](OmbrelBrowserView &view) { view.showItemsStatus(); };
    port.showPaneState = [](OmbrelBrowserView &view, bool consoleShown, bool connectionsShown,
                            const QString &consoleTipName) {
        view.showPaneState(consoleShown, connectionsShown, consoleTipName);
    };
    port.tabFolder = [](OmbrelBrowserView &view) { return view.tabFolder(); };
    port.schemaTree = [](OmbrelBrowserView &view) { return view.schemaTree(); };
    port.onDomainControllersRead = [](OmbrelBrowserView &view, QObject *context,
                                      std::function<void(const QStringList &)> read) {
        QObject::connect(&view, &OmbrelBrowserView::domainControllersRead, context, std::move(read));
    };
    port.mayDropSqlText = [](OmbrelBrowserView &view) { return view.mayDropSqlText(); };
    port.holdsUnsavedSql = [](OmbrelBrowserView &view) { return view.holdsUnsavedSql(); };
    port.onHistoryRecorded = [](OmbrelBrowserView &view, QObject *context, std::function<void()> recorded) {
        QObject::connect(&view, &OmbrelBrowserView::historyRecorded, context, std::move(recorded));
    };
    return true;
}();

} // namespace

} // namespace ombrel::browser::ui
