// test-labels: ldap
// The certificates a tab accepted for its session, as the program's own front-tab answers
// give them to later connects of the same connection (the reads of each domain controller):
// host names compare without letter case, and a "This Session Only" answer given for another
// server of the connection holds for the rest of the tab's session, and for that tab only.
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "SlapdFixture.h"
#include "TestPki.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QtTest>

using namespace ombrel;
using connection::ConnectionDO;
using connection::OmbrelConnection;
using messagebox::CertificateTrust;
using test::ScriptedInteraction;
using test::SlapdFixture;
using test::TestPki;

class tst_ControllerSessionTrust : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    std::shared_ptr<ScriptedInteraction> interaction;

    std::shared_ptr<ConnectionDO> definition(const QString &host, const QString &name = QStringLiteral("Domain")) const
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = name,
            .hostName = host,
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(slapd.ldapsPort()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = SlapdFixture::userDn(),
            .password = SlapdFixture::userPassword(),
            .entryCountLimit = QStringLiteral("1000"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = true});
    }

    // A connect as the reads of another controller make it: a session of its own.
    bool connects(const QString &host, const QString &name = QStringLiteral("Domain")) const
    {
        const auto session = OmbrelConnection().CreateLdapConnection(definition(host, name), {});
        const bool bound = session && session->isBound();
        if (session)
            session->disconnect();
        return bound;
    }

    // A tab of the connection in front, at "localhost", holding the server certificate it
    // accepted when it was opened.
    std::shared_ptr<browser::OmbrelBrowser> tabInFront(const QString &name = QStringLiteral("Domain")) const
    {
        auto tab = browser::OmbrelBrowser::create(definition(QStringLiteral("localhost"), name), nullptr, true, false);
        tab->setCert(TestPki::derOf(slapd.pki().serverCert()));
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(tab);
        return tab;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
    }

    void init()
    {
        interaction = std::make_shared<ScriptedInteraction>();
        interaction->setDefaultCertificateAnswer(CertificateTrust::TrustAnswer::AcceptOnce);
        messagebox::installInteraction(interaction);
    }

    void cleanup()
    {
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        messagebox::resetInteraction();
        home.reset();
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    // The tab's own server reached under its name in other letters is not asked about.
    void hostNamesCompareWithoutCase_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("upper") << QStringLiteral("LOCALHOST");
        QTest::newRow("mixed") << QStringLiteral("LocalHost");
    }
    void hostNamesCompareWithoutCase()
    {
        QFETCH(QString, host);
        const auto tab = tabInFront();
        QVERIFY(connects(host));
        QCOMPARE(interaction->certificateQuestions().size(), 0);
    }

    // Another server of the connection is asked about once; after "This Session Only" the
    // tab's later reads there (in any letter case) go on without a question. A tab of another
    // connection, or no tab, keeps nothing of it.
    void thisSessionOnlyHoldsForTheTabsSession()
    {
        const auto tab = tabInFront();
        QVERIFY(connects(QStringLiteral("127.0.0.1")));
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        QCOMPARE(interaction->certificateQuestions().at(0).host, QStringLiteral("127.0.0.1"));
        QVERIFY(connects(QStringLiteral("127.0.0.1")));
        QVERIFY(connects(QStringLiteral("127.0.0.1")));
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        QCOMPARE(tab->sessionCertificates().size(), 1);

        // Another connection's connect asks, and leaves this tab's list alone.
        QVERIFY(connects(QStringLiteral("127.0.0.1"), QStringLiteral("Other")));
        QCOMPARE(interaction->certificateQuestions().size(), 2);
        QCOMPARE(tab->sessionCertificates().size(), 1);

        // The acceptance belongs to that tab: with a new tab of the connection in front, the
        // question comes again.
        const auto newTab = tabInFront();
        QVERIFY(connects(QStringLiteral("127.0.0.1")));
        QCOMPARE(interaction->certificateQuestions().size(), 3);
    }
};

QTEST_MAIN(tst_ControllerSessionTrust)
#include "tst_ControllerSessionTrust.moc"
