/*
 * Builds the context menu of an entry tree, or adds its items to a menu the caller gives, and runs
 * the tree's menu, Delete and F2 keys through it. The server kind settles at building time which
 * items exist; updateItems settles which are enabled, from the first selected entry and properties
 * kept on the menu. Items are found by their exact caption, which ties building, enabling and keys
 * together. Several commands branch at click time: the tab's own tree goes through the view, a
 * result tree through its selected DN.
 */
#include "EntryTreeMenu.h"

#include "AttributeTable.h"
#include "BrowserCommandHooks.h"
#include "EntryMembership.h"
#include "EntryTreeSite.h"
#include "EntryTreeModel.h"
#include "OmbrelBrowserView.h"
#include "TabFeatures.h"
#include "TreeCommands.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "messagebox/ui/RebindDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/StatementCopyMenu.h"
#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

namespace ombrel::browser::ui {

namespace {

using Command = std::function<void(OmbrelBrowserView &view, QTreeView *tree)>;

// The property under which a result tree keeps its menu's additional controls.
constexpr const char *resultControlsProperty = "resultTreeControls";

// A null path gives an empty icon, which is how items without an image are declared.
QIcon image(const char *path)
{
    return path ? QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                QString::fromLatin1(path)))
                : QIcon();
}

// The first selected entry item, or an invalid index.
QModelIndex firstSelected(QTreeView *tree)
{
    const QList<QModelIndex> items = TreeCommands::selectedItems(tree);
    return items.isEmpty() ? QModelIndex() : items.first();
}

// Returns an empty string for an invalid index and for a tree whose model is not an
// EntryTreeModel, so callers need to test the DN only.
QString dnOf(QTreeView *tree, const QModelIndex &item)
{
    auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    return model && item.isValid() ? model->itemData(item, QStringLiteral("childDn")).toString() : QString();
}

