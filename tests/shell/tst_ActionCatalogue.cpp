// test-labels: gui
// The main window's actions as the user meets them: every action's caption, bound key,
// catalogue key, tool tip and image; the menu bar item by item; the keys that two actions
// share; and the registered commands that replace the window's own.
#include "SettingsHome.h"

#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/CommandUnavailable.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

using namespace ombrel;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

// What one action is expected to look like; catalogue_data turns each row into one run of
// catalogue(). A field with nothing to expect holds "" and not a null pointer, since the menus
// field is dereferenced to see whether it is empty.
struct Row
{
    // Serves both as the key for window->action() and as the QtTest data tag, so it must match the
    // action's name exactly and be unique in the table.
    const char *name;
    // Compared letter for letter with QAction::text(), including leading blanks, "&" and the key
    // text after a tab. That key text is only part of the caption: deleteAction shows "Del" and
    // yet binds no key.
    const char *caption;
    // Checked against the action's "catalogueAccelerator" property. It may name a key that is not
    // bound, as with rebindAction, which has "Ctrl+R" here and "" in the next field.
    const char *accelerator; // as the catalogue gives it
    // In Qt's portable key notation; "" expects an action with no shortcut at all.
    const char *bound;       // the key the window really binds
    // An empty value skips the check and does not demand an empty tip, because QAction::toolTip()
    // falls back to a text made from the caption.
    const char *toolTip;     // "" where none is set
    // Resource path without the leading ":/". Here "" is a real expectation: the action must have
    // no icon.
    const char *image;
    // Titles stand in menu bar order, because menusOf collects them that way: "File|SQL", not
    // "SQL|File". An empty value expects the action to be in none of the menus.
    const char *menus;       // the top-level menus that show it, "|"-separated
};

