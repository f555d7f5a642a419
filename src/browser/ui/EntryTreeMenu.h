#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QPoint;
class QMenu;
class QTreeView;

namespace ombrel::browser::ui {

class OmbrelBrowserView;

// The context menu of a connection tab's entry tree, and the same commands put into the main
// window's Edit menu. Items are found by their captions (exact, mnemonic '&' and trailing
// blanks included), which the show handler and the main window rely on. The menu keeps its
// tree under the property "Tree".
class EntryTreeMenu
{
public:
    // The kind of server, which decides some captions and items when the menu is built, and
    // whether entries can be cut there.
    struct ServerKind
    {
        bool activeDirectory = false;
        bool adam = false;
        bool eDirectory = false;
        // Entries can be moved inside an Active Directory domain (the directory-integration
        // layer can move them); without it Cut is off on AD and ADAM.
        bool movesAvailable = false;

        static ServerKind of(OmbrelBrowserView &view);
    };

    // Builds the menu for the tree. Without a menu an own pop-up menu is made (with "New
    // Entry", "Searc&h", "Export", "Import") and becomes the tree's context menu; with one,
    // the items are appended to it without those and the enabling runs at once.
    static QMenu *setMenuItems(OmbrelBrowserView &view, QTreeView *tree, const QStringList &additionalControls,
                               QMenu *menu = nullptr);
    static QMenu *setMenuItems(OmbrelBrowserView &view, QTreeView *tree, const QStringList &additionalControls,
                               QMenu *menu, const ServerKind &kind);

    // The show handler: enables and disables the top-level items for the tree's selection.
    static void updateItems(QMenu *menu);

    // The top-level item with this caption, or nullptr.
    static QAction *item(const QMenu *menu, const QString &caption);

    // The keys of the tab's entry tree that the program's actions leave free: Delete runs the
    // menu's "Delete" (with its question), F2 its "Rename", each only while the menu would
    // enable it; the menu key and Shift+F10 open the tab's tree menu at the selected row, not
    // at the mouse pointer.
    // `menu` gives the tree's menu; without it, the tab's entry-tree menu.
    static void installKeys(OmbrelBrowserView &view, QTreeView *tree, std::function<QMenu *()> menu = {});
    // Gives a search result's tree the entry tree's menu (built when first opened), its keys,
    // and the in-place rename; its site must be attached.
    static void setResultTreeMenu(OmbrelBrowserView &view, QTreeView *tree, const QStringList &additionalControls);
    // The additional controls a result tree's menu was given (empty for any other tree).
    static QStringList resultTreeControls(const QTreeView *tree);
    // Where the keyboard opens the menu: below the left end of the current row when it is
    // selected, else of the first selected row, else the tree's top left corner (global).
    static QPoint keyboardMenuPosition(QTreeView *tree);
};

} // namespace ombrel::browser::ui