// The rows the tree's table shows, when they are those of the tree's first selected entry.
EntryMembership::Rows shownRows(QTreeView *tree)
{
    const EntryTreeSite *site = EntryTreeSite::of(tree);
    const AttributeTableView *table = site ? site->table() : nullptr;
    const QString dn = dnOf(tree, firstSelected(tree));
    // The table can still show another entry than the one selected. Its rows are then withheld,
    // and the nullopt makes EntryMembership read the selected entry itself. Upper and lower case
    // do not count as a difference.
    if (!table || dn.isEmpty() || table->entryDn().compare(dn, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return table->rowsModel()->rows();
}

// Qt reports no active window while the program is in the background; the fallback then serves as
// the dialog's parent.
QWidget *activeShell(QWidget *fallback)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : fallback;
}

// Null when the view sits in a window of another class; the commands that need the main window
// then do nothing.
shell::ui::OmbrelMainAppWindow *mainWindowOf(OmbrelBrowserView &view)
{
    return qobject_cast<shell::ui::OmbrelMainAppWindow *>(view.window());
}

// Adds an item whose command runs with the tab and the menu's tree, while both live.
QAction *add(QMenu *menu, OmbrelBrowserView &view, QTreeView *tree, const QString &caption, const char *path,
             Command command)
{
    QAction *a = menu->addAction(image(path), caption);
    // The image's file, so that what an item shows can be named.
    a->setProperty("image", path ? QString::fromLatin1(path) : QString());
    QPointer<OmbrelBrowserView> guard(&view);
    QPointer<QTreeView> treeGuard(tree);
    // With the menu as context the connection ends when the menu is deleted. A menu given by the
    // caller can outlive the tree or the tab, so both are tested at each click before the command
    // gets them.
    QObject::connect(a, &QAction::triggered, menu, [guard, treeGuard, command = std::move(command)] {
        if (guard && treeGuard)
            command(*guard, treeGuard);
    });
    return a;
}

// The item and its sub-menu are one action, so setEnabled() can match the sub-menu by its title
// and switch off everything below it.
QMenu *addCascade(QMenu *menu, const QString &caption, const char *path)
{
    QMenu *sub = menu->addMenu(image(path), caption);
    sub->setObjectName(caption.trimmed());
    sub->menuAction()->setProperty("image", path ? QString::fromLatin1(path) : QString());
    return sub;
}

// The "New Entry" sub-menu by server kind; the new-entry wizard opens from these.
void addNewEntryMenu(QMenu *menu, OmbrelBrowserView &view, QTreeView *tree, const EntryTreeMenu::ServerKind &kind)
{
    const bool adOrAdam = kind.activeDirectory || kind.adam;
    QMenu *sub = addCascade(menu, QStringLiteral("New Entry"), "images/New_Entry_16x16.gif");
    const auto entry = [&](const char *caption, const char *path) {
        const QString text = QLatin1String(caption);
        const auto &screenOfCaption = tabFeatures().newEntryScreenOfCaption;
        // The screen is fixed while the menu is built and copied into the item; without a mapping
        // function it is empty. The functions that open the wizard are looked up at each click
        // instead.
        const QString screen = screenOfCaption ? screenOfCaption(text) : QString();
        add(sub, view, tree, text, path, [screen](OmbrelBrowserView &v, QTreeView *t) {
            if (t == v.entryTree()) {
                if (const auto &openNewEntryFromTree = tabFeatures().openNewEntryFromTree)
                    openNewEntryFromTree(v, screen);
                return;
            }
            // A result tree: its selected entry, with the rows its table shows for it.
            const QString dn = dnOf(t, firstSelected(t));
            const EntryTreeSite *site = EntryTreeSite::of(t);
            const AttributeTableView *table = site ? site->table() : nullptr;
            // The rows go along only if the table's DN equals the selected one letter for letter;
            // otherwise the wizard gets an empty list together with the DN.
            const QList<OmbrelAttribute> rows = table && !dn.isEmpty() && table->entryDn() == dn
                                                    ? table->rowsModel()->rows()
                                                    : QList<OmbrelAttribute>();
            if (v.browser() && tabFeatures().openNewEntry)
                tabFeatures().openNewEntry(v.window(), v.browser(), rows, dn, screen);
        });
    };
    // The conditions below add up to these lists: Active Directory gets New User, New Group, the
    // two general entries, Container, Computer, Shared Folder, InetOrgPerson and Contact (9). ADAM
    // gets the same first four, the LDAP and organizational persons, Container and InetOrgPerson
    // (8). Other servers get 12 items, eDirectory 13 with the nested group.
    if (!adOrAdam) {
        entry("New Entry Wizard", "images/New_Entry_Wizard_16x16.gif");
        sub->addSeparator();
    }
    entry("New User", "images/User_16x16.gif");
    entry("New Group", "images/Group_16x16.gif");
    sub->addSeparator();
    entry("New Entry like this entry", nullptr);
    entry("New Entry from scratch", nullptr);
    sub->addSeparator();
    if (!kind.activeDirectory) {
        entry("New LDAP Person", "images/User_16x16.gif");
        entry("New Organizational Person", "images/User_16x16.gif");
    }
    if (!adOrAdam) {
        entry("New Address Book Entry", "images/User_16x16.gif");
        sub->addSeparator();
        entry("New Organization", nullptr);
        entry("New Organizational Unit", nullptr);
        sub->addSeparator();
        entry("New Unique Group", "images/Group_16x16.gif");
        if (kind.eDirectory)
            entry("New Nested Group", "images/Group_16x16.gif");
        entry("New Group Of URLs", "images/Group_16x16.gif");
    }
    if (adOrAdam)
        entry("New Container", "images/Icon_ClosedFolder_16x16.gif");
    if (kind.activeDirectory) {
        entry("New Computer", "images/Computer_16x16.gif");
        entry("New Shared Folder", "images/Shared_Folder_16x16.gif");
    }
    if (adOrAdam)
        entry("New InetOrgPerson", "images/User_16x16.gif");
    if (kind.activeDirectory)
        entry("New Contact", "images/Contact_16x16.gif");
}

// Opens the first selected item. A tree with a site expands through it, the tab's own tree without
// one through the view; a tree that has neither stays as it is.
void expand(OmbrelBrowserView &view, QTreeView *tree)
{
    const QModelIndex item = firstSelected(tree);
    auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    if (!item.isValid() || !model)
        return;
    // The level is marked as expanded before, so opening the row is enough and no new read is
    // started.
    if (model->itemData(item, QStringLiteral("AlreadyExpanded")).toBool()) {
        tree->expand(item);
        return;
    }
    // The site reads the level (a result tree's reads are not recorded as the tab's).
    if (const EntryTreeSite *site = EntryTreeSite::of(tree))
        site->expandItem(item);
    else if (tree == view.entryTree())
        view.treeExpandItem(item);
}

// Reads the level of the first selected item again when it was read, then shows the entry:
// the tree's own Refresh, one read after the other.
void refresh(OmbrelBrowserView &view, QTreeView *tree)
{
    Q_UNUSED(view);
    const QModelIndex item = firstSelected(tree);
    // Without a site there is nothing that could read the level again, so the command does
    // nothing; the same holds without a selection.
    if (const EntryTreeSite *site = EntryTreeSite::of(tree); site && item.isValid())
        site->refreshItem(item);
}

// "Rebind using this Entry": the entry's DN, and always an empty password: a stored password
// value is a hash at best and never shown or reused.
void rebind(OmbrelBrowserView &view, QTreeView *tree)
{
    const auto browser = view.browser();
    if (!browser)
        return;
    messagebox::ui::RebindDialog dialog(activeShell(&view), browser->getConnectionDO(), browser->getConn(),
                                        dnOf(tree, firstSelected(tree)));
    // exec() runs its own event loop and returns when the dialog is closed.
    dialog.exec();
}

void connectionSettings(OmbrelBrowserView &view, QTreeView *)
{
    const auto browser = view.browser();
    if (!browser || !browser->getConnectionDO())
        return;
    const auto &editConnectionSettings = tabFeatures().editConnectionSettings;
    // Preferences are written only after the editor has returned true; a missing hook or a false
    // result leaves the file alone.
    if (editConnectionSettings && editConnectionSettings(activeShell(&view), browser))
        singletons::ReadWriteFileSingleton::serializePreferences();
}

// The captions must equal the action texts character for character, with ampersands, dots and the
// two trailing blanks of the spreadsheet item. A caption changed in setMenuItems has to change
// here and in updateItems as well, or the item silently drops out of the enabling. Captions a menu
// does not have do no harm, so one list serves all server kinds.
const QStringList nodeDisabled{
    "New Entry", "Cut", "&Copy", "Paste", "Copy DN", "Copy Entry as Ldif", "Up", "Expand", "Rename", "Delete",
    "View/Edit Member Of", "View/Edit Group Membership", "View/Edit Members", "View Nested Member Of",
    "View Nested Members", "Edit Password..", "Reset Password..", "Show in Spreadsheet Layout  ", "Advanced",
    "Rebind using this Entry", "Prop&erties"};
// Leaves out Cut, Expand, Refresh, the member and the password items: updateItems decides on those
// one by one.
const QStringList entryEnabled{
    "New Entry", "&Copy", "Paste", "Copy DN", "Copy Entry as Ldif", "Up", "Rename", "Delete", "Export", "Import",
    "Show in Spreadsheet Layout  ", "Advanced", "Rebind using this Entry", "Prop&erties", "View/Edit Member Of",
    "View/Edit Group Membership", "View Nested Member Of"};

// Visits the menu's own actions only; items inside a sub-menu keep their state.
void setEnabled(const QMenu *menu, const QStringList &captions, bool enabled)
{
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && captions.contains(a->text()))
            a->setEnabled(enabled);
    }
}

