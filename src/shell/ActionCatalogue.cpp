/*
 * Holds the fixed tables that describe the shell's commands and where they appear, and answers
 * lookups by action name. The name string ties the tables together: menus, tool-bar switches and
 * bars list names, and find() turns a name into its row. The static tables are built on first use
 * and then stay unchanged, so references and pointers into them can be kept while the program
 * runs. boundAccelerator() joins two of them, giving a shortcut only to a command that
 * actionsInMenus() lists. Renaming an action therefore means changing each list that carries its
 * name.
 */
#include "ActionCatalogue.h"

#include "StaticVersion.h"

#include <QHash>

namespace ombrel::shell {

namespace {

// Short names keep each table row on one line. They are combined with |, so a row can add a
// further flag, as printAction does with C | CreatedDisabled; a row with 0 has none.
constexpr unsigned H = MenuHeader;
constexpr unsigned C = ConnectionDependent;
// Includes the connection flag, so an entry command follows the connection switch unless its row
// uses EN, as copyDnAction and copyEntryAsLdifAction do.
constexpr unsigned E = EntryCommand | ConnectionDependent;
constexpr unsigned EN = EntryCommand; // an entry command that stays off the connection switch
constexpr unsigned S = SqlCommand;
constexpr unsigned N = NewEntry | ConnectionDependent;
constexpr unsigned T = CheckBox;

// Each row starts with the name, the caption and the accelerator. The caption's part after the tab
// is text only; boundAccelerator() reads the third field. The two can differ, so a new shortcut
// may need both changed: forwardAction_1 shows "Alt+Right Arrow" but holds "Alt+Right", and
// updateStatementAction holds "Ctrl+Alt+U" with nothing in its caption.
QList<ActionEntry> buildActions()
{
    const QString about = StaticVersion::aboutCaption();
    // Names must be unique, since the index in find() keeps one row per name; suffixes keep
    // namesakes such as helpAction, helpAction_1 and helpAction_2 apart. Case counts too:
    // runsqlAction is the "RunSQL" menu header, runSqlAction the "Run" command.
    return {
        {"fileAction", "  File", "", "", "", "", H},
        {"definePreQuerySearchBase", "Customize Search Base..", "", "", "", "\"Predefined Searches\" and \"Reports\" menus", 0},
        {"defineReportSearchBase", "Customize Search Base..", "", "", "", "\"Predefined Searches\" and \"Reports\" menus", 0},
        {"editAction", "Edit", "", "", "", "", H},
        {"navigationAction", "Navigation", "", "", "", "", H},
        {"serverAction", "Server", "", "", "", "", H},
        {"ldapAction", "Ldap", "", "", "", "", H},
        {"searchAction", "Search", "", "Quick Search", "", "", H},
        {"runsqlAction", "RunSQL", "", "Run SQL Statement", "", "", H},
        {"exportAction", "Export", "", "", "", "", H},
        {"optionsAction", "Options", "", "", "", "", H},
        {"manageServerCertificatesAction", "Manage Server Certificates", "", "", "", "Security", 0},
        {"helpAction", "Help", "", "", "", "", 0},
        {"manageClientCertificatesAction", "Manage Client Certificates", "", "", "", "Security", 0},
        {"managekeystoresAction", "Manage Keystores And Certificates", "", "", "", "Security", 0},
        {"runSqlAction", "Run\tF3", "F3", "", "images/Run16x16.gif", "SQL; bar \"8\"; browser bars", S},
        {"fontAction", "Font", "", "", "images/Font_16x16.gif", "SQL; bar \"8\"; browser bars", S},
        {"openSqlAction", "Open SQL", "", "", "images/Icon_OpenFolder_16x16.gif", "SQL; bar \"8\"; browser bars", S},
        {"saveSqlAction", "Save SQL\tCtrl+S", "Ctrl+S", "", "images/SaveAs_16x16.gif", "File, SQL; bar \"8\"; browser bars", S},
        {"newConnectionAction", "New Connection\tCtrl+N", "Ctrl+N", "Create New Connection", "images/NewWindow_16x16.gif", "File; bar \"0\"", 0},
        {"openConnectionAction", "Open Connection\tCtrl+O", "Ctrl+O", "Open Connection", "images/Icon_OpenFolder_16x16.gif", "File; bar \"0\"", 0},
        {"deleteAction", "Delete\tDel", "Del", "Delete", "", "", H},
        {"rebindAction", "Rebind", "Ctrl+R", "Rebind", "images/Bind_16x16.gif", "bar \"3\"", C},
        {"sqlAction", " SQL \tCtrl+W", "Ctrl+W", "SQL Window", "images/SQL_16x16.gif", "SQL; bar \"5\"", C},
        {"preferencesAction", "Preferences", "Ctrl+,", "Set Global Preferences", "images/Configuration_16x16.gif", "Options", 0},
        {"exportLdifAction", "Ldif\tCtrl+Alt+L", "Ctrl+Alt+L", "Ldif Export", "images/Ldif_16x16.gif", "Export; bar \"4\"", C},
        {"exportAuditInPdf", "In PDF Format", "", "", "images/audit_pdf_16x16.gif", "", C},
        {"exportAuditInExcel", "In Excel Format", "", "", "images/audit_excel_16x16.gif", "", C},
        {"exportCsvAction", "Csv\tCtrl+Alt+C", "Ctrl+Alt+C", "CSV Export", "images/Csv_16x16.gif", "Export; bar \"4\"", C},
        {"exportExcellAction", "Excel\tCtrl+Alt+E", "Ctrl+Alt+E", "Excel Export", "images/Xls_16x16.gif", "Export; bar \"4\"", C},
        {"exportPdfAction", "Pdf\tCtrl+Alt+P", "Ctrl+Alt+P", "Pdf Export", "images/Export_pdf_16x16.gif", "Export", C},
        {"updateStatementAction", "SQL Update Statements", "Ctrl+Alt+U", "SQL Export as Update Statements", "images/SQLUpdate_16x16.gif", "Export", C},
        {"insertStatementAction", "SQL Insert Statements", "Ctrl+Alt+I", "SQL Export as Insert Statements", "images/SQLInsert_16x16.gif", "Export", C},
        {"deleteStatementAction", "SQL Delete Statements", "Ctrl+Alt+X", "SQL Export as Delete Statements", "images/SQLDelete_16x16.gif", "Export", C},
        {"printAction", "Print\tCtrl+P", "Ctrl+P", "Print", "images/Print_16x16.gif", "File; bar \"6\"", C | CreatedDisabled},
        {"helpAction_1", "Online Help", "", "Help", "", "", 0},
        {"quickSearchAction", "Advanced Search\tCtrl+F", "", "Advanced Search", "", "", C},
        {"saveAsAction", "Save As...", "", "", "", "File; browser bars", S},
        {"exitAction", "Exit", "Ctrl+Q", "", "", "File", 0},
        {"sqlHistoryAction", "SQL History\tCtrl+H", "Ctrl+H", "", "", "SQL; browser bars", S},
        {"undoTypingAction", "Undo Typing\tCtrl+Z", "Ctrl+Z", "", "images/Undo_16x16.gif", "SQL; browser bars", S},
        {"redoTypingAction", "Redo Typing\tCtrl+Y", "Ctrl+Y", "", "images/Redo_16x16.gif", "SQL; browser bars", S},
        {"findreplaceAction", "Find/Replace\tCtrl+R", "Ctrl+R", "", "", "SQL; browser bars", S},
        {"selectAllAction", "Select All\tCtrl+A", "Ctrl+A", "", "", "", 0},
        {"forwardAction_1", "Forward\tAlt+Right Arrow", "Alt+Right", "", "images/Forward_16x16.gif", "Navigate", C},
        {"backAction", "Back\tAlt+Left Arrow", "Alt+Left", "", "images/Back_16x16.gif", "Navigate", C},
        {"searchAction_1", "Search\tCtrl+F", "Ctrl+F", "", "images/Search_16x16.gif", "Search", C},
        {"newUserAction", "New User\tCtrl+Shift+U", "Ctrl+Shift+U", "", "images/User_16x16.gif", "\"New Entry\"", N},
        {"newGroupAction", "New Group\tCtrl+Shift+G", "Ctrl+Shift+G", "", "images/Group_16x16.gif", "\"New Entry\"", N},
        {"newEntryWizardAction", "New Entry Wizard", "", "", "images/New_Entry_Wizard_16x16.gif", "File", N},
        {"newEntryFromAction", "New Entry from scratch", "", "", "", "\"New Entry\"", N},
        {"cutAction", "Cut", "", "", "images/Cut_16x16.gif", "browser bars", E},
        {"copyAction", "Copy", "Ctrl+Shift+C", "", "images/Copy_16x16.gif", "Edit; browser bars", E},
        {"pasteAction", "Paste", "Ctrl+Shift+P", "", "images/Paste_16x16.gif", "browser bars", E},
        {"copyDnAction", "Copy DN", "", "", "", "browser bars", EN},
        {"copyEntryAsLdifAction", "Copy Entry as Ldif", "", "", "", "browser bars", EN},
        {"upTreeOperationAction", "Up", "", "", "", "browser bars", E},
        {"renameTreeOperationAction", "Rename", "", "", "", "browser bars", E},
        {"closeAllSearchTabs", "Close All Search Tabs", "", "", "", "File", C},
        {"closeCurrentTab", "Close Selected Bottom Tab", "", "", "", "File", C},
        {"deleteTreeOperationAction", "Delete", "", "", "images/Delete_16x16.gif", "browser bars", E},
        {"changeGroupMemberShipOperationAction", "View/Edit Group Membership", "", "", "images/allgroupsentrymemberof.gif", "browser bars", E},
        {"editGroupOperationAction", "View/Edit Members", "", "", "images/Groupmanagement_24x32.gif", "browser bars", E},
        {"showNestedMemberOfOperationAction", StaticVersion::showNestedMemberOfList, "", "", "images/groupnested.gif", "browser bars", E},
        {"showNestedMemberListOperationAction", StaticVersion::showNestedMemberList, "", "", "images/AllMembers_Nested.gif", "browser bars", E},
        {"passwordTreeOperationAction", "Edit Password..", "", "", "", "browser bars", E},
        {"viewPropertiesTreeOperationAction", "Prop&erties", "", "", "", "browser bars", E},
        {"welcomeAction", "Welcome", "", "", "images/Welcome_16x16.gif", "Help", 0},
        {"aboutLdapExplorerAction", about, "", "", "", "Help", 0},
        {"ldifImportAction", "Ldif\tCtrl+Alt+I", "Ctrl+Alt+I", "", "images/LdifImport_16x16.gif", "Import", C},
        {"sqlImportAction", "SQL", "Ctrl+Alt+S", "", "images/SqlImport_16x16.gif", "Import", C},
        {"pagesetAction", "Page Setup", "", "", "", "File", C},
        {"pdfPagesetAction", "PDF Page Setup", "", "", "", "File", C},
        {"printPreviewAction", "Print Preview\tCtrl+Shift+P", "Ctrl+Shift+P", "", "", "File", C},
        {"refreshAction", "Refresh", "F5", "", "images/Referesh_16x16.gif", "Navigate; browser bars", 0},
        {"connectionShowNoShowAction", "Connection", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"navigationlShowNoShowAction", "Navigation", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"sqlShowNoShowAction", "SQL", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"bindShowNoShowAction", "Bind", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"exportShowNoShowAction", "Export", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"searchShowNoShowAction", "Search", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"maxResultsShowNoShowAction", "Max Results", "", "", "", "Options ▸ \"ToolBars\"", T},
        {"newLdapPersonAction", "New LDAP Person", "", "", "images/User_16x16.gif", "\"New Entry\"", N},
        {"newOrganizationalPersonAction", "New Organizational Person", "", "", "images/User_16x16.gif", "\"New Entry\"", N},
        {"newAddressBookAction", "New Address Book Entry", "", "", "images/User_16x16.gif", "\"New Entry\"", N},
        {"newOrganizationAction", "New Organization", "", "", "", "\"New Entry\"", N},
        {"newOrganizationalUnitAction", "New Organizational Unit", "", "", "", "\"New Entry\"", N},
        {"newUniqueGroupAction", "New Unique Group", "", "", "images/Group_16x16.gif", "\"New Entry\"", N},
        {"newAdContainerAction", "New Container", "", "", "images/Icon_ClosedFolder_16x16.gif", "\"New Entry\"", N},
        {"newAdComputerAction", "New Computer", "", "", "images/Computer_16x16.gif", "\"New Entry\"", N},
        {"helpAction_2", "&Help\tF1", "F1", "", "images/Help_16x16.gif", "Help; bar \"6\"", 0},
        {"checkForUpdatesAction", "Check for Updates..", "", "", "", "Help", 0},
        {"reconnectAction", "Reconnect", "", "Reconnect", "", "File", C},
        {"closeCurrentConnectionAction", "Close Current Connection", "", "Close Current Connection", "", "File", C},
        {"closeAllConnectionAction", "Close All Connections", "", "Close All Connections", "", "File", C},
        {"serverMonitorAction", "Server Monitor", "", "", "", "Monitor", C},
        {"action_1", "Test Action", "", "", "", "", 0},
        {"textSearchAction", "Text Search", "", "", "", "Search", C},
        {"customizeAction", "Customize", "", "", "", "", H},
    };
}

} // namespace

const QList<ActionEntry> &ActionCatalogue::actions()
{
    // A function-local static is initialised once, at the first call, even when several threads
    // arrive together. It also delays reading the StaticVersion texts until the catalogue is
    // needed.
    static const QList<ActionEntry> all = buildActions();
    return all;
}

// Returns nullptr for a name with no row, so test the result. The row belongs to the catalogue and
// must not be deleted.
const ActionEntry *ActionCatalogue::find(const QString &name)
{
    // Maps a name to a row number, not to a copy of the row, so the answer is the same object that
    // actions() lists. With a duplicate name, insert() would replace the earlier number and the
    // last row would win.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < actions().size(); ++i)
            h.insert(actions().at(i).name, i);
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.cend() ? nullptr : &actions().at(*it);
}

// Items are action names in menu order, except for two marks: "-" is a separator, and a leading
// ">" names a submenu. The actions for New Entry are in newEntryMenu(), those for ToolBars in
// toolBarSwitches(). A new kind of mark must also be skipped in actionsInMenus().
const QList<MenuEntry> &ActionCatalogue::menuBar()
{
    // An empty list, as for Predefined Searches and Reports, keeps the menu's place in the bar
    // without fixed commands. A command may stand in two menus, as saveSqlAction does in File and
    // SQL.
    static const QList<MenuEntry> menus{
        {"File",
         {"newConnectionAction", "openConnectionAction", "-", ">New Entry", "newEntryWizardAction", "-",
          "saveSqlAction", "saveAsAction", "-", "pagesetAction", "printPreviewAction", "printAction", "-",
          "pdfPagesetAction", "-", "reconnectAction", "-", "closeCurrentTab", "closeAllSearchTabs", "-",
          "closeCurrentConnectionAction", "closeAllConnectionAction", "-", "exitAction"}},
        {"Edit", {"copyAction"}},
        {"Navigate", {"backAction", "forwardAction_1", "-", "refreshAction"}},
        {"SQL",
         {"sqlAction", "runSqlAction", "-", "fontAction", "openSqlAction", "saveSqlAction", "-", "undoTypingAction",
          "redoTypingAction", "-", "findreplaceAction", "-", "sqlHistoryAction"}},
        {"Search", {"searchAction_1", "textSearchAction"}},
        {"Export",
         {"exportLdifAction", "exportCsvAction", "exportExcellAction", "exportPdfAction", "-", "updateStatementAction",
          "insertStatementAction", "deleteStatementAction"}},
        {"Import", {"ldifImportAction", "sqlImportAction"}},
        {"Security",
         {"manageServerCertificatesAction", "manageClientCertificatesAction", "-", "managekeystoresAction"}},
        {"Options",
         {"preferencesAction", ">ToolBars"}},
        {"Predefined Searches", {}},
        {"Monitor", {"serverMonitorAction"}},
        {"Reports", {}},
        {"Help", {"helpAction_2", "-", "welcomeAction", "-", "checkForUpdatesAction", "aboutLdapExplorerAction"}},
    };
    return menus;
}

// Builds a new list at each call, unlike the static tables. Both variants open with user, group
// and entry from scratch; what follows depends on the directory type.
QStringList ActionCatalogue::newEntryMenu(bool activeDirectory)
{
    if (activeDirectory)
        return {"newUserAction", "newGroupAction", "-", "newEntryFromAction", "-", "newAdContainerAction",
                "newAdComputerAction"};
    return {"newUserAction", "newGroupAction", "-", "newEntryFromAction", "-", "newLdapPersonAction",
            "newOrganizationalPersonAction", "newAddressBookAction", "-", "newOrganizationAction",
            "newOrganizationalUnitAction", "-", "newUniqueGroupAction"};
}

// The first string must match a catalogue name letter for letter, odd spelling included: changing
// navigationlShowNoShowAction here alone would make find() miss it. The second repeats that
// action's caption.
const QList<ToolBarSwitch> &ActionCatalogue::toolBarSwitches()
{
    static const QList<ToolBarSwitch> switches{
        {"connectionShowNoShowAction", "Connection", "showConnectionToolBar"},
        {"navigationlShowNoShowAction", "Navigation", "showNavigationToolBar"},
        {"sqlShowNoShowAction", "SQL", "showSQLToolBar"},
        {"bindShowNoShowAction", "Bind", "showBindToolBar"},
        {"exportShowNoShowAction", "Export", "showExportToolBar"},
        {"searchShowNoShowAction", "Search", "showSearchToolBar"},
        {"maxResultsShowNoShowAction", "Max Results", "showMaxResultsToolBar"},
    };
    return switches;
}

// A list of pairs keeps the bars in the order written, which is not numeric: 5 comes before 3, and
// 6 after 11. A map sorted by key would lose it. The ids are the ones the catalogue rows quote, as
// in bar "8" for runSqlAction.
const QList<QPair<QString, QStringList>> &ActionCatalogue::coolBar()
{
    static const QList<QPair<QString, QStringList>> bars{
        {"0", {"newConnectionAction", "openConnectionAction"}},
        {"2", {"backwardAction", "forwardAction"}},
        {"5", {"sqlAction"}},
        {"3", {"rebindAction"}},
        {"4", {"exportLdifAction", "exportCsvAction", "exportExcellAction"}},
        {"7", {}},
        {"10", {}},
        {"11", {}},
        {"6", {"printAction", "helpAction_2"}},
        {"8", {"runSqlAction", "fontAction", "openSqlAction", "saveSqlAction"}},
    };
    return bars;
}

// Lists each name once, in the order met: menu bar, both new-entry lists, tool-bar switches. A
// command placed on a bar alone, such as rebindAction, is absent, and boundAccelerator() relies on
// that.
QStringList ActionCatalogue::actionsInMenus()
{
    static const QStringList names = [] {
        QStringList out;
        // Skips marks and names already taken, so saveSqlAction, met in File and again in SQL,
        // appears once.
        const auto take = [&out](const QStringList &items) {
            for (const QString &item : items)
                if (item != QLatin1String("-") && !item.startsWith(QLatin1Char('>')) && !out.contains(item))
                    out << item;
        };
        for (const MenuEntry &menu : menuBar())
            take(menu.items);
        // Both variants go in, so the result doesn't depend on the connected server and can be
        // kept in a static.
        take(newEntryMenu(true));
        take(newEntryMenu(false));
        // menuBar() holds the ToolBars submenu as a mark only, so its actions are added here.
        for (const ToolBarSwitch &s : toolBarSwitches())
            take({s.name});
        return out;
    }();
    return names;
}

// An action gets its shortcut only if it has a row, the row holds an accelerator and a menu offers
// it; otherwise the result is empty. The menu test settles clashes: rebindAction and
// findreplaceAction both hold Ctrl+R, but only the latter is in a menu. Likewise Ctrl+Shift+P goes
// to printPreviewAction, not to pasteAction.
QString ActionCatalogue::boundAccelerator(const QString &name)
{
    const ActionEntry *entry = find(name);
    if (!entry || entry->accelerator.isEmpty() || !actionsInMenus().contains(name))
        return QString();
    if (name == QLatin1String("insertStatementAction"))
        return QString();
    return entry->accelerator;
}

// Reduces a caption to its plain words: " SQL \tCtrl+W" becomes "SQL", "&Help\tF1" becomes "Help"
// and "Prop&erties" becomes "Properties".
QString ActionCatalogue::commandName(const QString &caption)
{
    // Cutting comes before trimming, because a blank in front of the tab is at the end only once
    // the shortcut is gone. A caption without a tab is kept whole by section().
    QString text = caption.section(QLatin1Char('\t'), 0, 0).trimmed();
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace ombrel::shell