// Transcribed from the catalogue of the main window's actions, in creation order.
const Row rows[] = {
    {"fileAction", "  File", "", "", "", "", ""},
    {"definePreQuerySearchBase", "Customize Search Base..", "", "", "", "", ""},
    {"defineReportSearchBase", "Customize Search Base..", "", "", "", "", ""},
    {"editAction", "Edit", "", "", "", "", ""},
    {"navigationAction", "Navigation", "", "", "", "", ""},
    {"serverAction", "Server", "", "", "", "", ""},
    {"ldapAction", "Ldap", "", "", "", "", ""},
    {"searchAction", "Search", "", "", "Quick Search", "", ""},
    {"runsqlAction", "RunSQL", "", "", "Run SQL Statement", "", ""},
    {"exportAction", "Export", "", "", "", "", ""},
    {"optionsAction", "Options", "", "", "", "", ""},
    {"manageServerCertificatesAction", "Manage Server Certificates", "", "", "", "", "Security"},
    {"helpAction", "Help", "", "", "", "", ""},
    {"manageClientCertificatesAction", "Manage Client Certificates", "", "", "", "", "Security"},
    {"managekeystoresAction", "Manage Keystores And Certificates", "", "", "", "", "Security"},
    {"runSqlAction", "Run\tF3", "F3", "F3", "", "images/Run16x16.gif", "SQL"},
    {"fontAction", "Font", "", "", "", "images/Font_16x16.gif", "SQL"},
    {"openSqlAction", "Open SQL", "", "", "", "images/Icon_OpenFolder_16x16.gif", "SQL"},
    {"saveSqlAction", "Save SQL\tCtrl+S", "Ctrl+S", "Ctrl+S", "", "images/SaveAs_16x16.gif", "File|SQL"},
    {"newConnectionAction", "New Connection\tCtrl+N", "Ctrl+N", "Ctrl+N", "Create New Connection", "images/NewWindow_16x16.gif", "File"},
    {"openConnectionAction", "Open Connection\tCtrl+O", "Ctrl+O", "Ctrl+O", "Open Connection", "images/Icon_OpenFolder_16x16.gif", "File"},
    {"deleteAction", "Delete\tDel", "Del", "", "Delete", "", ""},
    {"rebindAction", "Rebind", "Ctrl+R", "", "Rebind", "images/Bind_16x16.gif", ""},
    {"sqlAction", " SQL \tCtrl+W", "Ctrl+W", "Ctrl+W", "SQL Window", "images/SQL_16x16.gif", "SQL"},
    {"preferencesAction", "Preferences", "Ctrl+,", "Ctrl+,", "Set Global Preferences", "images/Configuration_16x16.gif", "Options"},
    {"exportLdifAction", "Ldif\tCtrl+Alt+L", "Ctrl+Alt+L", "Ctrl+Alt+L", "Ldif Export", "images/Ldif_16x16.gif", "Export"},
    {"exportAuditInPdf", "In PDF Format", "", "", "", "images/audit_pdf_16x16.gif", ""},
    {"exportAuditInExcel", "In Excel Format", "", "", "", "images/audit_excel_16x16.gif", ""},
    {"exportCsvAction", "Csv\tCtrl+Alt+C", "Ctrl+Alt+C", "Ctrl+Alt+C", "CSV Export", "images/Csv_16x16.gif", "Export"},
    {"exportExcellAction", "Excel\tCtrl+Alt+E", "Ctrl+Alt+E", "Ctrl+Alt+E", "Excel Export", "images/Xls_16x16.gif", "Export"},
    {"exportPdfAction", "Pdf\tCtrl+Alt+P", "Ctrl+Alt+P", "Ctrl+Alt+P", "Pdf Export", "images/Export_pdf_16x16.gif", "Export"},
    {"updateStatementAction", "SQL Update Statements", "Ctrl+Alt+U", "Ctrl+Alt+U", "SQL Export as Update Statements", "images/SQLUpdate_16x16.gif", "Export"},
    {"insertStatementAction", "SQL Insert Statements", "Ctrl+Alt+I", "", "SQL Export as Insert Statements", "images/SQLInsert_16x16.gif", "Export"},
    {"deleteStatementAction", "SQL Delete Statements", "Ctrl+Alt+X", "Ctrl+Alt+X", "SQL Export as Delete Statements", "images/SQLDelete_16x16.gif", "Export"},
    {"printAction", "Print\tCtrl+P", "Ctrl+P", "Ctrl+P", "Print", "images/Print_16x16.gif", "File"},
    {"helpAction_1", "Online Help", "", "", "Help", "", ""},
    {"quickSearchAction", "Advanced Search\tCtrl+F", "", "", "Advanced Search", "", ""},
    {"saveAsAction", "Save As...", "", "", "", "", "File"},
    {"exitAction", "Exit", "Ctrl+Q", "Ctrl+Q", "", "", "File"},
    {"sqlHistoryAction", "SQL History\tCtrl+H", "Ctrl+H", "Ctrl+H", "", "", "SQL"},
    {"undoTypingAction", "Undo Typing\tCtrl+Z", "Ctrl+Z", "Ctrl+Z", "", "images/Undo_16x16.gif", "SQL"},
    {"redoTypingAction", "Redo Typing\tCtrl+Y", "Ctrl+Y", "Ctrl+Y", "", "images/Redo_16x16.gif", "SQL"},
    {"findreplaceAction", "Find/Replace\tCtrl+R", "Ctrl+R", "Ctrl+R", "", "", "SQL"},
    {"selectAllAction", "Select All\tCtrl+A", "Ctrl+A", "", "", "", ""},
    {"forwardAction_1", "Forward\tAlt+Right Arrow", "Alt+Right", "Alt+Right", "", "images/Forward_16x16.gif", "Navigate"},
    {"backAction", "Back\tAlt+Left Arrow", "Alt+Left", "Alt+Left", "", "images/Back_16x16.gif", "Navigate"},
    {"searchAction_1", "Search\tCtrl+F", "Ctrl+F", "Ctrl+F", "", "images/Search_16x16.gif", "Search"},
    {"newUserAction", "New User\tCtrl+Shift+U", "Ctrl+Shift+U", "Ctrl+Shift+U", "", "images/User_16x16.gif", ""},
    {"newGroupAction", "New Group\tCtrl+Shift+G", "Ctrl+Shift+G", "Ctrl+Shift+G", "", "images/Group_16x16.gif", ""},
    {"newEntryWizardAction", "New Entry Wizard", "", "", "", "images/New_Entry_Wizard_16x16.gif", "File"},
    {"newEntryFromAction", "New Entry from scratch", "", "", "", "", ""},
    {"cutAction", "Cut", "", "", "", "images/Cut_16x16.gif", ""},
    {"copyAction", "Copy", "Ctrl+Shift+C", "Ctrl+Shift+C", "", "images/Copy_16x16.gif", "Edit"},
    {"pasteAction", "Paste", "Ctrl+Shift+P", "", "", "images/Paste_16x16.gif", ""},
    {"copyDnAction", "Copy DN", "", "", "", "", ""},
    {"copyEntryAsLdifAction", "Copy Entry as Ldif", "", "", "", "", ""},
    {"upTreeOperationAction", "Up", "", "", "", "", ""},
    {"renameTreeOperationAction", "Rename", "", "", "", "", ""},
    {"closeAllSearchTabs", "Close All Search Tabs", "", "", "", "", "File"},
    {"closeCurrentTab", "Close Selected Bottom Tab", "", "", "", "", "File"},
    {"deleteTreeOperationAction", "Delete", "", "", "", "images/Delete_16x16.gif", ""},
    {"changeGroupMemberShipOperationAction", "View/Edit Group Membership", "", "", "", "images/allgroupsentrymemberof.gif", ""},
    {"editGroupOperationAction", "View/Edit Members", "", "", "", "images/Groupmanagement_24x32.gif", ""},
    {"showNestedMemberOfOperationAction", "View Nested Member Of", "", "", "", "images/groupnested.gif", ""},
    {"showNestedMemberListOperationAction", "View Nested Members", "", "", "", "images/AllMembers_Nested.gif", ""},
    {"passwordTreeOperationAction", "Edit Password..", "", "", "", "", ""},
    {"viewPropertiesTreeOperationAction", "Prop&erties", "", "", "", "", ""},
    {"welcomeAction", "Welcome", "", "", "", "images/Welcome_16x16.gif", "Help"},
    {"aboutLdapExplorerAction", "About Ombrel Admin And Reports", "", "", "", "", "Help"},
    {"ldifImportAction", "Ldif\tCtrl+Alt+I", "Ctrl+Alt+I", "Ctrl+Alt+I", "", "images/LdifImport_16x16.gif", "Import"},
    {"sqlImportAction", "SQL", "Ctrl+Alt+S", "Ctrl+Alt+S", "", "images/SqlImport_16x16.gif", "Import"},
    {"pagesetAction", "Page Setup", "", "", "", "", "File"},
    {"pdfPagesetAction", "PDF Page Setup", "", "", "", "", "File"},
    {"printPreviewAction", "Print Preview\tCtrl+Shift+P", "Ctrl+Shift+P", "Ctrl+Shift+P", "", "", "File"},
    {"refreshAction", "Refresh", "F5", "F5", "", "images/Referesh_16x16.gif", "Navigate"},
    {"connectionShowNoShowAction", "Connection", "", "", "", "", "Options"},
    {"navigationlShowNoShowAction", "Navigation", "", "", "", "", "Options"},
    {"sqlShowNoShowAction", "SQL", "", "", "", "", "Options"},
    {"bindShowNoShowAction", "Bind", "", "", "", "", "Options"},
    {"exportShowNoShowAction", "Export", "", "", "", "", "Options"},
    {"searchShowNoShowAction", "Search", "", "", "", "", "Options"},
    {"maxResultsShowNoShowAction", "Max Results", "", "", "", "", "Options"},
    {"newLdapPersonAction", "New LDAP Person", "", "", "", "images/User_16x16.gif", ""},
    {"newOrganizationalPersonAction", "New Organizational Person", "", "", "", "images/User_16x16.gif", ""},
    {"newAddressBookAction", "New Address Book Entry", "", "", "", "images/User_16x16.gif", ""},
    {"newOrganizationAction", "New Organization", "", "", "", "", ""},
    {"newOrganizationalUnitAction", "New Organizational Unit", "", "", "", "", ""},
    {"newUniqueGroupAction", "New Unique Group", "", "", "", "images/Group_16x16.gif", ""},
    {"newAdContainerAction", "New Container", "", "", "", "images/Icon_ClosedFolder_16x16.gif", ""},
    {"newAdComputerAction", "New Computer", "", "", "", "images/Computer_16x16.gif", ""},
    {"helpAction_2", "&Help\tF1", "F1", "F1", "", "images/Help_16x16.gif", "Help"},
    {"checkForUpdatesAction", "Check for Updates..", "", "", "", "", "Help"},
    {"reconnectAction", "Reconnect", "", "", "Reconnect", "", "File"},
    {"closeCurrentConnectionAction", "Close Current Connection", "", "", "Close Current Connection", "", "File"},
    {"closeAllConnectionAction", "Close All Connections", "", "", "Close All Connections", "", "File"},
    {"serverMonitorAction", "Server Monitor", "", "", "", "", "Monitor"},
    {"action_1", "Test Action", "", "", "", "", ""},
    {"textSearchAction", "Text Search", "", "", "", "", "Search"},
    {"customizeAction", "Customize", "", "", "", "", ""},
};