// The tree's own keys (EntryTreeMenu::installKeys).
class TreeKeys final : public QObject
{
public:
    // The tree is the parent, so the filter is deleted with it and needs no other owner.
    TreeKeys(OmbrelBrowserView &view, QTreeView *tree, std::function<QMenu *()> menu)
        : QObject(tree), m_view(&view), m_tree(tree), m_menuOf(std::move(menu))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the keyboard's events matter, and those never reach a tree on its way out; the
        // type is checked first because the hide and close events of a view being destroyed
        // come through here too, when the view may no longer be used as one.
        const QEvent::Type type = event->type();
        if ((type != QEvent::ContextMenu && type != QEvent::KeyPress) || watched != m_tree || m_view.isNull())
            return false;
        if (type == QEvent::ContextMenu
            && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            // The platform's menu key: the row, not wherever the mouse pointer rests.
            openMenu();
            return true;
        }
        // A context-menu event raised by the mouse ends up here and goes on to the tree, whose
        // context-menu policy deals with it.
        if (type != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out so that Delete on the numeric keypad counts as the plain
        // key. Other modifiers stay in: Shift+Delete fails the tests below and is passed on to the
        // tree.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) {
            openMenu();
            return true;
        }
        if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
            openMenu();
            return true;
        }
        if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier)
            return runItem(QStringLiteral("Delete"));
        if (key->key() == Qt::Key_F2 && modifiers == Qt::NoModifier)
            return runItem(QStringLiteral("Rename"));
        return false;
    }

