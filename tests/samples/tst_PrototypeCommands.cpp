// test-labels: gui
// The prototype browser's commands: its placeholders (menus, tool items, tab and pane menus,
// Table View and SQL buttons) say so when chosen, a drop-down item's body opens no menu, the
// attribute table's Properties answers Ctrl+Enter, the pane toggles do nothing without a main
// window, the SQL editor's context menu follows the editor's state and its settings take effect,
// the Max Results field keeps digits only and feeds the main window's maximum, "Don't show this
// next time" changes the start-up choice in memory, "Cut" opens the connection dialog and the
// hidden configure image the preferences' test-connection page; and the spare utilities' XML
// object pair reports "not supported".
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "connection/ui/ConnectionDialogWindow.h"
#include "preferences/Preferences.h"
#include "preferences/ui/MainPreferences.h"
#include "shell/OmbrelMainApp.h"
#include "samples/encrypter/LdifUtils.h"
#include "samples/encrypter/Utils.h"
#include "samples/ui/TestLdap.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using samples::ui::TestLdap;

namespace {

// Reduces a menu to caption and enabled state. Separators are left out because they would add an
// entry that is no command. A QMap compares by key, so the tests that use this check which items
// exist and whether they are enabled, but not their order in the menu. Two items with the same
// caption would collapse into one entry, the later one winning.
QMap<QString, bool> enabledItems(QMenu *menu)
{
    QMap<QString, bool> items;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            items.insert(a->text(), a->isEnabled());
    }
    return items;
}

} // namespace

// The windows here are built from default Options, so no test needs a server. State outside a
// window, such as the preferences, the clipboard and the main window's maximum, lives on from one
// test to the next, so a test sets or checks what it depends on before acting.
class tst_PrototypeCommands : public QObject
{
    Q_OBJECT

