// test-labels: gui ldap
// A connection's name shows in its tab as typed and makes no keyboard shortcut; the tab still
// finds its connection. The small dialogs press their default button on Enter and cancel on
// Escape, and the Preferences window closes on Escape.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/ApplicationExitDialog.h"
#include "messagebox/ui/DialogBase.h"
#include "messagebox/ui/LdifImportWarningDialog.h"
#include "preferences/ui/MainPreferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace ombrel;
using messagebox::ui::DialogBase;

namespace {

// The tab's text as the tab bar shows it (and a screen reader reads it).
QString shownTabText(QTabBar *bar, int index)
{
    // tabText() would return the label with its mnemonic markup, in which "&&" stands for one
    // ampersand. The accessible name has that markup resolved, so it can be compared with the
    // typed name. A missing interface or child gives an empty string, which matches no tab sought
    // here.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(bar);
    return face && face->child(index) ? face->child(index)->text(QAccessible::Name) : QString();
}

} // namespace

using DialogMaker = std::function<DialogBase *()>;
// Lets a factory be stored as a column of the test table and fetched by QFETCH.
Q_DECLARE_METATYPE(DialogMaker)

class tst_UserTextAndKeys : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        // A tab without an ampersand, on which connectionNameShowsAsTyped() stands while it
        // presses the Alt key.
        QVERIFY(bed.openTab(bed.definition(QStringLiteral("Plain"))));
    }

    void cleanupTestCase() { bed.finish(); }

    void connectionNameShowsAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        // The letter after the last ampersand, the one a mnemonic would take. Set as a label
        // unescaped, "R&D" would show as "RD" and answer Alt+D; "A&&B" would show as "A&B" with no
        // shortcut, so that row fails on its text.
        QTest::addColumn<int>("altKey");
        QTest::newRow("one ampersand") << "R&D" << int(Qt::Key_D);
        QTest::newRow("two ampersands") << "A&&B" << int(Qt::Key_B);
    }

    void connectionNameShowsAsTyped()
    {
        QFETCH(QString, name);
        QFETCH(int, altKey);
        shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
        window.show();
        QVERIFY(bed.openTab(bed.definition(name)));
        QTabWidget *tabs = window.tabFolder();
        int index = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (shownTabText(tabs->tabBar(), i) == name)
                index = i;
        QVERIFY2(index >= 0, qPrintable(name + QStringLiteral(" is not shown as a tab")));

        // Found by text, not by position. The lambda reports a miss as -1 and leaves the check to
        // its caller, because QVERIFY returns without a value.
        const int plain = [&] {
            for (int i = 0; i < tabs->count(); ++i)
                if (shownTabText(tabs->tabBar(), i) == QLatin1String("Plain"))
                    return i;
            return -1;
        }();
        QVERIFY(plain >= 0);
        // Starting away from the new tab makes a shortcut visible as a change of index.
        tabs->setCurrentIndex(plain);
        QApplication::setActiveWindow(&window);
        // Shortcuts work only in the active window; without this wait the Alt key could do nothing
        // and the check below would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key(altKey), Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), plain);

        // The tab, chosen with the mouse, brings its own connection to the front.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        QCOMPARE(tabs->currentIndex(), index);
        QVERIFY(shell::OmbrelMainApp::currentOmbrelBrowser());
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser()->connectionName(), name);
    }

    void dialogKeys_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("returnCode");
        // The rows hold factories, so a dialog is built only when its own row runs.
        const DialogMaker exit = [] { return new messagebox::ui::ApplicationExitDialog(nullptr); };
        const DialogMaker tip = [] { return new messagebox::ui::LdifImportWarningDialog(nullptr); };
        QTest::newRow("Confirm Exit: Enter") << exit << int(Qt::Key_Return) << DialogBase::OK;
        QTest::newRow("Confirm Exit: Escape") << exit << int(Qt::Key_Escape) << DialogBase::CANCEL;
        QTest::newRow("LDIF import tip: Enter") << tip << int(Qt::Key_Return) << DialogBase::OK;
        QTest::newRow("LDIF import tip: Escape") << tip << int(Qt::Key_Escape) << DialogBase::CANCEL;
    }

    void dialogKeys()
    {
        QFETCH(DialogMaker, make);
        QFETCH(int, key);
        QFETCH(int, returnCode);
        // Turns null if the dialog deletes itself on closing, which keeps the final delete
        // harmless.
        QPointer<DialogBase> dialog(make());
        bool typed = false;
        // Registered before exec(), which blocks in its own event loop until the dialog closes;
        // the key has to be typed from inside that loop.
        test::whenShown<DialogBase>([&typed, key](DialogBase *shown) {
            typed = true;
            QTest::keyClick(shown, Qt::Key(key));
            // Nothing closed it: close it, so that the test fails on its return code.
            if (shown->isVisible())
                shown->done(99);
        });
        const int code = dialog->exec();
        // Rules out a return code that came without the key press.
        QVERIFY(typed);
        QCOMPARE(code, returnCode);
        delete dialog.data();
    }

    void preferencesCloseOnEscape()
    {
        QPointer<preferences::ui::MainPreferences> window =
            preferences::ui::MainPreferences::open(nullptr, bed.browser(), QString());
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        window->tree()->setFocus();
        // Sent to the tree, not the window: Escape must also work while a child has the focus.
        QTest::keyClick(window->tree(), Qt::Key_Escape);
        // Either outcome counts as closed: the window deleted, which clears the pointer, or merely
        // hidden, in which case the delete below frees it.
        QTRY_VERIFY(!window || !window->isVisible());
        delete window.data();
    }
};

QTEST_MAIN(tst_UserTextAndKeys)
#include "tst_UserTextAndKeys.moc"
