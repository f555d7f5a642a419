// test-labels: gui ldap
// The Preferences window's settings taking effect on a connection tab over a real slapd:
// "Rename Entry" defaults keep the old RDN value, a new date pattern shows in the open tab's
// attribute table at once, and "Welcome" with a connection opens that tab's own Welcome tab.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TreeCommands.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "preferences/Preferences.h"
#include "preferences/ui/GeneralPage.h"
#include "preferences/ui/MainPreferences.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using preferences::ui::MainPreferences;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

// Changes settings through the Preferences window and checks what they do to one connection tab
// shared by the tests. initTestCase() starts the directory server, then fills admin, window and
// view, which the later slots use without a null check. The slots run in the order they are
// declared and leave their settings changed, so a new slot placed between two others can alter
// what the next one starts from. okOnPage() makes a change the way a user does, shownValue() reads
// the result from the tab's table, and admin reads the directory itself.
class tst_PreferencesOnSlapd : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    std::shared_ptr<ldap::LDAPConnection> admin;
    // Points at the main window inside bed, which owns it; it must not be deleted here or used
    // after bed.finish().
    OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;

    // Opens the window on the page, lets `edit` change it, then presses OK.
    void okOnPage(const QString &screen, const std::function<void(MainPreferences *)> &edit)
    {
        // Not deleted here: the window goes away by itself once it has closed. The tests that wait
        // for a QPointer to become null rely on the same behaviour.
        auto *prefs = new MainPreferences(window, nullptr, screen);
        prefs->show();
        edit(prefs);
        prefs->okPressed();
    }

    // The text the attribute table shows for the attribute, or "" without such a row.
    QString shownValue(const QString &attribute)
    {
        // The names are compared without regard to letter case, so asking for "createTimeStamp"
        // also finds a row labelled "createTimestamp". Column 1 of the model holds the value text;
        // the first matching row wins when an attribute has several.
        browser::ui::AttributeTableView *table = view->attributeTable();
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            if (table->rowAt(r).getAttribute().compare(attribute, Qt::CaseInsensitive) == 0)
                return table->model()->index(r, 1).data().toString();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // A skip in initTestCase() skips the whole class, so a machine on which the server cannot
        // be started reports a skip with the reason and no failure.
        if (!bed.startInOwnHome(&error))
            QSKIP(qPrintable(error));
        ReadWriteFileSingleton::setValuesCreatedAfter2Release();
        admin = bed.administratorSession();
        window = &bed.mainWindow();
        auto definition = bed.definition(QStringLiteral("prefs"));
        // The bind DN has to be in the definition before openTab() receives it.
        definition->setBindDN(SlapdFixture::rootDn());
        view = bed.openTab(definition, bed.administratorSession());
        QVERIFY(view);
    }

    void cleanupTestCase() { bed.finish(); }

    // "Restore Defaults" then OK on "Rename Entry": a rename keeps the old RDN value.
    void renameKeepsTheOldValue()
    {
        const QString oldDn = QStringLiteral("ou=Before,dc=example,dc=com");
        const QString newDn = QStringLiteral("ou=After,dc=example,dc=com");
        admin->add(ldap::LDAPEntry(oldDn, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit")),
                                          ldap::LDAPAttribute(QStringLiteral("ou"), QStringLiteral("Before"))}));
        // This flag reads the other way round from its name: while it is true a rename drops the
        // old RDN value, and after "Restore Defaults" it is false and the value stays. The check
        // before the change proves that the defaults really alter something.
        QVERIFY(ReadWriteFileSingleton::preferences().renameEntryKeepOldValue);
        okOnPage(MainPreferences::CREATE_RENAMEENTRY_SCREEN,
                 [](MainPreferences *p) { p->restoreDefaultsPressed(); });
        QVERIFY(!ReadWriteFileSingleton::preferences().renameEntryKeepOldValue);

        progressmonitor::TreeOperations::renameEntry(browser::ui::TreeCommands::treeTab(*view), oldDn,
                                                     QStringLiteral("ou=Before"), QStringLiteral("ou=After"), {});
        QStringList values;
        // The rename is not finished when renameEntry() returns, so the new DN is polled for up to
        // ten seconds. Until the entry exists under that name read() may throw; that counts as
        // "not yet" and leads to another try, as does an entry without ou values.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                try {
                    const ldap::LDAPEntry entry = admin->read(newDn, {QStringLiteral("ou")});
                    const ldap::LDAPAttribute *ou = entry.getAttribute(QStringLiteral("ou"));
                    values = ou ? ou->getStringValueArray() : QStringList();
                    return !values.isEmpty();
                } catch (const std::exception &) {
                    return false;
                }
            }(),
            10000);
        // A directory server promises no order for the values of an attribute, so they are sorted
        // before being compared with a fixed list.
        values.sort();
        QCOMPARE(values, (QStringList{"After", "Before"}));
        // Removes the renamed entry so that the shared directory is left without it for the slots
        // that follow.
        admin->deleteEntry(newDn);
    }

    // Apply with "dd-MM-yy": the generalized times the open tab shows follow at once.
    void datePatternReachesTheOpenTab()
    {
        // Puts the display format back in step with the stored pattern before the table is loaded,
        // so the "before" text does not depend on a format set elsewhere.
        util::GTTimestamp::setFastOutDateFormat(util::JavaDateFormat(ReadWriteFileSingleton::getFormatDate()));
        ReadWriteFileSingleton::preferences().variable_2 = true;
        bool done = false;
        view->setInputToCurrentTable(SlapdFixture::baseDn(), [&done] { done = true; });
        // The table loads asynchronously; reading a row before the callback has run could find the
        // previous content or no row.
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        // Matches a text that ends in three two-digit groups in brackets: "(02-01-24)" fits, while
        // "(01/02/24)" and "(2024-01-02)" do not. The old text must fail this pattern, otherwise
        // the later match would prove nothing about the change.
        static const QRegularExpression shortDate(QStringLiteral("\\(\\d\\d-\\d\\d-\\d\\d\\)$"));
        const QString before = shownValue(QStringLiteral("createTimeStamp"));
        QVERIFY2(before.endsWith(QLatin1Char(')')), qPrintable(before));
        QVERIFY(!shortDate.match(before).hasMatch());

        okOnPage(MainPreferences::CREATE_GENERAL_SCREEN, [](MainPreferences *p) {
            auto *general = qobject_cast<preferences::ui::GeneralPage *>(p->page());
            general->formatDates()->setChecked(true);
            general->dateFormatCombo()->setEditText(QStringLiteral("dd-MM-yy"));
        });
        // No reload is requested after OK, so a match can only come from the open table following
        // the new pattern by itself.
        QTRY_VERIFY_WITH_TIMEOUT(shortDate.match(shownValue(QStringLiteral("createTimeStamp"))).hasMatch(), 10000);
    }

    // The view menu of the tab's attribute table opens the window on Value Editors, or on
    // the page shown last, with the tab's window as its parent.
    void viewMenuOpeners()
    {
        // Triggers the view menu's action with this text and returns a Preferences window that is
        // visible afterwards, or null when there is no menu or no such window. It can look for the
        // window right after trigger() because the window is not modal and does not hold up the
        // call.
        const auto trigger = [this](const QString &text) -> MainPreferences * {
            QMenu *menu = view->viewMenu();
            if (!menu)
                return nullptr;
            for (QAction *a : menu->actions())
                if (a->text() == text)
                    a->trigger();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<MainPreferences *>(w); p && p->isVisible())
                    return p;
            return nullptr;
        };
        QPointer<MainPreferences> prefs = trigger(QStringLiteral("Show Value Editors"));
        QVERIFY(prefs);
        QCOMPARE(prefs->page()->id(), MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        QCOMPARE(prefs->parentWidget(), view->window());
        // Selecting another tree item already records that page as the last one shown. Cancel does
        // not take this back, which is why "Preferences..." opens on the log page below.
        prefs->tree()->setCurrentItem(prefs->treeItem(MainPreferences::CREATE_LOG_SCREEN));
        prefs->cancelPressed();
        // Waits until the window is really destroyed; the next trigger() searches the top-level
        // windows and should not meet this one.
        QTRY_VERIFY(!prefs);
        prefs = trigger(QStringLiteral("Preferences..."));
        QVERIFY(prefs);
        QCOMPARE(prefs->page()->id(), MainPreferences::CREATE_LOG_SCREEN);
        prefs->cancelPressed();
        QTRY_VERIFY(!prefs);
    }

    // "Welcome" with a connection: the tab's own Welcome tab, made once and then selected.
    void welcomeInTheConnectionTab()
    {
        // Counts the Welcome tabs inside the connection tab, so a second one made by mistake is
        // noticed even if it is not the current tab.
        const auto welcomes = [this] {
            int n = 0;
            for (int i = 0; i < view->tabFolder()->count(); ++i)
                n += qobject_cast<shell::ui::WelcomeTab *>(view->tabFolder()->widget(i)) ? 1 : 0;
            return n;
        };
        const int mainTabs = window->tabFolder()->count();
        window->action(QStringLiteral("welcomeAction"))->trigger();
        QCOMPARE(welcomes(), 1);
        QVERIFY(qobject_cast<shell::ui::WelcomeTab *>(view->tabFolder()->currentWidget()));
        // Moves away from the Welcome tab first; without this the second trigger would pass even
        // if it selected nothing.
        view->tabFolder()->setCurrentIndex(0);
        window->action(QStringLiteral("welcomeAction"))->trigger();
        QCOMPARE(welcomes(), 1);
        QVERIFY(qobject_cast<shell::ui::WelcomeTab *>(view->tabFolder()->currentWidget()));
        // The main window's own tab count is unchanged, so the Welcome tab went into the
        // connection tab and not beside it.
        QCOMPARE(window->tabFolder()->count(), mainTabs);
    }
};

QTEST_MAIN(tst_PreferencesOnSlapd)
#include "tst_PreferencesOnSlapd.moc"
