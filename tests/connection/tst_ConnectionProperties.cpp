// test-labels: gui ldap
// "Connection Properties for <name>" on its real widgets: the header and tabs, the name check
// (another saved name in any letter case refused, the own name's letter case free), the
// referral buttons as stored, OK writing back and reaching the maximum-results value of the
// tab in front, Cancel changing nothing, Test/Fetch never sending the bind DN (slapd's own
// log), and Fetch listing the naming contexts in the server's order.
#include "AnsweringInteraction.h"
#include "KeyStoreHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionWizardPage1.h"
#include "connection/ui/ConnectionWizardPage2.h"
#include "connection/ui/ConnectionWizardPage3.h"
#include "preferences/ui/ConnectionPreferences.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// A TCP relay in front of slapd that keeps every byte the client sent, so a test can show
// what reached the server.
class RecordingRelay : public QObject
{
public:
    explicit RecordingRelay(quint16 target) : m_target(target)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                auto *upstream = new QTcpSocket(client);
                upstream->connectToHost(QHostAddress::LocalHost, m_target);
                QObject::connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
                    const QByteArray data = client->readAll();
                    sent += data;
                    upstream->write(data);
                });
                QObject::connect(upstream, &QTcpSocket::readyRead, client,
                                 [client, upstream] { client->write(upstream->readAll()); });
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->close(); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    QByteArray sent;

private:
    QTcpServer m_server;
    quint16 m_target;
};

using namespace ombrel;
using connection::ConnectionDO;
using preferences::ui::ConnectionPreferences;
using shell::OmbrelMainApp;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

