// test-labels: gui ldap
// The main window's File > Reconnect on a slapd tab, then Edit > Cut, Copy and Paste, with
// the windows Paste opens closed at once by the user (before, and while, their operation
// runs): the program must go on with the new session, the entries must be copied or moved as
// asked, and nothing may be freed twice (the sanitized run checks the memory).
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "StoppedProcess.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionCommands.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using progressmonitor::EntryOperationWindow;
using progressmonitor::TreeOperations;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QString base = test::SlapdFixture::baseDn();

QByteArray data()
{
    QByteArray ldif = SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"Src", "Dst", "Dst2"})
                      + SlapdFixture::devices({"one", "two", "three"}, "ou=Src,dc=example,dc=com");
    // A subtree big enough that a copy is still running when its window is closed.
    ldif += "dn: ou=Big,ou=Src,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Big\n\n";
    for (int i = 0; i < 300; ++i) {
        const QByteArray n = QByteArray::number(i);
        ldif += "dn: cn=d" + n + ",ou=Big,ou=Src,dc=example,dc=com\nobjectClass: device\ncn: d" + n + "\n\n";
    }
    return ldif;
}

QList<EntryOperationWindow *> entryWindows()
{
    return test::shownWindows<EntryOperationWindow>();
}

} // namespace

class tst_ReconnectThenPaste : public QObject, public test::EntryTreeDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<ldap::LDAPConnection> check;
    OmbrelMainAppWindow *window = nullptr;

    OmbrelBrowserView *view() const { return window->currentFrame()->browserView(); }
    OmbrelBrowserView *drivenView() const override { return view(); }

    bool exists(const QString &dn) { return test::entryExists(*check, dn); }

    void trigger(const char *action) { window->action(QString::fromLatin1(action))->trigger(); }

    // Paste, then closes the window it opened at once, as a user would (which cancels the
    // operation at its next step), and waits until the operation has ended.
    void pasteAndClose()
    {
        trigger("pasteAction");
        const QList<EntryOperationWindow *> opened = entryWindows();
        QCOMPARE(opened.size(), 1);
        const std::shared_ptr<progressmonitor::JobRun> run = opened.first()->run();
        QVERIFY(run);
        opened.first()->close();
        QVERIFY(entryWindows().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(run->outcome() != progressmonitor::JobRun::Outcome::Running, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        connection::ui::registerConnectionCommands();
        browser::ui::registerBrowserCommands();
        check = bed.administratorSession();
        auto fields = bed.fields(QStringLiteral("Reconnected"), test::DirectoryTestBed::Bind::Administrator);
        fields.entryCountLimit = QStringLiteral("1000");
        window = &bed.mainWindow();
        window->openBrowserTab(browser::OmbrelBrowser::create(bed.definition(fields), bed.administratorSession(), false, false));
        QTRY_VERIFY_WITH_TIMEOUT(model()->rowCount() == 1
                                     && model()->itemData(model()->index(0, 0), "AlreadyExpanded").toBool(),
                                 20000);
    }

    void cleanupTestCase()
    {
        bed.finish();
        TreeOperations::clear();
    }

    // Reconnect gives the tab a new session; Cut, Copy and Paste after it, each Paste's window
    // closed at once, leave the tab working: a Paste left to run copies with the new session.
    void reconnectThenCutCopyPaste()
    {
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        QVERIFY(browser);
        const auto before = browser->getConn();
        trigger("reconnectAction");
        QVERIFY(browser->getConn() && browser->getConn() != before);
        QVERIFY(browser->getConn()->isBound());

        expand("ou=Src," + base);
        expand("ou=Dst," + base);
        select("cn=one,ou=Src," + base);
        trigger("cutAction");
        QCOMPARE(TreeOperations::latestOperation(), QStringLiteral("CUT"));
        trigger("copyAction");
        QCOMPARE(TreeOperations::latestOperation(), QString());
        // Pasted on the entry itself, as the three commands leave the selection: a copy is
        // never put into itself, so it is refused before any window opens.
        bed.interaction().clear();
        trigger("pasteAction");
        QVERIFY(entryWindows().isEmpty());
        QCOMPARE(bed.interaction().notes().size(), 1);
        QCOMPARE(bed.interaction().notes().first().title, QStringLiteral("Copy Entry"));
        select("ou=Dst," + base);
        pasteAndClose();
        select("cn=three,ou=Src," + base);
        trigger("cutAction");
        select("ou=Dst," + base);
        pasteAndClose();

        select("cn=two,ou=Src," + base);
        trigger("copyAction");
        expand("ou=Dst2," + base);
        select("ou=Dst2," + base);
        trigger("pasteAction");
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=two,ou=Dst2," + base), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(entryWindows().isEmpty(), 20000);
        QVERIFY(exists("cn=two,ou=Src," + base));
        QCOMPARE(browser->getConn(), OmbrelMainApp::currentOmbrelBrowser()->getConn());
        QVERIFY(browser->getConn()->isBound());
    }

    // A copy of a subtree whose window is closed while it runs stops at its next step; the
    // tab and its session stay usable.
    void windowClosedWhileRunning()
    {
        trigger("reconnectAction");
        select("ou=Big,ou=Src," + base);
        trigger("copyAction");
        select("ou=Dst2," + base);
        trigger("pasteAction");
        const QList<EntryOperationWindow *> opened = entryWindows();
        QCOMPARE(opened.size(), 1);
        const QPointer<EntryOperationWindow> shown = opened.first();
        const std::shared_ptr<progressmonitor::JobRun> run = shown->run();
        {
            // The server is held from the paste on, so the copy is still running when its
            // window closes, however fast it would go (a window whose job has ended has gone by
            // itself); the close must end its wait for the held server.
            const test::StoppedProcess frozen(
                test::StoppedProcess::fromPidFile(bed.slapd().dir() + QStringLiteral("/slapd.pid")));
            QVERIFY2(shown && run->outcome() == progressmonitor::JobRun::Outcome::Running,
                     "the copy ended before the server was held");
            shown->close();
            QTRY_VERIFY_WITH_TIMEOUT(run->outcome() != progressmonitor::JobRun::Outcome::Running, 20000);
        }
        QCOMPARE(run->outcome(), progressmonitor::JobRun::Outcome::Cancelled);
        QTRY_VERIFY_WITH_TIMEOUT(entryWindows().isEmpty(), 20000);
        QVERIFY(OmbrelMainApp::currentOmbrelBrowser()->getConn()->isBound());
    }
};

QTEST_MAIN(tst_ReconnectThenPaste)
#include "tst_ReconnectThenPaste.moc"