// The visible texts of a menu: captions, "----" for separators, "[title]" for submenus.
QStringList menuTexts(QMenu *menu)
{
    QStringList out;
    // Goes one level deep: a submenu adds its title in brackets and none of its items. Hidden and
    // disabled actions are listed like the others, as neither state is looked at.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("----");
        else if (a->menu())
            out << QLatin1Char('[') + a->text() + QLatin1Char(']');
        else
            out << a->text();
    }
    return out;
}

// The top-level menus (and submenus below them) that hold the action, by top-level title.
QStringList menusOf(QMenuBar *bar, QAction *action)
{
    QStringList out;
    // A std::function because the lambda calls itself, which a lambda held in an auto variable
    // cannot do by name. For bindShowNoShowAction it goes from Options into the ToolBars submenu,
    // finds the action there, and Options is reported.
    const std::function<bool(QMenu *)> holds = [&](QMenu *menu) {
        for (QAction *a : menu->actions())
            if (a == action || (a->menu() && holds(a->menu())))
                return true;
        // Reached when neither this menu nor a submenu holds the action. A hit returns at once, so
        // a menu that held the action twice would still be listed once.
        return false;
    };
    // Walking the bar from left to right fixes the order of the result, which the expected lists
    // rely on.
    for (QAction *top : bar->actions())
        if (top->menu() && holds(top->menu()))
            out << top->text();
    return out;
}

} // namespace