private:
    // Without a menu function the view's own tree menu is taken. Both callers use the result
    // unchecked, so a function passed in must return a menu as long as the view and the tree live,
    // as the one in setResultTreeMenu does.
    QMenu *treeMenu() { return m_menuOf ? m_menuOf() : m_view->entryTreeMenu(); }

    void openMenu()
    {
        QMenu *menu = treeMenu();
        // The platform may send both the key and a context-menu event for one press.
        if (!menu->isVisible())
            menu->popup(EntryTreeMenu::keyboardMenuPosition(m_tree));
    }

    // Runs the menu's item as the menu would offer it for the selection now.
    bool runItem(const QString &caption)
    {
        QMenu *menu = treeMenu();
        // A key can arrive without the menu having been shown since the selection changed; the
        // enabled flags would then still belong to the earlier entry.
        EntryTreeMenu::updateItems(menu);
        QAction *a = EntryTreeMenu::item(menu, caption);
        if (a && a->isEnabled())
            a->trigger();
        // The key is consumed even if the item is disabled or not in this menu, so the tree does
        // not go on to handle Delete or F2 in its own way.
        return true;
    }

    QPointer<OmbrelBrowserView> m_view;
    // A plain pointer is enough, because the filter is the tree's child; the view is a separate
    // object and needs the guard.
    QTreeView *m_tree;
    std::function<QMenu *()> m_menuOf;
};

} // namespace

// An empty function stands for the view's own tree menu. Each call adds another filter, so a tree
// should come here once.
void EntryTreeMenu::installKeys(OmbrelBrowserView &view, QTreeView *tree, std::function<QMenu *()> menu)
{
    tree->installEventFilter(new TreeKeys(view, tree, std::move(menu)));
}

// Gives a result tree its menu, keys and renaming. Call it once per tree, as the connections and
// the key filter add up, and after the tree has its model.
void EntryTreeMenu::setResultTreeMenu(OmbrelBrowserView &view, QTreeView *tree, const QStringList &additionalControls)
{
    // The main window's Edit menu builds the same items for this tree.
    tree->setProperty(resultControlsProperty, additionalControls);
    // Built when first wanted: the server kind is known by then.
    auto built = std::make_shared<QPointer<QMenu>>();
    QPointer<OmbrelBrowserView> guard(&view);
    QPointer<QTreeView> treeGuard(tree);
    // The key filter and the right-click handler hold copies of this function but share `built`,
    // so both open the same menu. The QPointer inside clears itself when that menu is deleted, and
    // the next request builds a new one.
    const auto menuOf = [guard, treeGuard, built, additionalControls]() -> QMenu * {
        if (!*built && guard && treeGuard)
            *built = setMenuItems(*guard, treeGuard, additionalControls);
        return built->data();
    };
    installKeys(view, tree, menuOf);
    // With this policy the tree emits customContextMenuRequested instead of handling the event
    // itself. Keyboard requests do not get that far, since the event filter takes them first.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [treeGuard, menuOf](const QPoint &at) {
        if (!treeGuard)
            return;
        // A right-click on an item outside the selection selects it first.
        const QModelIndex item = treeGuard->indexAt(at);
        // A click on a row within a multiple selection leaves the selection whole, so that a
        // command can work on all of it; a click on empty space changes nothing either.
        if (item.isValid() && !treeGuard->selectionModel()->isSelected(item))
            treeGuard->setCurrentIndex(item);
        // Item views report the position in viewport coordinates. Mapping it through the tree
        // would shift the menu by the frame and a visible header.
        if (QMenu *menu = menuOf())
            menu->popup(treeGuard->viewport()->mapToGlobal(at));
    });
    // The in-place editor opens only through "Rename"; committing it renames the entry.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connects to the model the tree has at this moment; a model set later would send its rename
    // requests to nobody.
    if (auto *model = qobject_cast<EntryTreeModel *>(tree->model()))
        QObject::connect(model, &EntryTreeModel::renameRequested, tree,
                         [guard, treeGuard](const QModelIndex &item, const QString &text) {
                             if (guard && treeGuard)
                                 TreeCommands::rename(*guard, item, text, treeGuard);
                         });
}

// Empty for a null tree and for a tree that never went through setResultTreeMenu, as an unset
// property converts to an empty list.
QStringList EntryTreeMenu::resultTreeControls(const QTreeView *tree)
{
    return tree ? tree->property(resultControlsProperty).toStringList() : QStringList();
}