    test::SettingsHome home;

private Q_SLOTS:
    void placeholderSaysSoWhenChosen()
    {
        TestLdap window(TestLdap::Options{});
        QString text;
        // The handler is set up before the command is triggered: the text is compared right after
        // trigger() returns, so the box has to be read and accepted while that call is still
        // running.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            box->accept();
        });
        // Triggering the menu's own action runs its handler without popping up the menu, so no
        // open menu is left to hold the input.
        window.menuBar()->actions().constFirst()->trigger();
        QCOMPARE(text, TestLdap::placeholderText(QStringLiteral("File")));
        QVERIFY(text.contains(QLatin1String("placeholder")));

        // A double click on a connection tab (its default selection) answers the same way.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            box->accept();
        });
        // The signal is emitted by hand with tab index 0, which reaches the connected handler
        // without a mouse event having to hit the tab.
        Q_EMIT window.connectionTabs()->tabBar()->tabBarDoubleClicked(0);
        QCOMPARE(text, TestLdap::placeholderText(QStringLiteral("Double click on a connection tab")));
    }

    // Every region's placeholder commands answer with the placeholder text naming the command
    // (no command is left without an answer).
    void everyPlaceholderAnswers_data()
    {
        // "object" is the objectName the command is looked up by, and "command" is the name
        // expected inside the placeholder text. The two are the same in the rows below, but they
        // check different things: that the command can be found, and that its answer names it.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("command");
        QTest::newRow("tool item") << "Rebind" << "Rebind";
        QTest::newRow("cool bar") << "Save" << "Save";
        QTest::newRow("Add menu") << "New User" << "New User";
        QTest::newRow("Add menu cascade") << "Select" << "Select";
        QTest::newRow("folder refresh") << "Refresh" << "Refresh";
        QTest::newRow("arrow item menu") << "Save As.." << "Save As..";
        QTest::newRow("tab menu") << "Close This Connection" << "Close This Connection";
        QTest::newRow("tab menu all") << "Close All Connections" << "Close All Connections";
        QTest::newRow("inner tab menu") << "Close All Search Tabs" << "Close All Search Tabs";
        QTest::newRow("Table View radio") << "Show AD Names" << "Show AD Names";
        QTest::newRow("Set Search Base") << "Set Search Base" << "Set Search Base";
        QTest::newRow("Add/Remove Columns") << "Add/Remove Columns" << "Add/Remove Columns";
        QTest::newRow("Export or Schedule") << "Export or Schedule" << "Export or Schedule";
        QTest::newRow("attribute menu") << "Locate DN in DIT" << "Locate DN in DIT";
        QTest::newRow("attribute menu mnemonic") << "Copy Value" << "Copy Value";
        QTest::newRow("edit value with") << "Password Editor" << "Password Editor";
        QTest::newRow("restore editor") << "Restore Default Editor" << "Restore Default Editor";
        QTest::newRow("SQL Run") << "Run" << "Run";
        QTest::newRow("SQL Show History") << "Show History" << "Show History";
        QTest::newRow("SQL layout") << "Traditional Ldap Layout" << "Traditional Ldap Layout";
        QTest::newRow("Add to the SQL") << "Add to the SQL" << "Add to the SQL";
        QTest::newRow("connection list") << "Delete Connection" << "Delete Connection";
        QTest::newRow("bottom minimise") << "Minimize" << "Minimize";
    }

    void everyPlaceholderAnswers()
    {
        QFETCH(QString, object);
        QFETCH(QString, command);
        home.enter();
        TestLdap window(TestLdap::Options{});
        QString text;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            box->accept();
        });
        // The SQL tab's "Run" and the cool bar's "Run" share a name: buttons are looked at first.
        if (auto *button = window.findChild<QAbstractButton *>(object))
            button->click();
        else if (auto *action = window.findChild<QAction *>(object))
            action->trigger();
        else
            QFAIL(qPrintable(QStringLiteral("no command %1").arg(object)));
        // QTRY_COMPARE keeps the event loop running while it waits, so an answer that arrives only
        // after click() or trigger() has returned still counts. If no box appears, text stays
        // empty and the row fails.
        QTRY_COMPARE(text, TestLdap::placeholderText(command));
    }

    void dropDownBodyOpensNoMenu()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        window.show();
        auto *backward = window.findChild<QAction *>(QStringLiteral("Backward"));
        QVERIFY(backward && backward->menu());
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("New Browser"))->menu());  // a push item
        // actions() also returns separators, so a separator added to or removed from this menu
        // changes the count of 11 just as a command does.
        QCOMPARE(window.addMenu()->actions().size(), 11);
        // The flag shows that the handler ran at all. Without it, a body that opened no box would
        // pass, since the check on the menu sits inside the handler.
        bool answered = false;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            answered = true;
            QVERIFY(!backward->menu()->isVisible());
            box->accept();
        });
        // Triggering the action stands for a click on the item's body. The menu's visibility is
        // checked while the box is up, the moment at which a wrongly opened menu would still be
        // showing.
        backward->trigger();
        QTRY_VERIFY(answered);
    }

    void propertiesAnswersCtrlEnter()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        window.show();
        window.activateWindow();
        // Qt delivers shortcuts and keyboard focus only in the active window, so the key press
        // further down means nothing until activation has really happened.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Both tab widgets go to their first page before setFocus(), because a widget on a hidden
        // page cannot take the focus.
        window.innerTabs()->setCurrentIndex(0);
        window.connectionTabs()->setCurrentIndex(0);
        QTableWidget *table = window.attributeTable();
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        // The caption reads Alt+Enter; the key bound is Ctrl+Enter.
        const auto properties = window.attributeTableMenu()->findChild<QAction *>(QStringLiteral("Properties"));
        QVERIFY(properties);
        // In a Qt menu caption the part after the tab is only displayed in the shortcut column and
        // binds no key, which is why caption and working key can differ.
        QCOMPARE(properties->text(), QStringLiteral("Prop&erties\tAlt+Enter"));
        QString text;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            box->accept();
        });
        QTest::keyClick(table, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(text, TestLdap::placeholderText(QStringLiteral("Properties")));
    }

    void paneTogglesDoNothingWithoutAMainWindow()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        // The current browser is static state that another test could have set. The toggles answer
        // with noBrowserTabText only when there is none, so this is checked first.
        QVERIFY(!shell::OmbrelMainApp::currentOmbrelBrowser());
        for (const char *name : {"showHideConnections", "showHideConsole"}) {
            // Cleared on each pass, so the second toggle cannot succeed on the message left by the
            // first.
            window.statusBar()->clearMessage();
            auto *toggle = window.findChild<QAction *>(QString::fromLatin1(name));
            QVERIFY(toggle);
            toggle->trigger();
            QCOMPARE(window.statusBar()->currentMessage(), TestLdap::noBrowserTabText);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(window.findChild<QAction *>(QStringLiteral("showHideConnections"))->toolTip(),
                 QStringLiteral("Show list of Connections"));
        // The blank at the end belongs to the expected tooltip; the comparison is exact.
        QCOMPARE(window.findChild<QAction *>(QStringLiteral("showHideConsole"))->toolTip(), QStringLiteral("Show log window "));
    }

    void maxResultsFieldFeedsTheMainWindowMaximum()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        QLineEdit *field = window.maxLimitText();
        QCOMPARE(field->text(), QStringLiteral("1000"));
        field->selectAll();
        // With the old text selected, "2" replaces "1000", "5" is appended and "x" is refused,
        // which leaves "25".
        QTest::keyClicks(field, QStringLiteral("25x"));
        QCOMPARE(field->text(), QStringLiteral("25"));
        QCOMPARE(shell::OmbrelMainApp::maxResultsText(), QStringLiteral("25"));
        field->selectAll();
        // Deleting the selection would leave an empty field. The field shows "0" instead, and the
        // same "0" goes to the main window, so the maximum is never an empty text here.
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("0"));
        QCOMPARE(shell::OmbrelMainApp::maxResultsText(), QStringLiteral("0"));
    }

    void sqlEditorSettings()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        QPlainTextEdit *editor = window.sqlEditor();
        window.propertyChange(QStringLiteral("wrap"), false);
        QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
        window.propertyChange(QStringLiteral("wrap"), true);
        QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Only the point size is compared afterwards, so the test does not depend on this font
        // family being installed.
        QFont font(QStringLiteral("DejaVu Sans Mono"), 17);
        window.propertyChange(QStringLiteral("font"), font);
        QCOMPARE(editor->font().pointSize(), 17);
        QCOMPARE(window.sqlFont().pointSize(), 17);
        window.propertyChange(QStringLiteral("colour"), QStringLiteral("red"));  // ignored
        QCOMPARE(editor->font().pointSize(), 17);
        // An invalid QVariant means no font is set: the editor falls back to the application font
        // instead of keeping the 17 point one.
        window.propertyChange(QStringLiteral("font"), QVariant());
        QCOMPARE(editor->font(), QApplication::font());
    }

    void configureImageOpensTheTestConnectionPage()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        QLabel *configure = window.configureImage(2);
        QVERIFY(configure && !configure->isVisible());
        QCOMPARE(configure->toolTip(), QStringLiteral("Double click here to configure the test connection"));
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent() hands the event straight to the label and returns once it is handled. This
        // works although the label is hidden, where a real click could not reach it, and the event
        // may live on the stack because sendEvent() takes no ownership.
        QCoreApplication::sendEvent(configure, &click);
        preferences::ui::MainPreferences *dialog = nullptr;
        // The assignment inside the condition is intended: the search is repeated until the dialog
        // exists as a child of the window, and dialog then holds it. The extra parentheses mark it
        // as deliberate.
        QTRY_VERIFY((dialog = window.findChild<preferences::ui::MainPreferences *>()));
        QVERIFY(dialog->testConnectionTreeItem());
        QCOMPARE(dialog->tree()->currentItem(), dialog->testConnectionTreeItem());
        dialog->close();
    }

    void sqlMenuFollowsTheEditor()
    {
        TestLdap window(TestLdap::Options{});
        // Text on the clipboard is what makes Paste available on an editor that is still empty.
        // The value "cn" also differs from what Cut puts there later.
        QApplication::clipboard()->setText(QStringLiteral("cn"));
        // The menu is declared after the window, its parent, so it is deleted first and takes
        // itself off the parent's child list; the window then does not delete it a second time.
        std::unique_ptr<QMenu> menu(window.createSqlMenu(&window));
        QMap<QString, bool> expected{{"Run SQL", false}, {"Undo", false},         {"Redo", false},
                                     {"Cut", false},     {"Copy", false},         {"Paste", true},
                                     {"Find/Replace", false}, {"Select All", false}};
        QCOMPARE(enabledItems(menu.get()), expected);

        QPlainTextEdit *editor = window.sqlEditor();
        // insertPlainText() is recorded as an edit that can be undone, so Undo becomes enabled.
        // setPlainText() would clear the undo history and leave it disabled.
        editor->insertPlainText(QStringLiteral("select cn from o=x"));
        editor->selectAll();
        menu.reset(window.createSqlMenu(&window));
        // Redo is left out and stays false, because nothing has been undone yet.
        for (const char *item : {"Run SQL", "Undo", "Cut", "Copy", "Paste", "Find/Replace", "Select All"})
            expected[QString::fromLatin1(item)] = true;
        QCOMPARE(enabledItems(menu.get()), expected);

        // The items act on the editor.
        for (QAction *a : menu->actions()) {
            if (a->text() == QLatin1String("Cut"))
                a->trigger();
        }
        QCOMPARE(editor->toPlainText(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("select cn from o=x"));
    }

    void dontShowAgainChangesTheStartUpChoice_data()
    {
        QTest::addColumn<bool>("showNothing");
        QTest::addColumn<bool>("showWizard");
        QTest::addColumn<bool>("connectionDialog");
        // In these rows the connection dialog takes over only when neither other choice is set:
        // false and false give true, while a chosen wizard or "show nothing" leaves it false.
        QTest::newRow("nothing else chosen") << false << false << true;
        QTest::newRow("wizard chosen") << false << true << false;
        QTest::newRow("show nothing") << true << false << false;
    }

    void dontShowAgainChangesTheStartUpChoice()
    {
        QFETCH(bool, showNothing);
        QFETCH(bool, showWizard);
        QFETCH(bool, connectionDialog);
        home.enter();
        // A reference, not a copy: the checks at the end must see what the click changed in the
        // shared preferences.
        preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
        p.showWelcomeScreen = true;
        p.showNothing = showNothing;
        p.showNewConnectionWizard = showWizard;
        // Starts as false, so a true at the end shows that the choice was really changed.
        p.showConnectionDialog = false;
        TestLdap window(TestLdap::Options{});
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("dontShowAgain"));
        QVERIFY(box);
        box->click();
        QCOMPARE(p.showWelcomeScreen, false);
        QCOMPARE(p.showNewConnectionWizard, showWizard);
        QCOMPARE(p.showConnectionDialog, connectionDialog);
    }

    void cutOpensTheConnectionDialog()
    {
        home.enter();
        TestLdap window(TestLdap::Options{});
        auto *cut = window.findChild<QAction *>(QStringLiteral("Cut"));
        QVERIFY(cut);
        cut->trigger();
        connection::ui::ConnectionDialogWindow *dialog = nullptr;
        // Nothing is set up to close the dialog from inside trigger(), so the command has to
        // return with the dialog still open. The wait asks for a visible dialog, not just an
        // existing one.
        QTRY_VERIFY((dialog = window.findChild<connection::ui::ConnectionDialogWindow *>()) && dialog->isVisible());
        dialog->close();
    }

    void xmlObjectPairIsNotSupported()
    {
        using samples::encrypter::UnsupportedXmlObjectEncoding;
        using samples::encrypter::Utils;
        try {
            Utils::serialize(QVariant(QStringLiteral("x")));
            // Reached only when no exception was thrown; QFAIL then ends the test, so a silent
            // return cannot pass.
            QFAIL("serialize returned");
        } catch (const UnsupportedXmlObjectEncoding &e) {
            QVERIFY2(e.message().contains(QLatin1String("is not supported")), e.what());
        }
        QVERIFY_THROWS_EXCEPTION(UnsupportedXmlObjectEncoding, Utils::deserialize(QStringLiteral("<x/>")));
        // The rest of the spare set answers as the value editors' helpers do.
        QCOMPARE(Utils::formatBytes(1025), QStringLiteral("1 KB (1025 Bytes)"));
        // The limit counts the characters kept, not the dots: of ten characters the first three
        // and last three stay, and with "..." the result is nine long.
        QCOMPARE(Utils::shorten(QStringLiteral("abcdefghij"), 6), std::optional<QString>(QStringLiteral("abc...hij")));
        // In LDIF a value that starts with "<" would be read as a URL reference, so it must be
        // encoded. A colon matters only at the start, so "a:b" can stay plain.
        QVERIFY(samples::encrypter::LdifUtils::mustEncode(QStringLiteral("<x")));
        QVERIFY(!samples::encrypter::LdifUtils::mustEncode(QStringLiteral("a:b")));
    }
};

// Because the class with Q_OBJECT is defined in this .cpp, the moc output has to be included after
// it, or the test's meta-object code would be missing at link time.
QTEST_MAIN(tst_PrototypeCommands)
#include "tst_PrototypeCommands.moc"
