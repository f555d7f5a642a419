// test-labels: gui ldap
// A connection's tab against real slapd servers: opening it in the main window, the first
// open's attribute lists, the inner tabs and table tool bars, the pane folder and text panes,
// the schema view, the server kind from small schemas of our own, a hidden subschema, and the
// error display from workers.
#include "WidgetTexts.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::OmbrelBrowserView;
using shell::OmbrelMainApp;
using shell::ui::BrowserTabFrame;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

using test::childNamed;

namespace {

// A two-name attribute with a length-limited syntax and a class that uses it.
const QByteArray kTestSchema =
    "attributetype ( 2.25.7.1 NAME ( 'ombrelNick' 'ombrelAlias' ) DESC 'A test attribute' "
    "EQUALITY caseIgnoreMatch SUBSTR caseIgnoreSubstringsMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15{64} SINGLE-VALUE )\n"
    "objectclass ( 2.25.7.2 NAME 'ombrelThing' DESC 'A test class' SUP top STRUCTURAL "
    "MUST ( sn $ cn ) MAY ( ombrelNick $ description ) )\n";

// Captions come back in tab order and untrimmed, so the padding blanks of names such as "  Schema
// View   " take part in every comparison.
QStringList tabTexts(QTabWidget *folder)
{
    QStringList texts;
    for (int i = 0; i < folder->count(); ++i)
        texts << folder->tabText(i);
    return texts;
}

// A separator becomes "-", so an expected list checks the grouping of a menu as well as its
// entries.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Joins the first two columns of each row as "name=value". Every row must have an item in both
// columns, because QTableWidget::item() returns null for an unset cell and the result is
// dereferenced here.
QStringList rowsOf(QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 0)->text() + QLatin1Char('=') + table->item(r, 1)->text();
    return rows;
}

} // namespace

