// test-labels: ad gui
// The directory-integration layer against the Samba domain controller and its KDC: with a
// ticket from kinit the logged-on user, domain, user DN and controller come from the default
// credential cache and GSSAPI binds; the controller list, a password set over TLS (too short:
// 19) and a move with its subtree; without a ticket the readers answer absent and the writers
// use the caller's bound session. The "Connect to Domain" dialog offers the domain.
#include "../connection/AnsweringInteraction.h"
#include "AdFixture.h"
#include "KeyStoreHome.h"

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Field.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "connection/ui/AutoConnectDialog.h"
#include "jacob/WinFunctions.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using jacob::WinFunctions;
using test::AdFixture;

class tst_DirectoryIntegration : public QObject
{
    Q_OBJECT

    AdFixture ad;
    test::KeyStoreHome home;
    QTemporaryDir caches;
    std::shared_ptr<test::AnsweringInteraction> interaction;

    void loginAs(const QString &principal, const QString &password)
    {
        const auto result = ad.kinit(principal, password, caches.filePath("ticket-" + principal.section('@', 0, 0)));
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.describe("kinit")));
    }
    void logout() { AdFixture::forgetTicket(caches.filePath("empty")); }

    std::shared_ptr<ldap::LDAPConnection> adminSession(bool tls)
    {
        auto d = std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
            .connectionName = "admin",
            .hostName = ad.host(),
            .port = QString::number(tls ? ad.ldapsPort() : ad.ldapPort()),
            .protocol = "LDAP v3",
            .bindDN = tls ? ad.adminDn() : QString(),
            .password = tls ? ad.adminPassword() : QString(),
            .entryCountLimit = "0",
            .timeout = "20",
            .filter = "(objectclass=*)",
            .ssl = tls,
            .simpleAuthentication = tls});
        return connection::OmbrelConnection().CreateLdapConnection(d, {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // The DC's own authority is trusted: its certificate names dc1.example.test.
        home.trustPemFile(ad.caFile());
        singletons::ReadWriteFileSingleton::resetForTesting();
        interaction = test::AnsweringInteraction::install();
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
    }

    void init()
    {
        interaction->clearAll();
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
    }

    void testLoggedOnIdentity()
    {
        loginAs(ad.userUpn().section('@', 0, 0) + "@" + ad.realm(), ad.userPassword());
        QCOMPARE(*WinFunctions::loggedOnPrincipal(), ad.userSam() + "@" + ad.realm());
        QCOMPARE(*WinFunctions::getDomainName(), ad.dnsDomain());
        QCOMPARE(*WinFunctions::getUserFullDNOfLoggedInUser(), ad.userDn());
        QCOMPARE(WinFunctions::getLoggedOnDomainController()->toLower(), ad.dcHostName().toLower());
        logout();
        QVERIFY(!WinFunctions::getDomainName());
        QVERIFY(!WinFunctions::getUserFullDNOfLoggedInUser());
    }

    void testControllerList()
    {
        const QString expected = "LDAP://CN=NTDS Settings,CN=DC1,CN=Servers,CN=Default-First-Site-Name,CN=Sites,"
                                 + ad.configDn();
        loginAs("Administrator@" + ad.realm(), ad.adminPassword());
        const auto rows = WinFunctions::getLDAPDC(QString());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().size(), 1);
        QCOMPARE(rows.first().first().toLower(), expected.toLower());
        QCOMPARE(connection::ui::AutoConnectDialog::controllerNames(rows, ad.dcHostName()),
                 QStringList{ad.dcHostName().toLower()});
        // The same names as a connection tab lists them for the logged-on user's domain.
        browser::OmbrelBrowser::setDomainControllerSource([] {
            return browser::OmbrelBrowser::DomainControllerPaths{
                WinFunctions::getLoggedOnDomainController().value_or(QString()), WinFunctions::getLDAPDC(QString())};
        });
        QCOMPARE(browser::OmbrelBrowser::getDomainControllersName(), QStringList{ad.dcHostName().toLower()});
        browser::OmbrelBrowser::setDomainControllerSource({});

        // The same query through the automation wrappers.
        ado::Connection connection;
        connection.setProvider("ADsDSOObject");
        connection.Open();
        ado::Command command;
        command.setActiveConnection(connection);
        command.setCommandType(1);
        command.setCommandText("SELECT ADsPath FROM 'LDAP://" + ad.configDn() + "' WHERE objectClass='nTDSDSA'");
        auto records = command.Execute();
        auto fields = records.getFields();
        QCOMPARE(fields.getCount(), 1);
        QVERIFY(!records.getEOF());
        records.MoveFirst();
        QCOMPARE(fields.getItem(0).getValue().toString().toLower(), expected.toLower());
        records.MoveNext();
        QVERIFY(records.getEOF());
        records.Close();
        connection.Close();

        // Without a ticket: the caller's bound session reads the same list.
        logout();
        const auto session = adminSession(true);
        QCOMPARE(WinFunctions::getLDAPDC(QString(), session), rows);
        connection::OmbrelConnection::closeConnection(session);
    }

    // As the logged-on administrator (a session the ticket seals): the policy refuses a
    // one-letter password (19). Without a ticket a plain session of the caller is refused
    // before anything is sent; its TLS session carries the password.
    void testCreatePassword()
    {
        loginAs("Administrator@" + ad.realm(), ad.adminPassword());
        try {
            WinFunctions::createPassword(ad.userDns().value(1), "x");
            QFAIL("the policy accepted a one-letter password");
        } catch (const ldap::LDAPException &e) {
            QVERIFY2(e.getResultCode() == 19, qPrintable(e.toString()));
        }
        logout();
        const auto plain = adminSession(false);
        try {
            WinFunctions::createPassword(ad.userDns().value(1), "x", plain);
            QFAIL("a password was sent without TLS");
        } catch (const ldap::LDAPException &e) {
            QVERIFY2(e.message().contains("SSL/TLS") || e.message().contains("bound"), qPrintable(e.message()));
        }
        connection::OmbrelConnection::closeConnection(plain);
        const auto tls = adminSession(true);
        try {
            WinFunctions::createPassword(ad.userDns().value(1), "x", tls);
            QFAIL("the policy accepted a one-letter password");
        } catch (const ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), 19);
        }
        connection::OmbrelConnection::closeConnection(tls);
    }

    // A move takes the subtree along (with the ticket; then back with the caller's session).
    void testMoveEntry()
    {
        const QString from = "OU=MoveFrom," + ad.ouDn();
        const QString to = "OU=MoveTo," + ad.ouDn();
        const QByteArray ldif = ("dn: " + from + "\nobjectClass: organizationalUnit\n\n"
                                 "dn: " + to + "\nobjectClass: organizationalUnit\n\n"
                                 "dn: OU=Branch," + from + "\nobjectClass: organizationalUnit\n\n"
                                 "dn: OU=Leaf,OU=Branch," + from + "\nobjectClass: organizationalUnit\n\n").toUtf8();
        const auto added = ad.runLdapTool("ldapadd", ad.adminBindArgs(), ldif);
        QVERIFY2(added.exitCode == 0, qPrintable(added.describe("ldapadd")));

        loginAs("Administrator@" + ad.realm(), ad.adminPassword());
        WinFunctions::moveEntry(to, "OU=Branch," + from, "OU=Branch");
        const auto found = ad.runLdapTool("ldapsearch", ad.adminBindArgs() + QStringList{"-b", to, "-LLL", "1.1"});
        QVERIFY(QString::fromUtf8(found.out).contains("OU=Leaf,OU=Branch," + to, Qt::CaseInsensitive));

        logout();
        const auto session = adminSession(true);
        WinFunctions::moveEntry(from, "OU=Branch," + to, "OU=Branch", session);
        connection::OmbrelConnection::closeConnection(session);
        const auto back = ad.runLdapTool("ldapsearch", ad.adminBindArgs() + QStringList{"-b", from, "-LLL", "1.1"});
        QVERIFY(QString::fromUtf8(back.out).contains("OU=Leaf,OU=Branch," + from, Qt::CaseInsensitive));
    }

    // "Connect to Domain" for the logged-on user: the title, the controllers, and "  Connect
    // Using SSL/TLS  " on 636 opening the connection (a plain simple bind is refused by the DC).
    void testConnectToDomainDialog()
    {
        loginAs(ad.userSam() + "@" + ad.realm(), ad.userPassword());
        connection::ui::AutoConnectDialog::Identity identity{ad.dnsDomain(), ad.userDn(), ad.dcHostName().toLower()};
        bool notFound = false;
        const auto definition = connection::ui::AutoConnectDialog::definitionFor(identity, &notFound);
        QVERIFY(notFound);
        QCOMPARE(definition->getPort(), "389");
        connection::ui::AutoConnectDialog dialog(nullptr, definition, notFound, identity);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), "Connect to Domain");
        QCOMPARE(dialog.titleLabel()->text(), "Connect to " + ad.dnsDomain() + "?");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.listing(), 30000);
        QCOMPARE(dialog.hostNameText()->currentText(), ad.dcHostName().toLower());
        QVERIFY(!dialog.connectButton()->isEnabled());
        dialog.passwordText()->setText(ad.userPassword());
        QVERIFY(dialog.connectButton()->isEnabled());
        QCOMPARE(dialog.sslConnectionButton()->text(), "  Connect Using SSL/TLS  ");

        QTest::mouseClick(dialog.connectButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!interaction->notes().isEmpty(), 30000);
        // The error is reported from the worker before the dialog hears that the attempt
        // ended; a click in between is ignored (an attempt is still running). Wait until the
        // dialog offers its buttons again, as a user sees it.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.sslConnectionButton()->isEnabled(), 30000);
        QCOMPARE(definition->getPort(), "389");
        QCOMPARE(interaction->notes().first().title, "Connection Error");
        QVERIFY(dialog.isVisible());
        QVERIFY(!singletons::ReadWriteFileSingleton::getConnectionDOOrNull(ad.dnsDomain()));

        // TLS on 636 to the controller by its name: the connection opens and, made for this
        // offer, is saved now.
        QTest::mouseClick(dialog.sslConnectionButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
        QCOMPARE(definition->getPort(), "636");
        QVERIFY(definition->isSsl());
        QCOMPARE(definition->getBindDN(), ad.userDn());
        QVERIFY(singletons::ReadWriteFileSingleton::getConnectionDOOrNull(ad.dnsDomain()));
        const auto browser = shell::OmbrelMainApp::findBrowser(ad.dnsDomain());
        QVERIFY(browser && browser->getConn()->isBound());
        shell::OmbrelMainApp::removeBrowser(browser);
        connection::OmbrelConnection::closeConnection(browser->getConn());
    }
};

QTEST_MAIN(tst_DirectoryIntegration)
#include "tst_DirectoryIntegration.moc"
