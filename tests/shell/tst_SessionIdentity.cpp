// test-labels: gui ldap
// The identity a connection tab names (status bar, Messages pane, log file) is the one its
// session is bound as: after a rebind the new DN, from the moment the bind has ended; after
// credentials the server refused, the identity it had (with the server's reason told); after a
// reconnect, the rebind identity still (or, when the server no longer takes it, a plain word of
// the fall-back).
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "connection/ui/ConnectionCommands.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/RebindDialog.h"
#include "preferences/Preferences.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/LdapModificationProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace ombrel;
using messagebox::ui::RebindDialog;
using progressmonitor::JobRun;
using progressmonitor::LdapModificationProgress;
using shell::OmbrelMainApp;
using shell::ui::BrowserTabFrame;
using shell::ui::OmbrelMainAppWindow;
using test::SlapdFixture;

class tst_SessionIdentity : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    OmbrelMainAppWindow *window = nullptr;

    // Rebinds the tab's session as the main window's command does, typing the DN and the
    // password and pressing Enter in the password field. A refused bind leaves the window
    // open: it is closed with Cancel then.
    static void rebind(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent, const QString &dn,
                       const QString &password, bool accepted = true)
    {
        test::whenShown<RebindDialog>([dn, password](RebindDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("userDNText"))->setText(dn);
            auto *passwordField = d->findChild<QLineEdit *>(QStringLiteral("passwordText"));
            QTest::keyClicks(passwordField, password);
            QTest::keyClick(passwordField, Qt::Key_Return);
            if (d->isVisible())
                d->reject();
        });
        RebindDialog dialog(parent, browser->getConnectionDO(), browser->getConn());
        QCOMPARE(dialog.exec(), accepted ? 0 : 1);
    }

    // Adds a description value through the tab's modify operation; true when the server took it.
    bool addDescription(const std::shared_ptr<browser::OmbrelBrowser> &browser, log::LogListener *log,
                               const QString &value)
    {
        auto job = std::make_shared<LdapModificationProgress>(
            progressmonitor::EntryOperationTarget::forBrowser(browser, log), LdapModificationProgress::modifyTexts(),
            QList<ldap::LDAPModification>{
                ldap::LDAPModification(ldap::LDAPModification::ADD, ldap::LDAPAttribute("description", value))},
            SlapdFixture::userDn());
        progressmonitor::JobRunner::runHere(job);
        // What the server holds afterwards tells whether the change was made.
        const auto found = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), SlapdFixture::userDn(),
                                             QStringLiteral("-s"), QStringLiteral("base"),
                                             QStringLiteral("(description=") + value + QStringLiteral(")"),
                                             QStringLiteral("1.1")});
        return found.exitCode == 0 && found.out.contains("dn:");
    }

    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // Refusals of the modify operation are told through the bed's interaction: recorded here.
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        singletons::ReadWriteFileSingleton::preferences().logToFile = true;
        window = &bed.mainWindow();
        // File > Reconnect as the program has it.
        connection::ui::registerConnectionCommands();
    }

    void cleanupTestCase()
    {
        bed.finish();
    }

    void rebindChangesTheIdentityEverywhere()
    {
        // An anonymous connection.
        auto definition = bed.definition(QStringLiteral("Audit"));
        QVERIFY(bed.openTab(definition));
        auto browser = bed.browser();
        auto *frame = qobject_cast<BrowserTabFrame *>(window->tabFolder()->currentWidget());
        QVERIFY(frame);
        frame->createErrorLogTab();
        QPlainTextEdit *messages = frame->consoleText();
        QVERIFY(messages);
        log::LogListener *log = frame->logListener();
        QCOMPARE(window->middleLeft()->text(), QStringLiteral("Anonymous"));
        QVERIFY(!addDescription(browser, log, QStringLiteral("anonymous")));  // refused: not bound

        rebind(browser, window, SlapdFixture::rootDn(), SlapdFixture::rootPassword());
        QCOMPARE(browser->getConn()->getAuthenticationDN(), SlapdFixture::rootDn());
        QCOMPARE(window->middleLeft()->text(), SlapdFixture::rootDn());
        QCOMPARE(browser->boundDN(), SlapdFixture::rootDn());
        // The definition keeps its own (empty) bind DN: the box was not ticked.
        QVERIFY(definition->getBindDN().isEmpty());

        QVERIFY(addDescription(browser, log, QStringLiteral("by admin")));
        const QString line = QStringLiteral("|  cn=admin,dc=example,dc=com |  Added : Attribute "
                                            "'description', value 'by admin' to Entry ")
                             + SlapdFixture::userDn();
        QTRY_VERIFY2(messages->toPlainText().contains(line), qPrintable(messages->toPlainText()));
        QVERIFY(!messages->toPlainText().contains(QStringLiteral("Anonymous |  Added")));
        log->waitForBackgroundWork();
        QVERIFY(!log->getFileName().isEmpty());
        QVERIFY2(fileText(log->getFileName()).contains(line), qPrintable(fileText(log->getFileName())));

        // Credentials the server refuses leave the session bound as it was: the error names the
        // server's reason and the identity in force, the status bar, the Messages pane and the
        // log file name it, and the tab's work goes on as that identity.
        QString told;
        test::whenShown<messagebox::ui::ErrorDialog>([&told](messagebox::ui::ErrorDialog *e) {
            told = e->getMessage().value_or(QString());
            test::click(e, "OK");
        });
        rebind(browser, window, SlapdFixture::rootDn(), QStringLiteral("wrong"), false);
        // A wrong password: the server sends no text of its own, so no "Reason:" line repeats the result.
        QCOMPARE(told, QStringLiteral("Invalid Credentials\nThe connection is still bound as ") + SlapdFixture::rootDn()
                              + QStringLiteral("."));
        QVERIFY(browser->getConn()->isBound());
        QCOMPARE(browser->getConn()->getAuthenticationDN(), SlapdFixture::rootDn());
        QCOMPARE(window->middleLeft()->text(), SlapdFixture::rootDn());
        QCOMPARE(log->getBindDN(), SlapdFixture::rootDn());
        const QString refusal = QStringLiteral("|  cn=admin,dc=example,dc=com |  Error: Rebind as cn=admin,dc=example,dc=com "
                                               "failed: Invalid Credentials. The connection is bound as "
                                               "cn=admin,dc=example,dc=com");
        QTRY_VERIFY2(messages->toPlainText().contains(refusal), qPrintable(messages->toPlainText()));
        log->waitForBackgroundWork();
        QVERIFY2(fileText(log->getFileName()).contains(refusal), qPrintable(fileText(log->getFileName())));
        QVERIFY(addDescription(browser, log, QStringLiteral("after the refusal")));

        window->closeAllConnections();
    }

    // File > Reconnect after a rebind binds the new session as the identity in force, not as
    // the definition; when the server no longer takes that identity, the user is told plainly
    // which identity the tab fell back to.
    void reconnectKeepsTheRebindIdentity_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passwordChangedMeanwhile");
        QTest::newRow("administrator") << SlapdFixture::rootDn() << SlapdFixture::rootPassword() << false;
        QTest::newRow("password changed meanwhile")
            << QStringLiteral("uid=user07,ou=People,dc=example,dc=com") << QStringLiteral("password07") << true;
    }
    void reconnectKeepsTheRebindIdentity()
    {
        QFETCH(QString, dn);
        QFETCH(QString, password);
        QFETCH(bool, passwordChangedMeanwhile);
        auto definition = bed.definition(QStringLiteral("Kept"));  // anonymous
        const auto closeTabs = qScopeGuard([this] { window->closeAllConnections(); });
        QVERIFY(bed.openTab(definition));
        auto browser = bed.browser();
        auto *frame = qobject_cast<BrowserTabFrame *>(window->tabFolder()->currentWidget());
        QVERIFY(frame);
        rebind(browser, window, dn, password);
        QCOMPARE(window->middleLeft()->text(), dn);
        if (passwordChangedMeanwhile) {
            QCOMPARE(slapd.ldapmodify("dn: " + dn.toUtf8() + "\nchangetype: modify\nreplace: userPassword\n"
                                      "userPassword: changed-meanwhile\n")
                         .exitCode,
                     0);
        }
        const auto restore = qScopeGuard([&] {
            if (passwordChangedMeanwhile)
                slapd.ldapmodify("dn: " + dn.toUtf8() + "\nchangetype: modify\nreplace: userPassword\n"
                                 "userPassword: " + password.toUtf8() + "\n");
        });
        bed.interaction().clear();
        const auto before = browser->getConn();
        window->action(QStringLiteral("reconnectAction"))->trigger();
        QTRY_VERIFY(browser->getConn() && browser->getConn() != before);
        if (!passwordChangedMeanwhile) {
            QCOMPARE(bed.interaction().told(), QStringList());
            QCOMPARE(browser->getConn()->getAuthenticationDN(), dn);
            QCOMPARE(window->middleLeft()->text(), dn);
            QVERIFY(addDescription(browser, frame->logListener(), QStringLiteral("after the reconnect")));
        } else {
            QCOMPARE(bed.interaction().told(),
                     QStringList{"Reconnect: The connection could not be bound again as " + dn
                                 + ": Invalid Credentials.\nIt is bound as Anonymous now."});
            QVERIFY(!browser->getConn()->isBound());
            QCOMPARE(window->middleLeft()->text(), QStringLiteral("Anonymous"));
        }
        // The definition still names no one.
        QVERIFY(definition->getBindDN().isEmpty());
    }
};

QTEST_MAIN(tst_SessionIdentity)
#include "tst_SessionIdentity.moc"
