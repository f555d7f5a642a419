// test-labels: gui ldap
// The main window's commands against a real slapd: enabling as connection tabs open and
// close, the cool bar, the Max Results box, the quick search handed to the result tab, the
// Edit menu, the catalogue menus, the history drop-downs, printing of the tab in front, the
// About window and the update check.
#include "DialogDriver.h"
#include "UrlRecorder.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "messagebox/ui/ApplicationExitDialog.h"
#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/ui/About.h"
#include "shell/ui/BrowserTabFrame.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "shell/ui/CatalogueMenus.h"
#include "shell/ui/CheckForUpgrades.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace ombrel;
using shell::OmbrelMainApp;
using shell::ui::FrontView;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

using test::UrlRecorder;

namespace {

QStringList texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("----") : a->menu() ? "[" + a->text() + "]" : a->text());
    return out;
}

QStringList enabledTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text() + (a->isEnabled() ? "" : " (off)");
    return out;
}

// Accepts the next message box and keeps its text.
void acceptNextMessage(QString *text)
{
    test::whenShown<QMessageBox>([text](QMessageBox *box) {
        *text = box->text();
        box->accept();
    });
}

} // namespace

class tst_MainWindowCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    UrlRecorder recorder;
    OmbrelMainAppWindow *window = nullptr;

    std::shared_ptr<browser::OmbrelBrowser> openTab(const QString &name)
    {
        auto definition = std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
            .connectionName = name,
            .hostName = slapd.host(),
            .baseDn = slapd.baseDn(),
            .port = QString::number(slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .entryCountLimit = QStringLiteral("500"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)")});
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        auto browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        browser->loadSchema();
        window->openBrowserTab(browser);
        return browser;
    }

    bool on(const char *name) const { return window->action(QString::fromLatin1(name))->isEnabled(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "openUrl");
        window = &bed.mainWindow();
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        bed.finish();
    }

    // No tab: the connection commands are off, the program's own on; the first tab turns
    // them on (entry commands wait for a selection), closing the last one turns them off.
    void enablingFollowsTheTabs()
    {
        const QStringList off{"printAction", "printPreviewAction", "pagesetAction", "exportLdifAction",
                              "exportCsvAction", "exportExcellAction", "exportPdfAction", "updateStatementAction",
                              "insertStatementAction", "deleteStatementAction", "ldifImportAction", "sqlImportAction",
                              "rebindAction", "reconnectAction", "closeCurrentConnectionAction",
                              "closeAllConnectionAction", "closeCurrentTab", "searchAction_1",
                              "newEntryWizardAction", "serverMonitorAction", "refreshAction", "runSqlAction"};
        const QStringList stay{"newConnectionAction", "openConnectionAction", "preferencesAction",
                               "manageServerCertificatesAction", "manageClientCertificatesAction",
                               "managekeystoresAction", "helpAction_2", "welcomeAction", "aboutLdapExplorerAction",
                               "checkForUpdatesAction", "exitAction", "connectionShowNoShowAction"};
        const auto check = [&](bool open) {
            for (const QString &name : off)
                QVERIFY2(window->action(name)->isEnabled() == (open && name != "refreshAction" && name != "runSqlAction"),
                         qPrintable(name));
            for (const QString &name : stay)
                QVERIFY2(window->action(name)->isEnabled(), qPrintable(name));
        };
        check(false);
        QCOMPARE(window->coolBarIds(), (QStringList{"0", "2", "5", "3", "4", "6"}));

        const auto browser = openTab("Directory One");
        check(true);
        for (const char *entry : {"copyAction", "cutAction", "pasteAction", "deleteTreeOperationAction",
                                  "passwordTreeOperationAction", "viewPropertiesTreeOperationAction"})
            QVERIFY2(!on(entry), entry);
        // Not Active Directory: the server monitor and the wizard on, the audit exports off.
        QVERIFY(on("serverMonitorAction") && on("newEntryWizardAction"));
        QVERIFY(!on("exportAuditInPdf") && !on("exportAuditInExcel"));
        QCOMPARE(texts(window->newEntryMenu()),
                 (QStringList{"New User\tCtrl+Shift+U", "New Group\tCtrl+Shift+G", "----", "New Entry from scratch",
                              "----", "New LDAP Person", "New Organizational Person", "New Address Book Entry", "----",
                              "New Organization", "New Organizational Unit", "----", "New Unique Group"}));
        QCOMPARE(window->coolBarIds(), (QStringList{"0", "2", "5", "3", "4", "7", "10", "6"}));
        QVERIFY(window->coolBar("7")->isVisible() && window->coolBar("10")->isVisible());
        if (const QByteArray out = qgetenv("OMBREL_TEST_PICTURES"); !out.isEmpty()) {
            window->resize(1500, 400);
            QTest::qWait(50);
            window->grab().save(QString::fromLocal8Bit(out) + "/main-window-commands.png");
        }
        QVERIFY(!window->coolBar("11")->isVisible() && !window->coolBar("8")->isVisible());
        QStringList items;
        for (int i = 0; i < window->lookForCombo()->count(); ++i)
            items << window->lookForCombo()->itemText(i);
        QCOMPARE(items, OmbrelMainApp::quickSearch);

        // Refresh: "true" never turns a disabled Refresh on; the menu-item switch does. The
        // SQL pane in front takes the entry commands away, and the SQL commands follow it.
        window->enableRefreshAction(true);
        QVERIFY(!on("refreshAction"));
        window->enableRefreshMenuItem(true);
        QVERIFY(on("refreshAction"));
        window->forceEnableSQLMenu(true);
        window->enableEditMenu(true);
        window->enableSQLMenu(true);
        QVERIFY(on("runSqlAction") && on("findreplaceAction") && !on("copyAction") && !on("renameTreeOperationAction"));
        window->enableSQLMenu(false);
        QVERIFY(!on("runSqlAction") && !on("saveAsAction") && on("refreshAction"));
        window->showSqlToolBar(true);
        QCOMPARE(window->coolBarIds().last(), "8");
        window->showSqlToolBar(false);

        window->closeAllConnections();
        check(false);
        QCOMPARE(window->coolBarIds(), (QStringList{"0", "2", "5", "3", "4", "6"}));
        QVERIFY(!window->coolBar("7")->isVisible());
    }

    // The Max Results box: the limit of the connection in front, digits only, "0" when
    // emptied, written through to the connection's definition.
    void maxResults()
    {
        const auto browser = openTab("Directory Two");
        QLineEdit *field = window->maxResultsField();
        QCOMPARE(window->findChild<QLabel *>("maxLabel")->text(), "Max Results:  ");
        QCOMPARE(field->text(), "500");
        field->selectAll();
        QGuiApplication::clipboard()->setText("12a");
        field->paste();
        QCOMPARE(field->text(), "500");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), "0");
        QCOMPARE(browser->getConnectionDO()->getEntryCountLimit(), "0");
        QCOMPARE(OmbrelMainApp::maxResultsText(), "0");
        QTest::keyClicks(field, "25");
        QCOMPARE(browser->getConnectionDO()->getEntryCountLimit(), "025");
        window->closeAllConnections();
    }

    // The quick search builds its filter from the bar; Enter and "Find Now" hand the same
    // search to the result tab; without one the program tells the set-up fault.
    void quickSearch()
    {
        openTab("Directory Three");
        QCOMPARE(window->findChild<QLabel *>("searchLabel")->text(), "Search:  ");
        QCOMPARE(window->searchInText()->text(), "*");
        QStringList operators;
        for (QAction *a : window->operationMenu()->actions())
            operators << a->text();
        QCOMPARE(operators, (QStringList{"=", "!=", ">=", "<=", "~="}));

        QList<shell::QuickSearchRequest> handed;
        shell::ui::registerCommand("quickSearchResultTab",
                                   [&handed](OmbrelMainAppWindow &w) { handed << *w.lastQuickSearch(); });
        window->lookForCombo()->setCurrentText("cn");
        window->operationMenu()->actions().at(1)->trigger();
        window->searchInText()->setText("ab");
        QTest::keyClick(window->searchInText(), Qt::Key_Return);
        window->action("findNowAction")->trigger();
        QCOMPARE(handed.size(), 2);
        for (const auto &r : handed) {
            QCOMPARE(r.filter, "(!(cn=ab))");
            QCOMPARE(r.base, slapd.baseDn());
            QCOMPARE(r.scope, 2);
            QCOMPARE(r.title, "Search Results");
            QCOMPARE(r.connectionName, "Directory Three");
        }
        QCOMPARE(OmbrelMainApp::searchFilter, "(!(cn=ab))");

        window->setSetOperationImage("??");
        QVERIFY(window->operationMenu()->actions().at(0)->isChecked());
        window->operationMenu()->actions().at(0)->trigger();
        window->action("clearAction")->trigger();
        QCOMPARE(window->searchInText()->text(), "");
        window->action("findNowAction")->trigger();
        QCOMPARE(handed.last().filter, "(cn=)");
        shell::ui::unregisterCommand("quickSearchResultTab");

        QString message;
        acceptNextMessage(&message);
        QTest::ignoreMessage(QtWarningMsg, "command without a handler: Search Results");
        window->action("findNowAction")->trigger();
        QCOMPARE(message, "\"Search Results\" could not be started: its window was not set up when the program started. Please report this fault.");
        window->closeAllConnections();
    }

    // The Edit menu offers what the control with the focus offers.
    void editMenu()
    {
        QMenu *edit = window->menu("Edit");
        window->refillEditMenu(edit);
        QCOMPARE(enabledTexts(edit), (QStringList{"Copy (off)", "Cut (off)", "Delete (off)"}));

        openTab("Directory Four");
        FrontView view;
        shell::ui::setFrontViewProvider([&view](const auto &) { return view; });
        view.kind = FrontView::Kind::SchemaView;
        window->refillEditMenu(edit);
        QVERIFY(edit->actions().isEmpty());
        view.kind = FrontView::Kind::NoComposite;
        window->refillEditMenu(edit);
        QCOMPARE(enabledTexts(edit), QStringList{"Copy (off)"});
        view.kind = FrontView::Kind::EntryTable;
        view.fillEditMenu = [](QMenu *m) { m->addAction("Attribute command"); };
        window->refillEditMenu(edit);
        QCOMPARE(enabledTexts(edit), QStringList{"Attribute command"});
        view.kind = FrontView::Kind::ResultTable;
        window->refillEditMenu(edit);
        QVERIFY(edit->actions().isEmpty());
        view.fromReport = true;
        window->refillEditMenu(edit);
        QCOMPARE(enabledTexts(edit), QStringList{"Attribute command"});

        // The Table View's selection switches the group and password commands.
        view.tabText = "    Table View   ";
        view.selectedItemType = "userDisabled";
        OmbrelMainApp::latestOperation = "CUT";
        window->enableEditForGroup(view);
        QVERIFY(on("passwordTreeOperationAction") && !on("editGroupOperationAction") && on("cutAction"));
        QCOMPARE(OmbrelMainApp::latestOperation, "");
        view.selectedItemType = "group";
        window->enableEditForGroup(view);
        QVERIFY(!on("passwordTreeOperationAction") && on("editGroupOperationAction")
                && on("showNestedMemberListOperationAction"));
        view.tabText = "  Schema View   ";
        OmbrelMainApp::latestOperation = "CUT";
        window->enableEditForGroup(view);
        QCOMPARE(OmbrelMainApp::latestOperation, "CUT");

        // Printing asks the same view: the SQL tab prints its text.
        view.tabText = "   SQL   ";
        view.sqlText = "select cn from dc=example,dc=com";
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("sql.pdf"));
        QVERIFY(window->printCurrentView(printer));
        QVERIFY(QFileInfo(dir.filePath("sql.pdf")).size() > 0);
        shell::ui::setFrontViewProvider({});
        window->closeAllConnections();
        window->showWelcomeTab();
        QVERIFY(!window->printCurrentView(printer));
    }

    // The SQL export of the result in front: the SQL tab's own wizard, an SQL result (with
    // or without a statement), and a plain tab that declines.
    void sqlExportOfTheResultInFront()
    {
        QVERIFY(!window->openSQLExportDialogFromMainMenu(1)); // no tab
        openTab("Directory Eight");
        FrontView view;
        shell::ui::setFrontViewProvider([&view](const auto &) { return view; });
        int opened = 0;
        shell::ui::registerCommand("sqlExportWizard", [&opened](OmbrelMainAppWindow &) { ++opened; });
        QVERIFY(!window->openSQLExportDialogFromMainMenu(1)); // no inner tab

        view.kind = FrontView::Kind::Other;
        view.tabText = "   SQL   ";
        QVERIFY(window->openSQLExportDialogFromMainMenu(2));
        QVERIFY(window->lastSqlExportRequest()->fromSqlTab);
        QCOMPARE(window->lastSqlExportRequest()->format, 2);

        view.kind = FrontView::Kind::ResultTable;
        view.tabText = "SQL Search 1";
        QVERIFY(window->openSQLExportDialogFromMainMenu(3));
        auto request = *window->lastSqlExportRequest();
        QVERIFY(!request.fromSqlTab && !request.statement);
        QCOMPARE(request.sizeLimit, 500);
        QCOMPARE(request.scope, "");

        view.tabText = "Report";
        view.sqlForExport = "select cn from dc=example,dc=com where cn=* subtreescope";
        QVERIFY(window->openSQLExportDialogFromMainMenu(3));
        QCOMPARE(window->lastSqlExportRequest()->statement, view.sqlForExport);

        view.tabText = "    Table View   ";
        view.sqlForExport.reset();
        QVERIFY(!window->openSQLExportDialogFromMainMenu(3));
        QCOMPARE(opened, 3);
        shell::ui::unregisterCommand("sqlExportWizard");
        shell::ui::setFrontViewProvider({});
        window->closeAllConnections();
    }

    // A category's direct queries come first (the first one set apart), then its second
    // levels; a category with second levels only shows submenus.
    void catalogueLayout()
    {
        using util::dos::SQLQueryDO;
        const QList<SQLQueryDO> rows{
            SQLQueryDO("Users", "", "All", "", "", "", "", "t1"), SQLQueryDO("Users", "Locked", "L1", "", "", "", "", "t2"),
            SQLQueryDO("Users", "", "Disabled", "", "", "", "", "t3"), SQLQueryDO("Users", "", "New", "", "", "", "", "t4"),
            SQLQueryDO("Users", "Expiring", "E1", "", "", "", "", "t5"), SQLQueryDO("Groups", "Empty", "G1", "", "", "", "", "t6")};
        QStringList ran;
        shell::ui::CatalogueMenus::Context context;
        context.hasBrowser = true;
        context.source = [&rows](bool) { return rows; };
        context.runner = [&ran](const SQLQueryDO &row, bool) { ran << row.queryName; };
        QAction customize("Customize Search Base..");
        context.customizeSearchBase = &customize;
        QMenu top;
        shell::ui::CatalogueMenus::fillFirstContextMenu(true, &top, context);
        QCOMPARE(texts(&top), (QStringList{"[Users]", "[Groups]", "----", "Customize Search Base.."}));
        QMenu *users = top.actions().at(0)->menu();
        Q_EMIT users->aboutToShow();
        QCOMPARE(texts(users), (QStringList{"All", "----", "Disabled", "New", "----", "[Locked]", "[Expiring]"}));
        QMenu *locked = users->actions().at(5)->menu();
        Q_EMIT locked->aboutToShow();
        QCOMPARE(texts(locked), QStringList{"L1"});
        locked->actions().at(0)->trigger();
        QCOMPARE(ran, QStringList{"L1"});
        QMenu *groups = top.actions().at(1)->menu();
        Q_EMIT groups->aboutToShow();
        QCOMPARE(texts(groups), QStringList{"[Empty]"});
        // Opening again builds the menu anew.
        shell::ui::CatalogueMenus::fillFirstContextMenu(true, &top, context);
        QCOMPARE(top.actions().size(), 4);
    }

    // The real "Reports" menu: without a tab only the disabled search-base command; on a
    // tab the LDAP categories, a separator and the enabled command; a query hands its
    // statement to the registered runner.
    void reportsMenu()
    {
        QMenu *reports = window->menu("Reports");
        Q_EMIT reports->aboutToShow();
        QCOMPARE(enabledTexts(reports), QStringList{"Customize Search Base.. (off)"});

        openTab("Directory Five");
        Q_EMIT reports->aboutToShow();
        const QStringList shown = texts(reports);
        QVERIFY(shown.size() >= 3);
        QCOMPARE(shown.mid(shown.size() - 2), (QStringList{"----", "Customize Search Base.."}));
        QVERIFY(reports->actions().last()->isEnabled());
        for (const QString &t : shown.mid(0, shown.size() - 2))
            QVERIFY2(t.startsWith('[') && t.endsWith(']'), qPrintable(t));

        // Down to the first query of the first category.
        QMenu *menu = reports->actions().at(0)->menu();
        QAction *query = nullptr;
        while (menu && !query) {
            Q_EMIT menu->aboutToShow();
            for (QAction *a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                if (a->menu()) {
                    menu = a->menu();
                } else {
                    query = a;
                }
                break;
            }
        }
        QVERIFY(query);
        std::optional<OmbrelMainAppWindow::PredefinedQuery> handed;
        shell::ui::registerCommand("predefinedQueryAction",
                                   [&handed](OmbrelMainAppWindow &w) { handed = w.lastPredefinedQuery(); });
        query->trigger();
        shell::ui::unregisterCommand("predefinedQueryAction");
        QVERIFY(handed);
        QCOMPARE(handed->row.queryName, query->text());
        QVERIFY(handed->forReports);
        QVERIFY2(handed->statement.contains(" " + slapd.baseDn() + " "), qPrintable(handed->statement));
        window->closeAllConnections();
    }

    // The Backward drop-down lists the places; Back with an empty list turns it off;
    // choosing the third place moves the two before it to the forward list.
    void historyMenus()
    {
        const auto browser = openTab("Directory Six");
        QWidget *tab = window->tabFolder()->currentWidget();
        QVERIFY(!on("backwardAction"));
        for (const char *label : {"Entry: a", "Entry: b", "Entry: c", "Entry: d", "Entry: e"})
            window->recordHistory(util::history::ItemHistory(QString::fromLatin1(label), tab, 0, browser, false));
        QVERIFY(on("backwardAction") && !on("forwardAction"));
        // The tab's first place (its first inner tab) was reached before the five.
        auto *frame = qobject_cast<shell::ui::BrowserTabFrame *>(tab);
        QVERIFY(frame && frame->browserView());
        const QString first = "Tab: " + frame->browserView()->tabFolder()->tabText(0);
        QMenu *back = window->action("backwardAction")->menu();
        Q_EMIT back->aboutToShow();
        QCOMPARE(texts(back), (QStringList{"Entry: d", "Entry: c", "Entry: b", "Entry: a", first}));
        back->actions().at(2)->trigger();
        QCOMPARE(OmbrelMainApp::currentHistory()->text, "Entry: b");
        QMenu *forward = window->action("forwardAction")->menu();
        Q_EMIT forward->aboutToShow();
        QCOMPARE(texts(forward), (QStringList{"Entry: c", "Entry: d"}));
        QVERIFY(on("forwardAction"));
        window->action("backwardAction")->trigger();
        QCOMPARE(OmbrelMainApp::currentHistory()->text, "Entry: a");
        QVERIFY(on("backwardAction"));
        window->action("backAction")->trigger();
        QCOMPARE(OmbrelMainApp::currentHistory()->text, first);
        QVERIFY(!on("backwardAction"));
        window->action("backAction")->trigger(); // nothing left: nothing happens
        QCOMPARE(OmbrelMainApp::currentHistory()->text, first);
        window->closeAllConnections();
        QVERIFY(!on("backwardAction") && !on("forwardAction"));
    }

    // The places the tab's views record (a result or schema tab brought forward): Back and
    // Forward, in the tool bar and in the Navigate menu, are on exactly while their list
    // holds a place, and a step brings its place to the front.
    void historyStepsShowTheirPlace()
    {
        openTab("Directory Seven");
        auto *frame = qobject_cast<shell::ui::BrowserTabFrame *>(window->tabFolder()->currentWidget());
        QVERIFY(frame && frame->browserView());
        QTabWidget *inner = frame->browserView()->tabFolder();
        QCOMPARE(inner->currentIndex(), 0);
        QVERIFY(!on("backAction") && !on("backwardAction"));
        QVERIFY(!on("forwardAction_1") && !on("forwardAction"));

        inner->setCurrentIndex(1);
        QVERIFY(on("backAction") && on("backwardAction"));
        QVERIFY(!on("forwardAction_1") && !on("forwardAction"));

        window->action("backAction")->trigger();
        QCOMPARE(inner->currentIndex(), 0);
        QCOMPARE(window->tabFolder()->currentWidget(), frame);
        QCOMPARE(OmbrelMainApp::currentHistory()->text, "Tab: " + inner->tabText(0));
        QVERIFY(OmbrelMainApp::backwardList().isEmpty());
        QVERIFY(!on("backAction") && !on("backwardAction"));
        QVERIFY(on("forwardAction_1") && on("forwardAction"));

        window->action("forwardAction")->trigger();
        QCOMPARE(inner->currentIndex(), 1);
        QCOMPARE(OmbrelMainApp::currentHistory()->text, "Tab: " + inner->tabText(1));
        QCOMPARE(OmbrelMainApp::backwardList().size(), 1);
        QVERIFY(OmbrelMainApp::forwardList().isEmpty());
        QVERIFY(on("backAction") && !on("forwardAction_1"));
        window->closeAllConnections();
        QVERIFY(!on("backAction") && !on("backwardAction"));
    }

    // About: a frameless window shaped by its picture; each command opens one; OK and
    // Escape close it; only the first button drags it.
    void about()
    {
        window->action("aboutLdapExplorerAction")->trigger();
        window->action("aboutLdapExplorerAction")->trigger();
        QList<shell::ui::About *> abouts;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<shell::ui::About *>(w); a && a->isVisible())
                abouts << a;
        QCOMPARE(abouts.size(), 2);
        shell::ui::About *a = abouts.first();
        QCOMPARE(a->size(), QSize(629, 454));
        QVERIFY(a->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(a->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(a->versionText()->text(), "Version:  6.10");
        QCOMPARE(a->okButton()->text(), "OK");
        const QImage picture(":/" + shell::ui::About::imagePath);
        QVERIFY(!picture.isNull());
        QCOMPARE(a->mask(), shell::ui::About::opaqueRegion(picture));
        QImage half(4, 1, QImage::Format_ARGB32);
        half.fill(Qt::transparent);
        half.setPixelColor(1, 0, QColor(0, 0, 0, 255));
        half.setPixelColor(2, 0, QColor(0, 0, 0, 254));
        QCOMPARE(shell::ui::About::opaqueRegion(half), QRegion(1, 0, 1, 1));

        const QPoint before = a->pos();
        QTest::mousePress(a, Qt::RightButton, {}, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), a->mapToGlobal(QPointF(60, 60)), Qt::NoButton,
                         Qt::RightButton, {});
        QApplication::sendEvent(a, &move);
        QCOMPARE(a->pos(), before);

        QPointer<shell::ui::About> first = a;
        QPointer<shell::ui::About> second = abouts.last();
        QTest::keyClick(first, Qt::Key_Escape);
        QTest::mouseClick(second->okButton(), Qt::LeftButton);
        QTRY_VERIFY(first.isNull() && second.isNull());
    }

    // The update check: the dialog on first use; Cancel stores and opens nothing; ticking
    // the box and checking opens the address and skips the dialog next time; after a check
    // the window closes without the exit question.
    void updateCheck()
    {
        const QString address = shell::StaticVersion::upgradePrefix + "&installedVer=6.10";
        QCOMPARE(shell::ui::CheckForUpgrades::upgradeAddress(), address);
        // The built-in prefix holds a query, so the version is a parameter the page reads
        // (after a bare ".../updates/" it would be part of the path).
        QCOMPARE(address, "https://velmiron.example/ombrel/updates/?product=ombrel&installedVer=6.10");
        QCOMPARE(QUrlQuery(QUrl(address)).queryItemValue("installedVer"), "6.10");
        QCOMPARE(QUrl(address).path(), "/ombrel/updates/");
        recorder.urls.clear();
        QString seen;
        test::whenShown<shell::ui::CheckForUpgrades>([&seen](shell::ui::CheckForUpgrades *d) {
            seen = d->windowTitle() + "|" + QString::number(d->width()) + "x" + QString::number(d->height()) + "|"
                   + (d->dontAskBox()->isChecked() ? "ticked" : "unticked") + "|" + d->dontAskBox()->text() + "|"
                   + test::pushButtonTexts(d).join(",");
            QVERIFY(d->text()->toPlainText().endsWith(shell::ui::CheckForUpgrades::upgradeAddress()));
            // The text's menu: Cut and Copy with a selection only, Paste with text to paste.
            QGuiApplication::clipboard()->clear();
            QCOMPARE(enabledTexts(d->textMenu()), (QStringList{"Cut (off)", "Copy (off)", "Paste (off)", "Select All"}));
            d->textMenu()->actions().at(4)->trigger();
            d->textMenu()->actions().at(1)->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), d->text()->toPlainText());
            QCOMPARE(enabledTexts(d->textMenu()), (QStringList{"Cut", "Copy", "Paste", "Select All"}));
            test::click(d, "Cancel");
        });
        window->action("checkForUpdatesAction")->trigger();
        QCOMPARE(seen, "Check For Updates|500x350|unticked|Next time check for updates without asking|"
                       "Check For Updates,Cancel");
        QVERIFY(recorder.urls.isEmpty());
        QVERIFY(ReadWriteFileSingleton::preferences().variable_8_list.isEmpty());

        test::whenShown<shell::ui::CheckForUpgrades>([](shell::ui::CheckForUpgrades *d) {
            d->dontAskBox()->setChecked(true);
            test::click(d, "Check For Updates");
        });
        window->action("checkForUpdatesAction")->trigger();
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl(address)});
        QVERIFY(!ReadWriteFileSingleton::checkForUpgradesDialog());

        window->action("checkForUpdatesAction")->trigger(); // no dialog now
        QCOMPARE(recorder.urls.size(), 2);

        // No web browser can be started (no handler, no desktop opener): the address is shown
        // to copy.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "noSuchMethod");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such method"));
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir emptyBin;
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        QString message;
        acceptNextMessage(&message);
        window->action("checkForUpdatesAction")->trigger();
        qputenv("PATH", path);
        QTRY_VERIFY2(message.endsWith("\n\n" + address), qPrintable(message));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "openUrl");

        // An opener that finds no browser ends with a failure status: the same box, when it ends.
        QTemporaryDir bin;
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nexit 3\n");
        opener.close();
        QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "noSuchMethod");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such method"));
        qputenv("PATH", bin.path().toLocal8Bit());
        message.clear();
        acceptNextMessage(&message);
        window->action("checkForUpdatesAction")->trigger();
        qputenv("PATH", path);
        QTRY_VERIFY_WITH_TIMEOUT(message.endsWith("\n\n" + address), 20000);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "openUrl");

        // With a connection open, the window closes without asking.
        openTab("Directory Seven");
        window->action("checkForUpdatesAction")->trigger();
        QVERIFY(OmbrelMainApp::checkUpdate);
        bool asked = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&asked] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<messagebox::ui::ApplicationExitDialog *>(w); d && d->isVisible()) {
                    asked = true;
                    d->reject();
                }
        });
        poll.start(5);
        QVERIFY(window->close());
        QVERIFY(!asked);
    }
};

QTEST_MAIN(tst_MainWindowCommands)
#include "tst_MainWindowCommands.moc"
