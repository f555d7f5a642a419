#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::shell {

// What the catalogue says about one action of the main window.
enum ActionFlag : unsigned {
    MenuHeader = 1u << 0,          // its run does nothing
    CheckBox = 1u << 1,            // a tool-bar switch
    ConnectionDependent = 1u << 2, // enabled only while a connection tab is open
    EntryCommand = 1u << 3,        // needs a selected entry (the fourteen entry commands)
    SqlCommand = 1u << 4,          // works on the SQL pane
    NewEntry = 1u << 5,            // one of the twelve new-entry commands
    CreatedDisabled = 1u << 6,
};

// One action of the main window: the object name under which packages register its command,
// the caption (the accelerator text after a tab character), the accelerator the catalogue
// gives it (Qt's portable key text; empty for none), tool tip, image path and where it shows.
struct ActionEntry
{
    QString name;
    QString caption;
    QString accelerator;
    QString toolTip;
    QString image;
    QString shownIn;
    unsigned flags = 0;

    bool has(ActionFlag flag) const { return (flags & flag) != 0; }
};

// One menu of the menu bar: its title and its items in order. An item is an action's object
// name, "-" for a separator, or ">" followed by the title of a submenu.
struct MenuEntry
{
    QString title;
    QStringList items;
};

// The tool-bar switches: the action, its caption and the setting it stores.
struct ToolBarSwitch
{
    QString name;
    QString caption;
    QString setting;
};

// The fixed catalogue of the main window's actions, menus and tool bars, kept as data so
// that every caption, key and image is written once.
class ActionCatalogue
{
public:
    // Every action in creation order (99 entries).
    static const QList<ActionEntry> &actions();
    // The entry of that object name; nullptr for none.
    static const ActionEntry *find(const QString &name);

    // The thirteen menus of the menu bar in order. The "Edit", "Predefined Searches" and
    // "Reports" menus are filled each time they open; their items here are what they hold
    // before that.
    static const QList<MenuEntry> &menuBar();
    // The items of the "New Entry" submenu for the kind of directory in front.
    static QStringList newEntryMenu(bool activeDirectory);
    static const QList<ToolBarSwitch> &toolBarSwitches();
    // The cool bar's tool bars in order: id and the actions they carry ("" where the bar
    // holds controls the window builds).
    static const QList<QPair<QString, QStringList>> &coolBar();

    // The key the window really binds for an action. An accelerator takes effect only for an
    // action shown in a menu, so Rebind (Ctrl+R) and Paste (Ctrl+Shift+P) leave their keys to
    // Find/Replace and Print Preview. Of the two menu items with Ctrl+Alt+I the LDIF import,
    // whose caption shows the key, gets it. Empty for none.
    static QString boundAccelerator(const QString &name);
    // Every action shown in a menu of the menu bar (the New Entry items of both kinds, the
    // tool-bar switches and the Edit menu's Copy included).
    static QStringList actionsInMenus();

    // The caption without the accelerator text and without "&", as messages name the command.
    static QString commandName(const QString &caption);
};

} // namespace ombrel::shell