class tst_ConnectionProperties : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    std::shared_ptr<test::AnsweringInteraction> interaction;
    std::shared_ptr<ConnectionDO> lab;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(&error), qPrintable(error));
        ReadWriteFileSingleton::resetForTesting();
        interaction = test::AnsweringInteraction::install();
    }

    void init()
    {
        interaction->clearAll();
        lab = std::make_shared<ConnectionDO>(ConnectionDO::Fields{.connectionName = "Lab",
                                                                  .hostName = SlapdFixture::host(),
                                                                  .baseDn = "",
                                                                  .port = QString::number(slapd.port()),
                                                                  .protocol = "LDAP v3",
                                                                  .bindDN = SlapdFixture::userDn(),
                                                                  .password = "never-sent-secret",
                                                                  .entryCountLimit = "1000",
                                                                  .timeout = "0",
                                                                  .filter = "(objectclass=*)",
                                                                  .simpleAuthentication = true});
        auto &list = ReadWriteFileSingleton::preferences().connectionsVector;
        list = {lab, std::make_shared<ConnectionDO>(ConnectionDO::Fields{.connectionName = "Sales", .hostName = "h"})};
    }

    void testHeaderAndNameCheck()
    {
        ConnectionPreferences dialog(nullptr, lab);
        auto *header = dialog.getConnectionPropertiesForLabel();
        QCOMPARE(header->text(), "Connection Properties for Lab");
        QCOMPARE((QStringList{dialog.tabs()->tabText(0), dialog.tabs()->tabText(1), dialog.tabs()->tabText(2)}),
                 (QStringList{"Host Parameter", "Credentials", "Connection Options"}));
        QCOMPARE(dialog.tabs()->currentIndex(), 0);
        QVERIFY(dialog.okButton()->isEnabled());

        auto *name = dialog.hostParameter()->getConnectionName();
        name->setText("sales");
        QCOMPARE(header->text(), "Connection Name \"sales\" already exists");
        QVERIFY(header->styleSheet().contains("red"));
        QVERIFY(!dialog.okButton()->isEnabled());
        // The own name in another letter case is free; the header names the stored name.
        name->setText("LAB");
        QCOMPARE(header->text(), "Connection Properties for Lab");
        QVERIFY(dialog.okButton()->isEnabled());
        dialog.hostParameter()->getHostName()->setEditText("");
        QCOMPARE(header->text(), "Hostname must be specified");
        QVERIFY(!dialog.okButton()->isEnabled());
    }

    void testReferralsAndAuthenticationAsStored()
    {
        ConnectionPreferences dialog(nullptr, lab);
        auto *options = dialog.options();
        for (QRadioButton *b : {options->getAnoymousRefrralButton(), options->getBindReferralButton(),
                                options->getAuthReferalButton(), options->getRebingReferralButton()})
            QVERIFY(!b->isChecked());
        QVERIFY(dialog.credentials()->getSimpleAuthenticationButton()->isChecked());
        QCOMPARE(dialog.credentials()->getPassword()->text(), "never-sent-secret");
        dialog.accept();
        QVERIFY(!lab->isAnonymousReferrals() && !lab->isBindReferrals() && !lab->isAuthReferrals()
                && !lab->isRebingReferrals());
    }

    // OK writes the controls back and the tab in front showing this connection takes the new
    // entry-count limit; Cancel leaves the record alone.
    void testOkAndCancel()
    {
        const auto browser = browser::OmbrelBrowser::create(lab, nullptr, false, false);
        OmbrelMainApp::updateMaximumText("1000");
        {
            ConnectionPreferences dialog(nullptr, lab);
            dialog.options()->getEntryCountLimit()->setText("50");
            dialog.hostParameter()->getConnectionName()->setText("lab");
            dialog.reject();
        }
        QCOMPARE(lab->getEntryCountLimit(), "1000");
        QCOMPARE(lab->getConnectionName(), "Lab");
        {
            ConnectionPreferences dialog(nullptr, lab);
            dialog.options()->getEntryCountLimit()->setText("50");
            dialog.credentials()->getBindDN()->setText("cn=other");
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        }
        QCOMPARE(lab->getEntryCountLimit(), "50");
        QCOMPARE(lab->getBindDN(), "cn=other");
        QCOMPARE(OmbrelMainApp::maxResultsText(), "50");
        OmbrelMainApp::removeBrowser(browser);
    }

    // Fetch Base DNs on a server with several naming contexts: the properties dialog lists
    // them as the root DSE does and selects its first; the wizard's page sorts them.
    void testFetchOrderOfTheNamingContexts()
    {
        SlapdFixture several;
        SlapdFixture::Options options;
        options.extraSuffixes = {"dc=zeta", "dc=alpha", "dc=mid"};
        QString error;
        QVERIFY2(several.start(options, &error), qPrintable(error));
        const QStringList serverOrder{"dc=zeta", "dc=alpha", "dc=mid", SlapdFixture::baseDn()};
        const auto listed = [](const QComboBox *box) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            return items;
        };

        lab->setPort(QString::number(several.port()));
        ConnectionPreferences dialog(nullptr, lab);
        dialog.show();
        auto *host = dialog.hostParameter();
        QTest::mouseClick(host->getFetchDnsButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(host->getFetchDnsButton()->text(), "Successfull (4)", 10000);
        QTRY_COMPARE_WITH_TIMEOUT(host->getBaseDn()->count(), 4, 10000);
        QCOMPARE(listed(host->getBaseDn()), serverOrder);
        QCOMPARE(host->getBaseDn()->currentText(), "dc=zeta");

        connection::ui::ConnectionWizardPage1 page;
        page.show();
        page.getHostName()->setEditText(SlapdFixture::host());
        page.getPort()->setEditText(QString::number(several.port()));
        QTest::mouseClick(page.getFetchDnsButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.getBaseDn()->count(), 4, 10000);
        QCOMPARE(listed(page.getBaseDn()), (QStringList{"dc=alpha", SlapdFixture::baseDn(), "dc=mid", "dc=zeta"}));
        QCOMPARE(page.getBaseDn()->currentText(), "dc=alpha");
    }

    void testTestAndFetchSendNoCredentials()
    {
        RecordingRelay relay(slapd.port());
        lab->setPort(QString::number(relay.port()));
        ConnectionPreferences dialog(nullptr, lab);
        dialog.show();
        auto *host = dialog.hostParameter();
        QTest::mouseClick(host->getTestConnectionButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(host->getTestConnectionButton()->text(), "Successfull", 10000);
        // The test's job ends a moment after its outcome shows; only then does the page start another.
        QTRY_VERIFY_WITH_TIMEOUT(host->getTestConnectionButton()->isEnabled(), 10000);
        QTest::mouseClick(host->getFetchDnsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(host->getFetchDnsButton()->text().startsWith("Successfull"), 10000);
        // The list is filled when the fetch's job ends, which may come after the button's text.
        QTRY_COMPARE_WITH_TIMEOUT(host->getBaseDn()->currentText(), SlapdFixture::baseDn(), 10000);
        // What reached the server: requests, but neither the bind DN nor the password.
        QVERIFY(!relay.sent.isEmpty());
        QVERIFY(!relay.sent.contains(SlapdFixture::userDn().toUtf8()));
        QVERIFY(!relay.sent.contains("never-sent-secret"));

        // The credentials check does send them (the relay sees it), so the relay would tell.
        dialog.tabs()->setCurrentIndex(1);
        QTest::mouseClick(dialog.credentials()->getCheckCredentialsButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.credentials()->getCheckCredentialsButton()->text(),
                                  "Invalid Credentials - Retry?", 10000);
        QVERIFY(relay.sent.contains(SlapdFixture::userDn().toUtf8()));
    }
};

QTEST_MAIN(tst_ConnectionProperties)
#include "tst_ConnectionProperties.moc"