// One main window serves all the tests, and QtTest runs them in the order they are declared, so
// state carries over. menuBar has to come before toolBarSwitches, which leaves the SQL tool bar
// switched on, and registeredCommandWins closes the connections for whatever follows. The tests
// reach actions by name through window->action(); the later ones put their own handlers in the
// command registry and take them out again.
class tst_ActionCatalogue : public QObject
{
    Q_OBJECT

    test::SettingsHome home;
    // A pointer, so that the window can be built after the settings are prepared and destroyed at
    // a chosen moment in cleanupTestCase.
    std::unique_ptr<OmbrelMainAppWindow> window;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // Keep the order: reset the settings, change the preference, then build the window. A
        // reset after the change could undo it, and menuBar expects the SQL switch to be off in
        // the finished window.
        ReadWriteFileSingleton::resetForTesting();
        // The tool-bar switches take their check marks from the settings.
        ReadWriteFileSingleton::preferences().showSQLToolBar = false;
        // Any ambiguous key would be reported while the window handles keys.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
        window->show();
        // Shortcuts reach an action only in an active window, so sharedKeys depends on this wait
        // and not just on the window being shown.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanupTestCase()
    {
        // The window goes first, while the application object it was built with is still in place;
        // after the reset it would outlive that state.
        window.reset();
        shell::OmbrelMainApp::reset();
    }