QPoint EntryTreeMenu::keyboardMenuPosition(QTreeView *tree)
{
    QModelIndex row = tree->currentIndex();
    // The current row need not be selected, for instance after Ctrl+click has deselected it. The
    // commands work on the selection, so the menu then opens at the first selected row.
    if (!row.isValid() || !tree->selectionModel()->isSelected(row))
        row = firstSelected(tree);
    // Nothing is selected: the menu opens at the top left corner of the viewport.
    if (!row.isValid())
        return tree->viewport()->mapToGlobal(QPoint(0, 0));
    // Scrolling has to come before visualRect(), whose result depends on the scroll position; for
    // a row out of view the menu would otherwise open away from the visible rows.
    tree->scrollTo(row);
    return tree->viewport()->mapToGlobal(tree->visualRect(row).bottomLeft());
}

// Without a browser the three server flags keep their default values; whether moves are available
// does not depend on the connection and is set in either case.
EntryTreeMenu::ServerKind EntryTreeMenu::ServerKind::of(OmbrelBrowserView &view)
{
    ServerKind kind;
    if (const auto browser = view.browser()) {
        kind.activeDirectory = browser->checkIfActiveDirectory();
        kind.adam = browser->checkIfADAMDirectory();
        kind.eDirectory = browser->checkIfEDirectory();
    }
    kind.movesAvailable = shell::OmbrelMainApp::windowsPlatform() || shell::OmbrelMainApp::entryMovesAvailable;
    return kind;
}

// Takes the server kind from the view's connection at this moment. A menu built before the
// connection is known would lack the items of that server.
QMenu *EntryTreeMenu::setMenuItems(OmbrelBrowserView &view, QTreeView *tree, const QStringList &additionalControls,
                                   QMenu *menu)
{
    return setMenuItems(view, tree, additionalControls, menu, ServerKind::of(view));
}

