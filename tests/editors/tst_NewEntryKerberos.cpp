// test-labels: ad gui
// The new-entry wizard's user screen on a connection without TLS, with the administrator's
// Kerberos ticket: the entry is added on the tab's sealed session and the password goes
// through the domain integration (never in clear); the new user binds with it over LDAPS.
// Where the user cannot be created so (no integration, another domain), the creation is
// refused before anything is sent, whatever the definition says about SSL, and the wizard
// stays open with its values.
#include "AdTestBed.h"
#include "NewEntryWizards.h"
#include "SettingsHome.h"
#include "../connection/AnsweringInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "editors/newentry/NewEntryRules.h"
#include "editors/newentry/ui/CreateADUserScreen.h"
#include "editors/newentry/ui/NewEntry.h"
#include "jacob/WinFunctions.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/DirectoryServices.h"
#include "shell/OmbrelMainApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using editors::newentry::NewEntryRules;
using editors::newentry::ui::CreateADUserScreen;
using editors::newentry::ui::NewEntry;
using ldap::LDAPConnection;

// Creates a user through the wizard on a Kerberos session without TLS, once with success and then
// in the two cases where creation must be refused. What decides between them is the provider set
// in DirectoryServices, a process-wide setting: initTestCase installs one that uses WinFunctions,
// and refusedCreationKeepsTheWizard replaces it for each of its rows. The successful test must
// stay first, since the refusal test leaves an empty provider behind. Messages to the user are
// caught by the shared interaction and read through told().
class tst_NewEntryKerberos : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::SettingsHome home;
    // Holds the ticket cache of this run. QTemporaryDir deletes the directory with the test
    // object, so the administrator's ticket does not stay on disk.
    QTemporaryDir caches;
    std::shared_ptr<test::AnsweringInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QVERIFY(home.isValid());
        home.enter();
        interaction = test::AnsweringInteraction::install();
        // The ticket comes before the session below, which authenticates with it. Both a kinit
        // that did not finish and one with a non-zero exit code stop the run.
        const auto ticket = ad.kinit("Administrator@" + ad.realm(), ad.adminPassword(), caches.filePath("ticket"));
        QVERIFY2(ticket.finished && ticket.exitCode == 0, qPrintable(ticket.describe("kinit")));
        // As the program installs it: passwords through the domain integration.
        progressmonitor::DirectoryServices::setProvider([](std::shared_ptr<LDAPConnection> session) {
            // Only the password setter and the domain lookup are filled in. The setter captures
            // the shared pointer by value, which keeps the session alive for as long as the
            // service exists.
            progressmonitor::DirectoryServices services;
            services.setPassword = [session](const QString &dn, const QString &password) {
                jacob::WinFunctions::createPassword(dn, password, session);
            };
            services.loggedOnDomain = [] { return jacob::WinFunctions::getDomainName(); };
            return services;
        });
        const auto session = test::adKerberosSession(ad);
        browser = browser::OmbrelBrowser::create(test::adKerberosDefinition(ad, QStringLiteral("Kerberos")), session,
                                                 false, false);
        QVERIFY(browser->checkIfActiveDirectory());
        // The precondition of the whole class: with TLS on the session the password could travel
        // over LDAP directly, and the tests would prove nothing about the other way.
        QVERIFY(!session->isTLS());
    }
    void cleanupTestCase()
    {
        // The wizards go first because they work on the browser, which is released next. This also
        // runs after a skipped initTestCase, when the browser is still empty and reset() does
        // nothing.
        test::closeNewEntryWizards();
        browser.reset();
        progressmonitor::DirectoryServices::setProvider({});
        test::endNewEntryTests();
        test::AdFixture::forgetTicket(caches.filePath("empty"));
    }

    void userWithPasswordThroughTheIntegration()
    {
        auto *w = new NewEntry(nullptr, browser, std::nullopt, ad.ouDn(), QString(), NewEntryRules::user_screen);
        w->rdnValueText(0)->setText(QStringLiteral("Ticket User"));
        w->nextButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !w->busy() && w->page() == NewEntry::Page::Attributes; }, 15000));
        auto *screen = dynamic_cast<CreateADUserScreen *>(w->adScreen());
        QVERIFY(screen);
        const QString password = QStringLiteral("Ticket-Pass7");
        screen->lastNameText()->setText(QStringLiteral("User"));
        screen->passwordText()->setText(password);
        screen->confirmPasswordText()->setText(password);
        screen->preWindowsNameText()->setText(QStringLiteral("ticketuser"));
        // The box is on at the start and has to be off here, or the domain controller would refuse
        // the simple bind that ends this test.
        screen->userMustChangePasswordButton()->setChecked(false);
        QVERIFY(w->finishButton()->isEnabled());
        QPointer<NewEntry> guard(w);
        w->finishButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return guard.isNull() || !guard->isVisible(); }, 20000));
        // The window closing is not enough: no message may have been shown on the way. If one was,
        // its text is printed with the failure.
        QVERIFY2(interaction->told().isEmpty(), qPrintable(interaction->told().join('\n')));

        // A new connection over LDAPS, apart from the tab's session, binds as the new user. It
        // succeeds only if the domain holds the very password that was typed.
        auto bound = std::make_shared<LDAPConnection>();
        bound->connectTls(ad.host(), ad.ldapsPort(), LDAPConnection::TlsMode::Ldaps);
        bound->bind(3, QStringLiteral("cn=Ticket User,") + ad.ouDn(), password.toUtf8());
        QVERIFY(bound->isBound());
    }

    void refusedCreationKeepsTheWizard_data()
    {
        QTest::addColumn<QString>("domain");  // of the computer; empty: no domain integration
        QTest::addColumn<QString>("told");
        // An empty domain means that loggedOnDomain is left as overLdap returns it. The expected
        // texts are beginnings, since the test compares with startsWith.
        QTest::newRow("no integration") << QString()
                                        << "SSL Connection Required: You must use SSL Connection to create Active "
                                           "Directory User";
        QTest::newRow("another domain") << "other.test" << "Different Domains: To create an entry your computer domain "
                                                           "must be same \nas the connection domain\n";
    }
    void refusedCreationKeepsTheWizard()
    {
        QFETCH(QString, domain);
        QFETCH(QString, told);
        // The guard is set up before the provider is changed, so the provider is cleared on every
        // way out, including a QVERIFY that returns early. It does not bring back the one from
        // initTestCase.
        const auto integration = qScopeGuard([] { progressmonitor::DirectoryServices::setProvider({}); });
        progressmonitor::DirectoryServices::setProvider([domain](std::shared_ptr<LDAPConnection> session) {
            auto services = progressmonitor::DirectoryServices::overLdap(session);
            if (!domain.isEmpty())
                services.loggedOnDomain = [domain] { return std::optional<QString>(domain); };
            return services;
        });
        // The definition claims SSL; the tab's session has no TLS: the session decides.
        const auto session = test::adKerberosSession(ad);
        auto claiming = browser::OmbrelBrowser::create(
            test::adKerberosDefinition(ad, QStringLiteral("Claims SSL"), test::ClaimsSsl::Yes), session, false, false);
        // Declared after the browser it refers to, so it runs while that variable still exists. It
        // also runs before the provider is cleared, as guards are undone in reverse order.
        const auto closeTab = qScopeGuard([&claiming] {
            shell::OmbrelMainApp::removeBrowser(claiming);
            claiming.reset();
        });
        // This class has no init(), so messages are cleared here. The count of exactly one message
        // further down depends on it.
        interaction->clearAll();

        auto *w = new NewEntry(nullptr, claiming, std::nullopt, ad.ouDn(), QString(), NewEntryRules::user_screen);
        const QPointer<NewEntry> guard(w);
        w->show();
        w->rdnValueText(0)->setText(QStringLiteral("Refused User"));
        w->nextButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !w->busy() && w->page() == NewEntry::Page::Attributes; }, 15000));
        auto *screen = dynamic_cast<CreateADUserScreen *>(w->adScreen());
        QVERIFY(screen);
        screen->lastNameText()->setText(QStringLiteral("User"));
        screen->passwordText()->setText(QStringLiteral("Refused-Pass7"));
        screen->confirmPasswordText()->setText(QStringLiteral("Refused-Pass7"));
        screen->preWindowsNameText()->setText(QStringLiteral("refuseduser"));
        QVERIFY(w->finishButton()->isEnabled());
        w->finishButton()->click();
        // Off while the run goes on: a second press cannot start a second run.
        QVERIFY(!w->finishButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!interaction->told().isEmpty(), 20000);
        QVERIFY2(interaction->told().first().startsWith(told), qPrintable(interaction->told().join('\n')));
        // The wizard stays with every typed value, and Finish comes back.
        QTRY_VERIFY_WITH_TIMEOUT(guard && w->finishButton()->isEnabled(), 20000);
        QVERIFY(w->isVisible());
        QCOMPARE(screen->lastNameText()->text(), QStringLiteral("User"));
        QCOMPARE(screen->passwordText()->text(), QStringLiteral("Refused-Pass7"));
        QCOMPARE(screen->preWindowsNameText()->text(), QStringLiteral("refuseduser"));
        // Both checks together show that the refusal was told once and was not followed by a
        // second message from a failed add.
        QCOMPARE(interaction->told().size(), 1);
        // Nothing was added.
        try {
            // The read is meant to throw. The result code is compared as well, because a lost
            // connection would throw too and would not prove that the entry is absent.
            session->read(QStringLiteral("cn=Refused User,") + ad.ouDn(), {QStringLiteral("cn")});
            QFAIL("the refused user was added");
        } catch (const ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(ldap::LDAPException::NO_SUCH_OBJECT));
        }
        // The wizard is deleted here and not left to the final clean-up, so it is gone before the
        // guards drop its browser and clear the provider.
        w->closeWizard();
        delete w;
    }
};

QTEST_MAIN(tst_NewEntryKerberos)
#include "tst_NewEntryKerberos.moc"
