// test-labels: gui ldap
// Where the new-entry wizard opens from: each of the main window's twelve New Entry commands
// opens it on its own start screen for the tab in front (before any entry was shown: no
// current DN, no rows), and so does the tab's add menu.
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/newentry/ui/NewEntry.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QtTest>

using namespace ombrel;
using editors::newentry::ui::NewEntry;
using shell::ui::OmbrelMainAppWindow;

namespace {

QList<NewEntry *> openWizards()
{
    return ombrel::test::shownWindows<NewEntry>();
}

} // namespace

class tst_NewEntryCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SettingsHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    OmbrelMainAppWindow *window = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        home.enter();
        QString error;
        QVERIFY2(bed.start(&error), qPrintable(error));
        interaction = bed.sharedInteraction();
        window = &bed.mainWindow();
        // Opened without waiting for its tree: the commands are tried before any entry is shown.
        browser = bed.connectedBrowser(bed.definition(QStringLiteral("Commands")));
        window->openBrowserTab(browser);
        QVERIFY(window->currentFrame());
    }
    void cleanup()
    {
        for (NewEntry *w : openWizards())
            w->closeWizard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase()
    {
        browser.reset();
        bed.finish();
    }

    void mainWindowCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("page");
        const int dn = int(NewEntry::Page::DistinguishedName);
        QTest::newRow("user") << "newUserAction" << "Create User" << dn;
        QTest::newRow("group") << "newGroupAction" << "Create Group" << dn;
        QTest::newRow("wizard") << "newEntryWizardAction" << "New Entry Wizard" << int(NewEntry::Page::Kind);
        QTest::newRow("scratch") << "newEntryFromAction" << "Create new entry" << int(NewEntry::Page::ObjectClasses);
        QTest::newRow("person") << "newLdapPersonAction" << "Create Person Object" << dn;
        QTest::newRow("organizational person") << "newOrganizationalPersonAction"
                                               << "Create Organizational Person Object" << dn;
        QTest::newRow("address book") << "newAddressBookAction" << "Create Address Book Entry Object" << dn;
        QTest::newRow("organization") << "newOrganizationAction" << "Create Organization Object" << dn;
        QTest::newRow("unit") << "newOrganizationalUnitAction" << "Create Organization Unit Object" << dn;
        QTest::newRow("unique group") << "newUniqueGroupAction" << "Create Unique Group Object" << dn;
        QTest::newRow("container") << "newAdContainerAction" << "Create Container Object" << dn;
        QTest::newRow("computer") << "newAdComputerAction" << "Create Computer Object" << dn;
    }
    void mainWindowCommands()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(int, page);
        QAction *a = window->action(action);
        QVERIFY(a);
        // What is tested is the hand-over; the enabling by server kind has its own tests.
        a->setEnabled(true);
        a->trigger();
        const QList<NewEntry *> wizards = openWizards();
        QCOMPARE(wizards.size(), 1);
        NewEntry *w = wizards.first();
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(int(w->page()), page);
        QCOMPARE(w->browser(), browser);
        // No entry shown yet: no current DN.
        if (w->parentCombo())
            QCOMPARE(w->parentCombo()->currentText(), QString());
        if (w->searchBaseCombo())
            QCOMPARE(w->searchBaseCombo()->currentText(), QString());
        QVERIFY(interaction->told().isEmpty());
    }

    // The tab's add menu opens the wizard too.
    void addMenuOfTheTab()
    {
        browser::ui::OmbrelBrowserView *view = window->currentFrame()->browserView();
        QVERIFY(view && view->addMenu());
        QAction *newUser = nullptr;
        for (QAction *a : view->addMenu()->actions()) {
            if (a->text() == QLatin1String("New User"))
                newUser = a;
        }
        QVERIFY(newUser);
        newUser->trigger();
        const QList<NewEntry *> wizards = openWizards();
        QCOMPARE(wizards.size(), 1);
        QCOMPARE(wizards.first()->windowTitle(), QStringLiteral("Create User"));
    }
};

QTEST_MAIN(tst_NewEntryCommands)
#include "tst_NewEntryCommands.moc"