// The tests share one directory server and one scripted interaction, started in initTestCase. Much
// of what they check lives in process-wide statics (the browser list, the tool bar memory, the
// preferences), so cleanup() resets state between tests, and a test that depends on a preference
// sets it first.
class tst_BrowserTab : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // A reference into bed, so it must stay declared after it: members are initialised in the
    // order of declaration.
    test::SlapdFixture &slapd = bed.slapd();
    std::shared_ptr<test::ScriptedInteraction> interaction;

    // Connects a session and describes it in a matching definition, then makes the browser from
    // both. An anonymous one skips the bind and leaves the bind DN out of the definition, so that
    // the two agree.
    static std::shared_ptr<OmbrelBrowser> open(const SlapdFixture &server, const QString &name, bool anonymous = false)
    {
        auto conn = std::make_shared<ldap::LDAPConnection>();
        conn->connect(server.host(), server.port());
        if (!anonymous)
            conn->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(name);
        definition->setHostName(server.host());
        definition->setPort(QString::number(server.port()));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setEntryCountLimit(QStringLiteral("1000"));
        definition->setTimeout(QStringLiteral("30"));
        definition->setFilter(QStringLiteral("(objectClass=*)"));
        if (!anonymous)
            definition->setBindDN(SlapdFixture::rootDn());
        // The last argument comes from the connection's name: "Adam" gives false,
        // "Adam-IGNOREAUTODETECTION" gives true. serverKinds() switches detection off in this way,
        // through its name column alone.
        return OmbrelBrowser::create(definition, conn, false,
                                     name.endsWith(QLatin1String("-IGNOREAUTODETECTION")));
    }

    // The settings file lies in the same directory as the key store's list file, so the path is
    // valid only once the bed has set up its key store home.
    QString settingsFile() const { return QFileInfo(bed.keyStoreHome()->listFile()).dir().filePath(QStringLiteral("connections.dat")); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.extraSchema = kTestSchema;
        // The test schema goes in with the start options, because the shared server is started
        // once here. schemaView() later looks for its two elements, ombrelNick and ombrelThing.
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        interaction = bed.sharedInteraction();
    }
    void cleanup()
    {
        // Runs after every test, also after a failed one, so no browser or remembered tool bar
        // state is carried into the next.
        OmbrelMainApp::reset();
        OmbrelBrowserView::resetToolBarMemory();
        // Tests compare the absolute number of messages told, for example 1 in hiddenSubschema()
        // and 3 in errorDisplayFromWorkers(), so each must start from an empty list.
        interaction->clear();
    }
    void cleanupTestCase() { bed.finish(); }

    // Opening: the tab is named after the connection, its browser current and last; the first
    // open stores the connection's own attribute lists once and writes the settings.
    void openingTabs()
    {
        // Removed first, so that finding the file further down proves that this open wrote it.
        QFile::remove(settingsFile());
        const QString name = QStringLiteral("First");
        // Before its first open a connection has no list of its own and gets the shared default.
        QCOMPARE(ReadWriteFileSingleton::getAllUserAttr(name), ReadWriteFileSingleton::allUserAttr);
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        // Opened without a bind, which is what the "Anonymous" text in the status area below
        // depends on.
        const auto first = open(slapd, name, true);
        window.openBrowserTab(first);
        BrowserTabFrame *frame = window.currentFrame();
        QVERIFY(frame);
        QCOMPARE(window.tabFolder()->tabText(window.tabFolder()->currentIndex()), name);
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), first);
        QCOMPARE(tabTexts(frame->browserView()->tabFolder()),
                 (QStringList{"    Table View   ", "  Schema View   "}));
        QCOMPARE(window.middleLeft()->text(), QStringLiteral("Anonymous"));
        QVERIFY(frame->isBottomHidden());

        const QStringList operational = ReadWriteFileSingleton::getAllOperationalAttr(name);
        QCOMPARE(operational.first(), QStringLiteral("pwdChangedTime"));
        // An exact count of one, since a plain contains() would not notice a name that was put
        // into the list twice.
        QCOMPARE(operational.count(QStringLiteral("pwdPolicySubentry")), 1);
        QCOMPARE(operational.count(QStringLiteral("entryDN")), 1);
        QVERIFY(!operational.contains(QStringLiteral("aci")));
        // The user list is "*" followed by the operational names, in the same order, so the two
        // lists have to be changed together.
        QCOMPARE(ReadWriteFileSingleton::getAllUserAttr(name), QStringList{"*"} + operational);
        QVERIFY(QFile::exists(settingsFile()));

        // A customised list is left alone and nothing is written.
        QFile::remove(settingsFile());
        const QString custom = QStringLiteral("Second");
        // Stored before the browser exists, because the lists are looked at when the tab opens.
        // The check below expects the one-element operational list to come through unchanged.
        ReadWriteFileSingleton::setAllUserAttr(custom, QStringList{"*", "mail"}, QStringList{"mail"});
        const auto second = open(slapd, custom);
        window.openBrowserTab(second);
        QCOMPARE(ReadWriteFileSingleton::getAllOperationalAttr(custom), QStringList{"mail"});
        QVERIFY(!QFile::exists(settingsFile()));
        // The browser list keeps the order of opening, and opening a second tab makes its browser
        // the current one.
        QCOMPARE(OmbrelMainApp::browserList(), (QList<std::shared_ptr<OmbrelBrowser>>{first, second}));
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), second);
        QCOMPARE(window.middleLeft()->text(), SlapdFixture::rootDn());

        // The last tab closed: no browser is current any more.
        window.closeAllConnections();
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
        QVERIFY(!OmbrelMainApp::currentOmbrelBrowser());
    }

    // The main window's commands act on the tab in front, and on nothing without one.
    void windowCommands()
    {
        browser::ui::registerBrowserCommands();
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        // With no tab open the command must still report success while having nothing to act on.
        QVERIFY(shell::ui::runRegisteredCommand(QStringLiteral("closeAllSearchTabs"), window));
        window.openBrowserTab(open(slapd, QStringLiteral("Commands")));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        view->addResultTab(new QWidget, QStringLiteral("Search (1)"));
        // The inner call runs first and returns the new tab's index, which then becomes current.
        // "Kept" has no parentheses in its caption, so it outlives closeAllSearchTabs and is the
        // tab in front that closeCurrentTab closes afterwards.
        view->tabFolder()->setCurrentIndex(view->addResultTab(new QWidget, QStringLiteral("Kept")));
        // The File menu's action runs it.
        auto *action = window.findChild<QAction *>(QStringLiteral("closeAllSearchTabs"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(tabTexts(view->tabFolder()), (QStringList{"    Table View   ", "  Schema View   ", "Kept"}));
        QVERIFY(shell::ui::runRegisteredCommand(QStringLiteral("closeCurrentTab"), window));
        QCOMPARE(tabTexts(view->tabFolder()), (QStringList{"    Table View   ", "  Schema View   "}));
        // The commands were registered before the window was made and do not go away with it, so
        // they are taken out by name.
        shell::ui::unregisterCommand(QStringLiteral("closeAllSearchTabs"));
        shell::ui::unregisterCommand(QStringLiteral("closeCurrentTab"));
    }

    void toolBarsAndViewMenu()
    {
        // This is a reference to the preferences shared by the whole process, not a copy. Every
        // flag the menu shows is set before the view is built, since the check marks and the row
        // filter are expected to match these values from the start.
        auto &p = ReadWriteFileSingleton::preferences();
        p.showAllAttributes = false;
        p.showRequiredAttributes = true;
        p.showAttributesWithValues = false;
        p.showSizeColumn = false;
        p.showTypeColumn = true;
        p.showRequiredColumn = true;
        p.showAttributeTableGridLines = false;
        OmbrelBrowserView view(open(slapd, QStringLiteral("Tools")));
        auto *add = view.toolBar8()->findChild<QToolButton *>(QStringLiteral("addToolItem"));
        QVERIFY(add && add->menu());
        QCOMPARE(add->property("imagePath").toString(), QStringLiteral("images/Add_9x9.gif"));
        QStringList tips;
        // Only actions with both a tool tip and an object name are collected, which leaves out
        // separators and other unnamed actions of the tool bar.
        for (QAction *a : view.toolBar8()->actions()) {
            if (!a->toolTip().isEmpty() && !a->objectName().isEmpty())
                tips << a->toolTip();
        }
        QCOMPARE(tips, (QStringList{"Refresh", "Show list of Connections", "Show log window "}));
        QCOMPARE(actionTexts(add->menu()->actions()),
                 (QStringList{"Add Attribute", "Add/Remove objectClass", "-", "New User", "New Group", "-",
                              "New Entry from scratch"}));
        // The order matters beyond this check: the test triggers entries by position, and
        // separators count. Position 1 is "Show Required Attributes", 2 is "Show Attributes with
        // values", 3 is a separator and 4 is "Show Size Column".
        QCOMPARE(actionTexts(view.viewMenu()->actions()),
                 (QStringList{"Show All", "Show Required Attributes", "Show Attributes with values", "-",
                              "Show Size Column", "Show Type Column", "Show Required Column", "-",
                              "Show Table Grid Lines", "-", "Show Value Editors",
                              "Select Operational Attributes to Display", "-", "Preferences..."}));
        QStringList checked;
        for (QAction *a : view.viewMenu()->actions()) {
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(checked, (QStringList{"Show Required Attributes", "Show Type Column", "Show Required Column"}));

        QCOMPARE(view.currentFilter(), OmbrelBrowserView::RowFilter::Required);

        // The three row filters are one choice, stored.
        view.viewMenu()->actions().at(2)->trigger();
        QVERIFY(p.showAttributesWithValues && !p.showRequiredAttributes && !p.showAllAttributes);
        QVERIFY(!view.viewMenu()->actions().at(1)->isChecked());
        QCOMPARE(view.currentFilter(), OmbrelBrowserView::RowFilter::WithValues);
        // The two attributes are opposites: mail is required but empty, cn has a value but is not
        // required. Each filter therefore has to keep exactly one of them, and a mix-up of the two
        // conditions fails in both directions.
        browser::OmbrelAttribute empty(QStringLiteral("mail"), QStringLiteral(""));
        empty.setRequired(true);
        const browser::OmbrelAttribute filled(QStringLiteral("cn"), QStringLiteral("Ann"));
        QVERIFY(!OmbrelBrowserView::keepsRow(OmbrelBrowserView::RowFilter::WithValues, empty));
        QVERIFY(OmbrelBrowserView::keepsRow(OmbrelBrowserView::RowFilter::WithValues, filled));
        QVERIFY(OmbrelBrowserView::keepsRow(OmbrelBrowserView::RowFilter::Required, empty));
        QVERIFY(!OmbrelBrowserView::keepsRow(OmbrelBrowserView::RowFilter::Required, filled));
        view.viewMenu()->actions().at(4)->trigger();
        QVERIFY(p.showSizeColumn);

        // The pane toggles ask the frame.
        QSignalSpy console(&view, &OmbrelBrowserView::showHideConsoleRequested);
        view.toolBar8()->actions().last()->trigger();
        QCOMPARE(console.count(), 1);
    }

    void innerTabs()
    {
        OmbrelBrowserView view(open(slapd, QStringLiteral("Inner")));
        QTabWidget *folder = view.tabFolder();
        // The caption of the tab in front is bold by the tab bar's own style sheet; the pages
        // keep the application's style (a sheet on the folder would style every widget of them).
        const auto *bar = folder->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(bar);
        QCOMPARE(bar->styleSheet(), QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
        QCOMPARE(folder->styleSheet(), QString());
        // Qt gives a widget governed by its own or a parent's style sheet a different style
        // object, so comparing pointers with the application's style shows whether a sheet has
        // reached the pages.
        QCOMPARE(view.entryTree()->style(), QApplication::style());
        QCOMPARE(view.entryTree()->header()->style(), QApplication::style());
        // Looked up anew on each call, because a rebuild of the tool bar replaces the button.
        const auto addButton = [&view] { return view.toolBar8()->findChild<QToolButton *>(QStringLiteral("addToolItem")); };
        // Going to another tab and back lets the view settle its tool bars for the Table View
        // before the button is remembered.
        folder->setCurrentIndex(1);
        folder->setCurrentIndex(0);
        // A QPointer becomes null when its object is deleted, so a rebuilt tool bar is noticed
        // without touching a dangling pointer.
        QPointer<QToolButton> before = addButton();
        // Among Table View, Schema View and result tabs the tool bars stay as they are.
        const int result = view.addResultTab(new QWidget, QStringLiteral("Search (1)"));
        folder->setCurrentIndex(1);
        folder->setCurrentIndex(result);
        folder->setCurrentIndex(0);
        QVERIFY(before && addButton() == before.data());

        view.addResultTab(new QWidget, QStringLiteral("Report (People)"));
        view.addResultTab(new QWidget, QStringLiteral("half ("));
        view.addResultTab(new QWidget, OmbrelBrowserView::sqlCaption);
        // What closes is decided by the caption: "Search (1)" and "Report (People)" have both
        // parentheses and go, while "half (" lacks the closing one and stays. Despite the method's
        // name, the tab with the SQL caption stays too.
        view.closeAllSQLTabs();
        QCOMPARE(tabTexts(folder), (QStringList{"    Table View   ", "  Schema View   ", "half (", "   SQL   "}));
        QCOMPARE(actionTexts(view.innerFolderMenu()->actions()),
                 (QStringList{"Close Selected Tab", "-", "Close All Search Tabs"}));

        // Another connection's tab in between rebuilds them.
        OmbrelBrowserView other(open(slapd, QStringLiteral("Other")));
        // The remembered tool bar state is shared by all views. Once the other view has set its
        // tool bars, returning to tab 0 here may not reuse the old button, although this view's
        // own tab has not changed.
        other.setTopToolBar(1);
        view.setTopToolBar(0);
        QVERIFY(addButton() != before.data());

        // The back list never exceeds 41 records.
        for (int i = 0; i < 60; ++i)
            folder->setCurrentIndex(view.addResultTab(new QWidget, QStringLiteral("Search (%1)").arg(i)));
        QCOMPARE(OmbrelMainApp::backwardList().size(), 41);
    }

    // Each row names the caption being left, the caption being entered, and whether the tool bars
    // may stay. Only the rows that enter or leave the SQL tab expect a change.
    void tabChangesRule_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("same");
        QTest::newRow("table to result") << "    Table View   " << "Search (1)" << true;
        QTest::newRow("schema to table") << "  Schema View   " << "    Table View   " << true;
        QTest::newRow("result to schema") << "Search (1)" << "  Schema View   " << true;
        QTest::newRow("result to result") << "Search (1)" << "Report (2)" << true;
        QTest::newRow("table to SQL") << "    Table View   " << "   SQL   " << false;
        QTest::newRow("SQL to table") << "   SQL   " << "    Table View   " << false;
    }
    void tabChangesRule()
    {
        QFETCH(QString, previous);
        QFETCH(QString, next);
        QFETCH(bool, same);
        OmbrelBrowserView view(open(slapd, QStringLiteral("Rule")));
        // The rule works on captions, so a result tab is given the text of the previous one, even
        // where a built-in tab has the same caption. The returned index keeps the two apart.
        const int index = view.addResultTab(new QWidget, previous);
        // Building the view and adding the tab may already have left something in the shared
        // memory. It is cleared so that the next call alone decides the previous tab name.
        OmbrelBrowserView::resetToolBarMemory();
        view.setTopToolBar(index);
        QCOMPARE(OmbrelBrowserView::previousTabName(), previous);
        // The result reads against the method's name: true means that the tool bars can stay, as
        // from the Table View to "Search (1)", and false means that they must change, as from the
        // Table View to SQL.
        QCOMPARE(view.tabChanges(next), same);
    }

    void paneFolderAndTextPanes()
    {
        BrowserTabFrame frame(open(slapd, QStringLiteral("Panes")));
        // The second round shows that the panes are created afresh: appending to the existing ones
        // would give eight tabs and shifted indexes.
        for (int round = 0; round < 2; ++round) {
            frame.createAllTabItems();
            QCOMPARE(tabTexts(frame.bottomFolder()),
                     (QStringList{" Messages  ", " Modifications Log  ", " Quick Ldap Search  ", " Connections  "}));
            QCOMPARE(frame.bottomFolder()->currentIndex(), 0);
            QCOMPARE((QList<int>{frame.errorLogsTab, frame.modificationLogsTab, frame.quickLdapSearchTab,
                                 frame.connectionsTab}),
                     (QList<int>{0, 1, 2, 3}));
        }
        // Creating this pane alone drops the others, so its stored index moves from 1 to 0. Code
        // that uses these index fields has to read them again after each rebuild.
        frame.createModificationLogsTab();
        QCOMPARE(tabTexts(frame.bottomFolder()), QStringList{" Modifications Log  "});
        QCOMPARE(frame.modificationLogsTab, 0);

        // The Messages pane's menu follows the text and the clipboard.
        frame.createAllTabItems();
        QPlainTextEdit *viewer = frame.consoleText();
        QVERIFY(viewer);
        // Both the text and the clipboard are emptied, as either one would enable further entries
        // and spoil the first check.
        viewer->clear();
        QGuiApplication::clipboard()->clear();
        auto *menu = viewer->findChild<QMenu *>(QStringLiteral("messagesMenu"));
        QVERIFY(menu);
        const auto enabled = [menu] {
            // The entries are enabled or disabled when the menu is about to show. Emitting the
            // signal by hand updates them without opening a popup, so it must come before the
            // states are read.
            Q_EMIT menu->aboutToShow();
            QStringList on;
            for (QAction *a : menu->actions()) {
                if (!a->isSeparator() && a->isEnabled())
                    on << a->text();
            }
            return on;
        };
        QCOMPARE(actionTexts(menu->actions()),
                 (QStringList{"Cut", "Copy", "Paste", "-", "Select All", "-", "Copy Log Filename"}));
        QCOMPARE(enabled(), QStringList{"Copy Log Filename"});
        viewer->setPlainText(QStringLiteral("line one\nline two"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        // There is text and a filled clipboard but no selection yet, so Cut and Copy stay off
        // until Ctrl+A has selected something.
        QCOMPARE(enabled(), (QStringList{"Paste", "Select All", "Copy Log Filename"}));
        QTest::keyClick(viewer, Qt::Key_A, Qt::ControlModifier);
        // QTextCursor::selectedText() gives a paragraph break as U+2029 and not as a newline.
        QCOMPARE(viewer->textCursor().selectedText(), QStringLiteral("line one\u2029line two"));
        QCOMPARE(enabled(), (QStringList{"Cut", "Copy", "Paste", "Select All", "Copy Log Filename"}));
        menu->actions().last()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), frame.logListener()->getFileName());

        // Words dropped or put into an editor are separated by one blank; a drop copies.
        QPlainTextEdit editor;
        OmbrelBrowserView::setTextOnStyleText(QStringLiteral("cn"), &editor);
        OmbrelBrowserView::setDropTargetOnStyledText(&editor);
        QMimeData data;
        data.setText(QStringLiteral("sn"));
        // The source offers both copy and move, so the later check of the drop action has a real
        // alternative to rule out. The event keeps only a pointer to the mime data, which must
        // therefore outlive it.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(editor.viewport()->acceptDrops());
        QVERIFY(OmbrelBrowserView::dropOnStyledText(&editor, &drop));
        QCOMPARE(editor.toPlainText(), QStringLiteral("cn sn"));
        QCOMPARE(drop.dropAction(), Qt::CopyAction);

        // The DN filter field of a report.
        QLineEdit field;
        QList<std::optional<QString>> applied;
        // The callback gets no value when there is nothing to filter by: once before the typing
        // starts and again when the hint text returns. In between, each key passes on the whole
        // text so far, first "a" and then "ab".
        OmbrelBrowserView::setListenerToText(&field, [&applied](const std::optional<QString> &t) { applied << t; });
        QCOMPARE(field.text(), QStringLiteral("--Type Here to Filter DN values --"));
        QTest::mouseClick(&field, Qt::LeftButton);
        QCOMPARE(field.text(), QString());
        QTest::keyClicks(&field, QStringLiteral("ab"));
        field.setText(QStringLiteral("--Type Here to Filter DN values --"));
        QCOMPARE(applied, (QList<std::optional<QString>>{std::nullopt, QStringLiteral("a"), QStringLiteral("ab"),
                                                         std::nullopt}));
    }

    void schemaView()
    {
        OmbrelBrowserView view(open(slapd, QStringLiteral("Schema")));
        QTreeWidget *tree = view.schemaTree();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Schema"));
        QStringList kinds;
        for (int i = 0; i < root->childCount(); ++i)
            kinds << root->child(i)->text(0);
        QCOMPARE(kinds, (QStringList{"attributeTypes", "objectClasses", "matchingRules", "Syntax"}));
        QCOMPARE(view.schemaTable()->horizontalHeaderItem(0)->text(), QStringLiteral("Attribute Name"));
        QCOMPARE(view.schemaTable()->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));

        // Filled on first expansion only; an element with two names is listed under each.
        QTreeWidgetItem *types = view.attributeTypeItem();
        QCOMPARE(types->childCount(), 1);  // the placeholder
        // Expanding replaces the placeholder with the real entries. The number is kept, because a
        // second fill after collapsing and expanding again would change it.
        types->setExpanded(true);
        const int filled = types->childCount();
        QVERIFY(childNamed(types, QStringLiteral("ombrelNick")) && childNamed(types, QStringLiteral("ombrelAlias")));
        types->setExpanded(false);
        types->setExpanded(true);
        QCOMPARE(types->childCount(), filled);

        // Selecting the second name shows the whole element, so both names appear as rows. The
        // length limit {64} stays in the SYNTAX row but does not prevent the lookup of its
        // description, and the missing USAGE clause is shown as USER_APPLICATIONS.
        tree->setCurrentItem(childNamed(types, QStringLiteral("ombrelAlias")));
        QCOMPARE(rowsOf(view.schemaTable()),
                 (QStringList{"Name=ombrelNick", "Name=ombrelAlias", "ID=2.25.7.1", "Description=A test attribute",
                              "SYNTAX=1.3.6.1.4.1.1466.115.121.1.15{64}", "SYNTAX Description=Directory String",
                              "Usage=USER_APPLICATIONS", "Has Superior Attribute=no",
                              "Has Ordering Matching Rule=no", "Has Equality Matching Rule=yes",
                              "Has Substring Matching Rule=yes", "Single Value Attribute=yes",
                              "Collective Attribute=no", "Modifiable Attribute=yes"}));
        QTreeWidgetItem *classes = root->child(1);
        classes->setExpanded(true);
        tree->setCurrentItem(childNamed(classes, QStringLiteral("ombrelThing")));
        // The schema says MUST ( sn $ cn ), yet cn is expected before sn: the attribute rows
        // follow alphabetical order and not the order of the definition.
        QCOMPARE(rowsOf(view.schemaTable()),
                 (QStringList{"Name=ombrelThing", "ID=2.25.7.2", "Description=A test class", "Super Class=top",
                              "Usage=STRUCTURAL", "Required=cn", "Required=sn", "Optional=description",
                              "Optional=ombrelNick"}));

        // Typing into a cell changes nothing.
        QTableWidgetItem *cell = view.schemaTable()->item(0, 1);
        view.schemaTable()->setCurrentItem(cell);
        // Opens the cell's editor just as a user would, and the Return key then commits the new
        // text. The item is fetched again for the check, so that it looks at what the table shows
        // afterwards.
        view.schemaTable()->editItem(cell);
        auto *editor = view.schemaTable()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("changed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(view.schemaTable()->item(0, 1)->text(), QStringLiteral("ombrelThing"));

        // Syntaxes are listed by description and show one "Name" row.
        QTreeWidgetItem *syntaxes = root->child(3);
        syntaxes->setExpanded(true);
        tree->setCurrentItem(childNamed(syntaxes, QStringLiteral("Directory String")));
        QCOMPARE(rowsOf(view.schemaTable()), QStringList{"Name=Directory String"});

        // Finding "CN" selects "cn" in the Schema View.
        view.tabFolder()->setCurrentIndex(0);
        QTreeWidgetItem *found = view.FindSchemaItemInTree(types, QStringLiteral("CN"));
        QVERIFY(found);
        QCOMPARE(found->text(0), QStringLiteral("cn"));
        QCOMPARE(view.tabFolder()->tabText(view.tabFolder()->currentIndex()), QStringLiteral("  Schema View   "));
        QCOMPARE(tree->currentItem(), found);
        QCOMPARE(rowsOf(view.schemaTable()).first(), QStringLiteral("Name=cn"));
        // A name that is not found gives a null item, which callers have to check for.
        QVERIFY(!view.FindSchemaItemInTree(types, QStringLiteral("noSuchAttribute")));
    }

    void serverKinds_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<QString>("name");
        // One digit per kind, in the same order in which serverKinds() asks the browser: "01000"
        // means only ADAM and "00001" only Red Hat.
        QTest::addColumn<QString>("kinds");  // AD, ADAM, eDirectory, Samba, Red Hat as 0/1
        const QByteArray eDirectory = "objectclass ( 2.25.8.1 NAME 'ndspkiDirectory' SUP top AUXILIARY )\n";
        const QByteArray redHat =
            "attributetype ( 2.25.8.2 NAME 'nsAccountLock' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n";
        const QByteArray adam =
            "attributetype ( 2.25.8.3 NAME 'msDS-UserAccountDisabled' SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 )\n";
        const QByteArray samba =
            "attributetype ( 2.25.8.4 NAME 'sambaAcctFlags' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n";
        QTest::newRow("plain") << QByteArray() << "Plain" << "00000";
        QTest::newRow("eDirectory") << eDirectory << "EDir" << "00100";
        QTest::newRow("Red Hat") << redHat << "RedHat" << "00001";
        // The schema carries the marks of both kinds, and only AD LDS may be reported. The last
        // row uses the same schema with detection off, and there the Red Hat mark counts: "01000"
        // turns into "00001".
        QTest::newRow("AD LDS before Red Hat") << (adam + redHat) << "Adam" << "01000";
        QTest::newRow("Samba") << samba << "Samba" << "00010";
        QTest::newRow("auto detection off") << (adam + redHat) << "Adam-IGNOREAUTODETECTION" << "00001";
    }
    void serverKinds()
    {
        QFETCH(QByteArray, schema);
        QFETCH(QString, name);
        QFETCH(QString, kinds);
        // Each row starts a server of its own, because the schema is fixed by the start options
        // and the shared server already runs with another one.
        SlapdFixture server;
        SlapdFixture::Options options;
        options.extraSchema = schema;
        QString error;
        QVERIFY2(server.start(options, &error), qPrintable(error));
        const auto browser = open(server, name);
        const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
        // The five checks have to stay in the order of the digits in the data rows.
        const QString found = QString() + bit(browser->checkIfActiveDirectory()) +
                              bit(browser->checkIfADAMDirectory()) + bit(browser->checkIfEDirectory()) +
                              bit(browser->checkIfSambaDirectory()) + bit(browser->checkIfRedHat());
        QCOMPARE(found, kinds);
    }

    // A subschema the bind may not read: the warning, then a rebind loads it.
    void hiddenSubschema()
    {
        SlapdFixture server;
        SlapdFixture::Options options;
        // Only the root DN may read the subschema, while the root DSE stays readable for everyone.
        // In the last rule "break" lets slapd go on to the access rules that follow, where the
        // rule would otherwise end the evaluation for all other entries.
        options.extraGlobalConfig = "access to dn.base=\"cn=Subschema\" by dn.exact=\"" + SlapdFixture::rootDn().toUtf8() +
                                    "\" read by * none\naccess to dn.base=\"\" by * read\n"
                                    "access to * by * break\n";
        QString error;
        QVERIFY2(server.start(options, &error), qPrintable(error));
        const auto browser = open(server, QStringLiteral("Hidden"), true);
        // The message is already there when open() returns, so the schema is read while the
        // browser is being created. A failed read does not stop the creation: the browser exists,
        // with empty schema lists.
        QCOMPARE(interaction->told(),
                 QStringList{"Unable to read schema!!: Unable to read schema, please login/bind with an account \n"
                             "which has access to schema - You can also rebind with any entry \nusing the "
                             "right-click context menu and selecting rebind\n\nSome functions may not work "
                             "correctly due to this."});
        QVERIFY(browser->ChildListSchema(QStringLiteral("objectClasses")).isEmpty());
        auto rebound = ombrel::test::administratorSession(server);
        // The new session has to be in place before the reload, which reads through the browser's
        // current connection.
        browser->setConn(rebound);
        browser->reloadSchema();
        QVERIFY(browser->ChildListSchema(QStringLiteral("objectClasses")).contains(QStringLiteral("person")));
        // Still only the first message: the reload succeeded without a second warning.
        QCOMPARE(interaction->told().size(), 1);
    }

    void certificateIndicator()
    {
        const auto browser = open(slapd, QStringLiteral("Locked"));
        QSignalSpy changed(browser.get(), &OmbrelBrowser::certChanged);
        // The bytes are not a real certificate; the test needs only that some are set. The signal
        // and the flag are both checked before any window exists.
        browser->setCert(QByteArray("der bytes"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(browser->certGuiShowed());
        // The window is made after certChanged was emitted, so it cannot learn of the certificate
        // from the signal and has to take the state from the browser when the tab opens.
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(browser);
        QVERIFY(window.sslToolItem()->isEnabled());
        QVERIFY(!window.sslToolItem()->icon().isNull());
    }

    // displayError returns at once from a worker; displayError1 waits until it was shown.
    void errorDisplayFromWorkers()
    {
        const auto browser = open(slapd, QStringLiteral("Errors"));
        // A count is never negative, so -1 would show that the worker did not store its result.
        int toldAtReturn = -1;
        std::thread worker([&] {
            // The exception is a temporary that is gone after this statement, while the message is
            // shown later, so the display must not depend on the exception object itself.
            browser->displayError(std::runtime_error("lost in the worker"), QStringLiteral("Worker Error"));
            toldAtReturn = int(interaction->told().size());
        });
        // Were the call to wait for the UI thread, this join would never end. Since no events are
        // processed here, the count the worker saw has to be 0.
        worker.join();  // the UI thread processes nothing meanwhile
        QCOMPARE(toldAtReturn, 0);
        // QTRY_COMPARE runs the event loop, and only then can the queued message be shown.
        QTRY_COMPARE(interaction->told().size(), 1);
        QVERIFY(interaction->told().first().contains(QLatin1String("lost in the worker")));

        // Atomic because the UI thread polls it while the worker runs. The plain toldAtReturn is
        // read only after the join.
        std::atomic<bool> finished = false;
        std::thread waiting([&] {
            browser->displayError1(ldap::LDAPException(32, QStringLiteral("gone")), QStringLiteral("Read Error"));
            toldAtReturn = int(interaction->told().size());
            finished = true;
        });
        // This has to come before the join: it processes events, so the error the worker waits for
        // can be shown. Joining first would leave both threads waiting for each other.
        QTRY_VERIFY(finished.load());
        waiting.join();
        // One message from the first worker plus the one shown before displayError1 returned.
        QCOMPARE(toldAtReturn, 2);
        // On the UI thread it shows the error at once instead of waiting for itself.
        browser->displayError1(std::runtime_error("on the UI thread"), QStringLiteral("UI Error"));
        QCOMPARE(interaction->told().size(), 3);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in this
// source file, so its moc output is included right after.
QTEST_MAIN(tst_BrowserTab)
#include "tst_BrowserTab.moc"