    void catalogue_data()
    {
        // QtTest ties this function to catalogue() by its name. Each column's name and type must
        // agree with a QFETCH there, and a mismatch shows up only when the test runs.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("accelerator");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("menus");
        // Values are streamed in the order the columns were added. "File|SQL" becomes a list of
        // two titles. Empty menus are handled apart because splitting an empty string gives a list
        // with one empty entry, which would never equal the empty list from menusOf.
        for (const Row &r : rows)
            QTest::newRow(r.name) << QString::fromUtf8(r.caption) << QString(r.accelerator) << QString(r.bound)
                                  << QString(r.toolTip) << QString(r.image)
                                  << (*r.menus ? QString(r.menus).split(QLatin1Char('|')) : QStringList());
    }

    void catalogue()
    {
        QFETCH(QString, caption);
        QFETCH(QString, accelerator);
        QFETCH(QString, bound);
        QFETCH(QString, toolTip);
        QFETCH(QString, image);
        QFETCH(QStringList, menus);
        // The data tag is the action's name, so no column is needed for it and a failure report
        // names the action.
        QAction *a = window->action(QString::fromLatin1(QTest::currentDataTag()));
        // Must stay ahead of the other checks: QVERIFY leaves the function on failure, so a null
        // action is not dereferenced below.
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->property("catalogueAccelerator").toString(), accelerator);
        // PortableText reads "Ctrl+Alt+L" the same way whatever the language of the desktop. An
        // empty string gives an empty sequence, which equals the shortcut of an action that has
        // none.
        QCOMPARE(a->shortcut(), QKeySequence(bound, QKeySequence::PortableText));
        if (!toolTip.isEmpty())
            QCOMPARE(a->toolTip(), toolTip);
        // Works in both directions: an icon where the table names no image fails just like a
        // missing one.
        QCOMPARE(a->icon().isNull(), image.isEmpty());
        // The icon check tells only that there is some icon. Loading the file from the resources
        // shows that the named image exists and can be decoded; whether the icon uses that very
        // image is not compared.
        if (!image.isEmpty())
            QVERIFY2(!QImage(QStringLiteral(":/") + image).isNull(), qPrintable(image));
        // The whole list must match, so an action that turns up in an additional menu fails here
        // as well.
        QCOMPARE(menusOf(window->menuBar(), a), menus);
    }

    void menuBar()
    {
        QStringList titles;
        for (QAction *top : window->menuBar()->actions())
            titles << top->text();
        // Compares the complete bar, so a new, missing or moved menu needs a change here. The
        // menus field of the table uses the same titles.
        QCOMPARE(titles, (QStringList{"File", "Edit", "Navigate", "SQL", "Search", "Export", "Import", "Security",
                                      "Options", "Predefined Searches", "Monitor", "Reports", "Help"}));
        QVERIFY(!titles.contains("Audit Exports"));
        // The mark that menuTexts writes for a separator; the two must stay the same.
        const QString S = QStringLiteral("----");
        // Captions are compared as stored, with the tab and key text. "[New Entry]" is the
        // bracketed form of a submenu, whose items are not listed here.
        QCOMPARE(menuTexts(window->menu("File")),
                 (QStringList{"New Connection\tCtrl+N", "Open Connection\tCtrl+O", S, "[New Entry]", "New Entry Wizard",
                              S, "Save SQL\tCtrl+S", "Save As...", S, "Page Setup", "Print Preview\tCtrl+Shift+P",
                              "Print\tCtrl+P", S, "PDF Page Setup", S, "Reconnect", S, "Close Selected Bottom Tab",
                              "Close All Search Tabs", S, "Close Current Connection", "Close All Connections", S,
                              "Exit"}));
        QCOMPARE(menuTexts(window->menu("Navigate")),
                 (QStringList{"Back\tAlt+Left Arrow", "Forward\tAlt+Right Arrow", S, "Refresh"}));
        QCOMPARE(menuTexts(window->menu("SQL")),
                 (QStringList{" SQL \tCtrl+W", "Run\tF3", S, "Font", "Open SQL", "Save SQL\tCtrl+S", S,
                              "Undo Typing\tCtrl+Z", "Redo Typing\tCtrl+Y", S, "Find/Replace\tCtrl+R", S,
                              "SQL History\tCtrl+H"}));
        QCOMPARE(menuTexts(window->menu("Search")), (QStringList{"Search\tCtrl+F", "Text Search"}));
        QCOMPARE(menuTexts(window->menu("Export")),
                 (QStringList{"Ldif\tCtrl+Alt+L", "Csv\tCtrl+Alt+C", "Excel\tCtrl+Alt+E", "Pdf\tCtrl+Alt+P", S,
                              "SQL Update Statements", "SQL Insert Statements", "SQL Delete Statements"}));
        QCOMPARE(menuTexts(window->menu("Import")), (QStringList{"Ldif\tCtrl+Alt+I", "SQL"}));
        QCOMPARE(menuTexts(window->menu("Security")),
                 (QStringList{"Manage Server Certificates", "Manage Client Certificates", S,
                              "Manage Keystores And Certificates"}));
        QCOMPARE(menuTexts(window->menu("Options")), (QStringList{"Preferences", "[ToolBars]"}));
        QCOMPARE(menuTexts(window->menu("Monitor")), QStringList{"Server Monitor"});
        QCOMPARE(menuTexts(window->menu("Help")),
                 (QStringList{"&Help\tF1", S, "Welcome", S, "Check for Updates..", "About Ombrel Admin And Reports"}));
        // The New Entry submenu waits for a connection tab.
        QVERIFY(window->newEntryMenu()->actions().isEmpty());

        // The seven switches, checked as the settings say.
        QMenu *bars = window->menu("Options")->actions().at(1)->menu();
        // The ToolBars submenu is taken by position, the second item of Options. The comparison of
        // that menu above leaves the function on failure, so the index is used only when the
        // layout is as expected.
        QStringList captions;
        QList<bool> checks;
        for (QAction *a : bars->actions()) {
            QVERIFY(a->isCheckable());
            captions << a->text();
            checks << a->isChecked();
        }
        QCOMPARE(captions, (QStringList{"Connection", "Navigation", "SQL", "Bind", "Export", "Search", "Max Results"}));
        // Pairs with the captions by position. The third, SQL, is off because initTestCase cleared
        // showSQLToolBar before the window was built; the other six rest on the initial settings.
        QCOMPARE(checks, (QList<bool>{true, true, false, true, true, true, true}));
    }

    // Unchecking a switch stores it and takes its bar away; checking brings it back in its
    // place.
    void toolBarSwitches()
    {
        // A reference, not a copy: the checks below must see what the triggered actions write into
        // the settings.
        auto &p = ReadWriteFileSingleton::preferences();
        QCOMPARE(window->coolBarIds(), (QStringList{"0", "2", "3", "4", "6"}));
        // Triggering a checkable action flips its check mark, so this first trigger switches the
        // bar off and the later one switches it on again.
        window->action("bindShowNoShowAction")->trigger();
        QVERIFY(!p.showBindToolBar);
        QCOMPARE(window->coolBarIds(), (QStringList{"0", "2", "4", "6"}));
        window->action("sqlShowNoShowAction")->trigger();
        window->action("bindShowNoShowAction")->trigger();
        QVERIFY(p.showSQLToolBar && p.showBindToolBar);
        // The list follows the bars' places, not their numbers. Bar 3 left when Bind was switched
        // off; switching SQL on adds 5 after 2, and Bind's bar 3 returns between 5 and 4, although
        // SQL was switched on while it was away.
        QCOMPARE(window->coolBarIds(), (QStringList{"0", "2", "5", "3", "4", "6"}));
        QVERIFY(window->coolBar("3")->isVisible());
        // Bar 8 can be fetched by its id although coolBarIds() does not list it. The bar above can
        // count as visible only because initTestCase has shown the window.
        QVERIFY(!window->coolBar("8")->isVisible());
    }

    // Keys two actions share reach one of them, each key works, and Qt reports no ambiguity.
    void sharedKeys_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("notReached");
        // In these rows the second action is the one whose key is left unbound in the table:
        // rebindAction, pasteAction and insertStatementAction have an accelerator and an empty
        // bound key, while quickSearchAction shows Ctrl+F only in its caption.
        QTest::newRow("Ctrl+R") << QKeySequence("Ctrl+R") << "findreplaceAction" << "rebindAction";
        QTest::newRow("Ctrl+Shift+P") << QKeySequence("Ctrl+Shift+P") << "printPreviewAction" << "pasteAction";
        QTest::newRow("Ctrl+F") << QKeySequence("Ctrl+F") << "searchAction_1" << "quickSearchAction";
        QTest::newRow("Ctrl+Alt+I") << QKeySequence("Ctrl+Alt+I") << "ldifImportAction" << "insertStatementAction";
    }

    void sharedKeys()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, reached);
        QFETCH(QString, notReached);
        QStringList ran;
        for (const QString &name : {reached, notReached}) {
            // Qt ignores the shortcut of a disabled action. Enabling both makes sure that the
            // second one stays silent because it is not bound, and that the first can run at all.
            window->action(name)->setEnabled(true);
            // The handler replaces the action's real work and only records its name. It copies
            // name, which ends with the loop step, but refers to ran, so it must be removed before
            // this function returns.
            shell::ui::registerCommand(name, [&ran, name](OmbrelMainAppWindow &) { ran << name; });
        }
        QTest::keySequence(window.get(), key);
        // Done before the comparison, since a failing QCOMPARE returns at once and would leave
        // handlers behind that refer to a list that no longer exists.
        for (const QString &name : {reached, notReached})
            shell::ui::unregisterCommand(name);
        // Exactly one entry: the test fails if no action ran, if both ran, or if the right one ran
        // twice.
        QCOMPARE(ran, QStringList{reached});
    }

    // A registered command replaces the window's own behaviour, and the built-in comes back
    // when it is removed; a menu header does nothing either way.
    void registeredCommandWins()
    {
        int ran = 0;
        shell::ui::registerCommand("welcomeAction", [&ran](OmbrelMainAppWindow &) { ++ran; });
        // Brings the tab count to a known zero, so that the counts below can show whether the
        // built-in behaviour ran.
        window->closeAllConnections();
        QCOMPARE(window->tabFolder()->count(), 0);
        window->action("welcomeAction")->trigger();
        QCOMPARE(ran, 1);
        // Still no tab: the registered handler ran instead of the built-in one, not in addition to
        // it.
        QCOMPARE(window->tabFolder()->count(), 0);
        shell::ui::unregisterCommand("welcomeAction");
        window->action("welcomeAction")->trigger();
        // With the handler gone the same trigger opens one tab, so unregistering is enough to
        // bring the built-in back.
        QCOMPARE(window->tabFolder()->count(), 1);
        // A modal message box would hold trigger() here and the test would not get to its end.
        window->action("editAction")->trigger(); // no message box, nothing happens
    }

    // A command whose handler the program did not install is a set-up fault: told as an
    // error naming the command, and logged.
    void commandWithoutHandlerMessage()
    {
        QString text;
        // Armed before the call because the message box blocks until it is closed. The zero timer
        // fires once the box runs its event loop, finds it among the top-level windows and accepts
        // it, which lets the call return.
        QTimer::singleShot(0, [&text] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    // The text is copied before the box is closed, as the box may be gone by the
                    // time the comparison runs.
                    text = box->text();
                    box->accept();
                }
        });
        // Has to precede the call that logs. QtTest then swallows the warning, and fails the test
        // if exactly this text does not arrive, so the line also checks the logging.
        QTest::ignoreMessage(QtWarningMsg, "command without a handler: Sample Command");
        shell::ui::showCommandUnavailable(window.get(), QStringLiteral("Sample Command"));
        // If no box had been found, text would still be empty and this comparison would fail.
        QCOMPARE(text, "\"Sample Command\" could not be started: its window was not set up when the program "
                       "started. Please report this fault.");
    }
};

// Creates a QApplication, which the widgets need; the GUI-less variant of this macro would not do
// here.
QTEST_MAIN(tst_ActionCatalogue)
#include "tst_ActionCatalogue.moc"