// Without a given menu it creates one owned by the tree, with New Entry, Search, Export and
// Import, and brings its state up to date at each opening. A given menu gets the other items
// appended to what it holds and its state set once at the end; later changes of the selection need
// another updateItems call.
QMenu *EntryTreeMenu::setMenuItems(OmbrelBrowserView &view, QTreeView *tree, const QStringList &additionalControls,
                                   QMenu *given, const ServerKind &kind)
{
    Q_UNUSED(additionalControls);  // the level reads of this tree send no extra controls yet
    const bool own = given == nullptr;
    QMenu *menu = own ? new QMenu(tree) : given;
    if (own)
        menu->setObjectName(QStringLiteral("entryTreeMenu"));
    // updateItems receives nothing but the menu and reads the tree and the two flags back from
    // these properties, so their names must agree with it.
    menu->setProperty("Tree", QVariant::fromValue<QObject *>(tree));
    // True for ADAM too, despite its name: with kind.activeDirectory false and kind.adam true the
    // property is true.
    menu->setProperty("activeDirectory", kind.activeDirectory || kind.adam);
    menu->setProperty("movesAvailable", kind.movesAvailable);
    const bool adOrAdam = kind.activeDirectory || kind.adam;

    if (own) {
        addNewEntryMenu(menu, view, tree, kind);
        menu->addSeparator();
        add(menu, view, tree, QStringLiteral("Searc&h"), "images/Search_16x16.gif", [](OmbrelBrowserView &v, QTreeView *t) {
            if (const auto &openQuickSearch = tabFeatures().openQuickSearch)
                openQuickSearch(v.browser(), true, QStringLiteral("False"), dnOf(t, firstSelected(t)));
        });
        menu->addSeparator();
    }
    add(menu, view, tree, QStringLiteral("Cut"), "images/Cut_16x16.gif", [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::cut(v, t); });
    add(menu, view, tree, QStringLiteral("&Copy"), "images/Copy_16x16.gif", [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::copy(v, t); });
    add(menu, view, tree, QStringLiteral("Paste"), "images/Paste_16x16.gif", [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::paste(v, t); });
    menu->addSeparator();
    add(menu, view, tree, QStringLiteral("Copy DN"), nullptr, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::copyDn(v, t); });
    add(menu, view, tree, QStringLiteral("Copy Entry as Ldif"), nullptr, [](OmbrelBrowserView &v, QTreeView *t) {
        if (shell::ui::OmbrelMainAppWindow *window = mainWindowOf(v); window && tabFeatures().copyEntryAsLdif)
            tabFeatures().copyEntryAsLdif(*window, v.browser(), dnOf(t, firstSelected(t)));
    });
    menu->addSeparator();
    add(menu, view, tree, QStringLiteral("Up"), "images/Upl_16x16.gif", [](OmbrelBrowserView &v, QTreeView *t) {
        const QModelIndex item = firstSelected(t);
        // Making the first selected entry current reduces a multiple selection to it, so that the
        // step up has one clear starting point.
        if (item.isValid())
            t->setCurrentIndex(item);
        // The tab's own tree moves up through the view. A result tree moves within its own model;
        // an item at the top level has no valid parent and stays selected.
        if (t == v.entryTree()) {
            v.goUp();
        } else if (item.isValid() && item.parent().isValid()) {
            t->setCurrentIndex(item.parent());
        }
    });
    add(menu, view, tree, QStringLiteral("Expand"), nullptr, expand);
    menu->addSeparator();
    add(menu, view, tree, QStringLiteral("Rename"), nullptr, [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::startRename(v, t); });
    add(menu, view, tree, QStringLiteral("Delete"), "images/Delete_16x16.gif",
        [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::deleteEntries(v, t); });
    menu->addSeparator();
    add(menu, view, tree, QStringLiteral("Refresh"), "images/Referesh_16x16.gif", refresh);
    menu->addSeparator();
    // ADAM gets the group-membership caption, like the servers other than Active Directory. Both
    // captions stand in the enabling lists, so either item is handled there.
    const QString memberOf = kind.activeDirectory ? QStringLiteral("View/Edit Member Of") : QStringLiteral("View/Edit Group Membership");
    add(menu, view, tree, memberOf, "images/allgroupsentrymemberof.gif",
        [](OmbrelBrowserView &v, QTreeView *t) {
            // In the tab's own tree the hook works from the view. A result tree names its entry by
            // DN and passes the rows its table shows, which saves a read when they belong to that
            // entry.
            if (t == v.entryTree()) {
                if (const auto &changeGroupMembership = tabFeatures().changeGroupMembership)
                    changeGroupMembership(v);
            }
            else
                EntryMembership::memberOf(v, dnOf(t, firstSelected(t)), shownRows(t));
        });
    add(menu, view, tree, QStringLiteral("View/Edit Members"), "images/Groupmanagement_24x32.gif",
        [](OmbrelBrowserView &v, QTreeView *t) {
            if (t == v.entryTree()) {
                if (const auto &editGroup = tabFeatures().editGroup)
                    editGroup(v);
            }
            else
                EntryMembership::members(v, dnOf(t, firstSelected(t)));
        });
    menu->addSeparator();
    if (kind.activeDirectory)
        add(menu, view, tree, QStringLiteral("View Nested Member Of"), "images/groupnested.gif",
            [](OmbrelBrowserView &v, QTreeView *t) {
                if (t == v.entryTree()) {
                    if (const auto &showNestedMemberOf = tabFeatures().showNestedMemberOfOfTable)
                        showNestedMemberOf(v);
                }
                else
                    EntryMembership::nestedMemberOf(v, dnOf(t, firstSelected(t)), shownRows(t));
            });
    // For eDirectory the separator is left out together with the item, so that the one added
    // before the member items does not get a second right behind it.
    if (!kind.eDirectory) {
        add(menu, view, tree, QStringLiteral("View Nested Members"), "images/AllMembers_Nested.gif",
            [](OmbrelBrowserView &v, QTreeView *t) {
                if (t == v.entryTree()) {
                    if (const auto &showNestedMembers = tabFeatures().showNestedMembersOfTable)
                        showNestedMembers(v);
                }
                else
                    EntryMembership::nestedMembers(v, dnOf(t, firstSelected(t)));
            });
        menu->addSeparator();
    }
    // Active Directory and ADAM share the reset caption; the command behind both captions is the
    // same.
    add(menu, view, tree, adOrAdam ? QStringLiteral("Reset Password..") : QStringLiteral("Edit Password.."), nullptr,
        [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::password(v, t); });
    // One separator follows the password items in either case: here for other servers, and for
    // ADAM after its additional userPassword item.
    if (!kind.adam)
        menu->addSeparator();
    if (kind.adam) {
        add(menu, view, tree, QStringLiteral("Edit LDAP userPassword.."), nullptr,
            [](OmbrelBrowserView &v, QTreeView *t) { TreeCommands::editPasswordRow(v, t); });
        menu->addSeparator();
    }
    if (own) {
        QMenu *exportMenu = addCascade(menu, QStringLiteral("Export"), nullptr);
        using export_::wizards::ExportKind;
        // Inside this lambda `kind` is the export format and hides the server kind of the
        // enclosing function.
        const auto exportItem = [&](const char *caption, const char *path, ExportKind kind) {
            add(exportMenu, view, tree, QLatin1String(caption), path,
                [kind](OmbrelBrowserView &v, QTreeView *t) {
                    if (const auto &openTreeExport = tabFeatures().openTreeExport)
                        openTreeExport(v, t, kind);
                });
        };
        exportItem("LDIF Export", "images/Ldif_16x16.gif", ExportKind::Ldif);
        exportItem("CSV Export", "images/Csv_16x16.gif", ExportKind::Csv);
        exportItem("Excel Export", "images/Xls_16x16.gif", ExportKind::Excel);
        exportItem("Pdf Export", "images/Export_pdf_16x16.gif", ExportKind::Pdf);
        exportMenu->addSeparator();
        exportItem("Update Statements", "images/SQLUpdate_16x16.gif", ExportKind::SqlUpdate);
        exportItem("Insert Statements", "images/SQLInsert_16x16.gif", ExportKind::SqlInsert);
        exportItem("Delete Statements", "images/SQLDelete_16x16.gif", ExportKind::SqlDelete);
        QMenu *importMenu = addCascade(menu, QStringLiteral("Import"), nullptr);
        add(importMenu, view, tree, QStringLiteral("LDIF Import"), "images/LdifImport_16x16.gif", [](OmbrelBrowserView &v, QTreeView *) {
            if (shell::ui::OmbrelMainAppWindow *window = mainWindowOf(v); window && tabFeatures().openLdifImport)
                tabFeatures().openLdifImport(*window, v.browser());
        });
        add(importMenu, view, tree, QStringLiteral("SQL Import"), "images/SqlImport_16x16.gif", [](OmbrelBrowserView &v, QTreeView *) {
            if (shell::ui::OmbrelMainAppWindow *window = mainWindowOf(v); window && tabFeatures().openSqlImport)
                tabFeatures().openSqlImport(*window, v.browser());
        });
        menu->addSeparator();
    }
    // The selected entries as a report, one statement per entry, run by the tab's own
    // statement runner (the tab this tree belongs to, whichever tab is in front later).
    {
        const QPointer<OmbrelBrowserView> owner(&view);
        const QPointer<QTreeView> ownTree(tree);
        // The functions handed to the reports menu test their guards at each call. Once the tab or
        // the tree is gone they answer with null, an empty list or false, so the menu may keep
        // them beyond that.
        const auto runner = [owner]() -> sql::SqlStatementRunner * { return owner ? &owner->sqlRunner() : nullptr; };
        const auto selectedDns = [ownTree] {
            QStringList dns;
            if (!ownTree || !ownTree->selectionModel())
                return dns;
            // In the order the user selected them, not the tree's order.
            for (const QModelIndex &selected : ownTree->selectionModel()->selectedRows()) {
                const QString dn = dnOf(ownTree, selected);
                // Selected items without a DN are left out, so the list can be shorter than the
                // selection and even empty.
                if (!dn.isEmpty())
                    dns.append(dn);
            }
            return dns;
        };
        const auto entryShown = [owner] { return owner && owner->entryShown(); };
        const auto reportAttributes = [owner] {
            return owner && owner->browser() ? singletons::ReadWriteFileSingleton::getAllUserAttr(owner->browser()->connectionName())
                                             : QStringList();
        };
        if (const auto &addShowInReportsMenu = tabFeatures().addShowInReportsMenu)
            addShowInReportsMenu(menu, runner, selectedDns, entryShown, reportAttributes);
    }
    menu->addSeparator();
    QMenu *advanced = addCascade(menu, QStringLiteral("Advanced"), nullptr);
    // The DNs are passed as a function, so they follow the selection at the time of the call,
    // whereas the browser is the one the view has while the menu is being built.
    sql::ui::addSelectStatementMenu(advanced, &view, {view.browser(), [ownTree = QPointer<QTreeView>(tree)] {
        QStringList dns;
        // A tree that is gone gives an empty index list, so the loop does not run and the result
        // is empty.
        for (const QModelIndex &selected : ownTree && ownTree->selectionModel() ? ownTree->selectionModel()->selectedRows()
                                                                                 : QModelIndexList())
            if (const QString dn = dnOf(ownTree, selected); !dn.isEmpty())
                dns.append(dn);
        return dns;
    }});
    menu->addSeparator();
    add(menu, view, tree, QStringLiteral("Rebind using this Entry"), "images/Bind_16x16.gif", rebind);
    add(menu, view, tree, QStringLiteral("Connection Settings..."), nullptr, connectionSettings);
    add(menu, view, tree, QStringLiteral("Configure Operational Attributes"), "images/operational_16x16.gif",
        [](OmbrelBrowserView &v, QTreeView *) { runSelectOperationalAttributes(v); });
    menu->addSeparator();
    add(menu, view, tree, QStringLiteral("Prop&erties"), nullptr,
        [](OmbrelBrowserView &v, QTreeView *t) { runEntryProperties(v, dnOf(t, firstSelected(t))); });

    // The state is worked out just before each opening, which spares tracking every change of the
    // selection.
    if (own)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { updateItems(menu); });
    else
        updateItems(menu);
    return menu;
}

// Looks through the menu's own actions, not its sub-menus, and compares the raw text: "Delete" is
// found, while "Copy" is not, because that item is called "&Copy". The first match wins, and null
// means there is none.
QAction *EntryTreeMenu::item(const QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->text() == caption)
            return a;
    }
    return nullptr;
}

// Sets the enabled state from the first selected entry alone, also when several are selected. The
// order matters: the cases without a usable entry return early, then the general items are
// enabled, then the ones that depend on the server or the entry's type are decided.
void EntryTreeMenu::updateItems(QMenu *menu)
{
    auto *tree = qobject_cast<QTreeView *>(menu->property("Tree").value<QObject *>());
    const QModelIndex first = tree ? firstSelected(tree) : QModelIndex();
    auto *model = tree ? qobject_cast<EntryTreeModel *>(tree->model()) : nullptr;
    // Without a selected entry or an EntryTreeModel the whole menu is switched off, including the
    // items that need no entry.
    if (!first.isValid() || !model) {
        for (QAction *a : menu->actions())
            a->setEnabled(false);
        return;
    }
    const QString text = model->text(first);
    const bool searchRoot = model->itemData(first, QStringLiteral("searchresults")).toString() == QLatin1String("searchresults");
    // These two nodes are not directory entries to be edited. Only the captions in nodeDisabled
    // are switched off, and Refresh as well for the root of search results; the remaining items
    // keep the state they had.
    if (text == QLatin1String("RootDSE") || searchRoot) {
        setEnabled(menu, nodeDisabled, false);
        if (searchRoot)
            setEnabled(menu, {QStringLiteral("Refresh")}, false);
        return;
    }
    setEnabled(menu, entryEnabled, true);
    const bool adOrAdam = menu->property("activeDirectory").toBool();
    // Other servers always offer Cut. On Active Directory and ADAM it depends on the moves flag:
    // with adOrAdam true and movesAvailable false, the expression is false and Cut is disabled.
    setEnabled(menu, {QStringLiteral("Cut")}, !adOrAdam || menu->property("movesAvailable").toBool());
    // An item whose text begins with "Search Results" does not get Refresh enabled here; its state
    // stays as it was.
    if (!text.startsWith(QLatin1String("Search Results")))
        setEnabled(menu, {QStringLiteral("Refresh")}, true);
    const QString type = model->itemData(first, QStringLiteral("ItemType")).toString();
    setEnabled(menu, {QStringLiteral("View/Edit Members"), QStringLiteral("View Nested Members")}, type == QLatin1String("group"));
    // Locked-out and disabled accounts have item types of their own and count as users, so their
    // passwords can be edited too.
    const bool user = type == QLatin1String("user") || type == QLatin1String("userLockedOut") || type == QLatin1String("userDisabled");
    setEnabled(menu, {QStringLiteral("Edit Password.."), QStringLiteral("Reset Password.."), QStringLiteral("Edit LDAP userPassword..")},
               user);
    // Depends on this one flag of the item; a missing value converts to false and leaves Expand
    // disabled.
    setEnabled(menu, {QStringLiteral("Expand")}, model->itemData(first, QStringLiteral("HasEmptyChilds")).toBool());
}

} // namespace ombrel::browser::ui
