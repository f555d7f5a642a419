// test-labels: ad gui
// test-fixture: two-dcs
// "Show Values from All DC's" on two domain controllers of one domain: lastLogon is kept by
// each controller on its own, so each row shows its controller's own value; each controller
// is read on a session of its own and the tab's session and definition stay as they were.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "groups/ui/ShowMultiDCAttributeValueDialog.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ombrel;

class tst_MultiDcValuesTwoDcs : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    QString dc1, dc2;

    std::shared_ptr<connection::ConnectionDO> definitionFor(const QString &host) const
    {
        auto d = ad.adminOverLdaps(QStringLiteral("AD"));
        d->setHostName(host);
        return d;
    }

    QString lastLogonAt(const QString &host, const QString &dn)
    {
        ldap::LDAPConnection admin;
        admin.connectTls(host, ad.ldapsPort(), ldap::LDAPConnection::TlsMode::Ldaps);
        admin.bind(3, ad.adminDn(), ad.adminPassword().toUtf8());
        auto results = admin.search(dn, 0, QStringLiteral("(objectClass=*)"), {QStringLiteral("lastLogon")}, false);
        while (results->hasMore()) {
            const ldap::LDAPEntry entry = results->next();
            if (const auto *a = entry.getAttribute(QStringLiteral("lastLogon")))
                return a->getStringValueArray().value(0);
        }
        return QString();
    }

    // One failed bind and then a good one: the controller records the logon in lastLogon.
    void logOn(const QString &host, const QString &dn)
    {
        ldap::LDAPConnection wrong;
        wrong.connectTls(host, ad.ldapsPort(), ldap::LDAPConnection::TlsMode::Ldaps);
        QVERIFY_THROWS_EXCEPTION(ldap::LDAPException, wrong.bind(3, dn, QByteArrayLiteral("not-the-password")));
        ldap::LDAPConnection good;
        good.connectTls(host, ad.ldapsPort(), ldap::LDAPConnection::TlsMode::Ldaps);
        good.bind(3, dn, ad.userPassword().toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        if (qEnvironmentVariable("OMBREL_AD2_DC2_HOSTNAME").isEmpty())
            QSKIP("needs the two-controller fixture (tests/fixtures/samba/run-in-two-dcs)");
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        dc1 = qEnvironmentVariable("OMBREL_AD2_DC1_HOSTNAME");
        dc2 = qEnvironmentVariable("OMBREL_AD2_DC2_HOSTNAME");
        home.pinPemFile(ad.certFile(), dc1, ad.ldapsPort());
        home.pinPemFile(qEnvironmentVariable("OMBREL_AD2_DC2_CERT_FILE"), dc2, ad.ldapsPort());
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void eachControllerItsOwnValue()
    {
        const QString user = ad.userDn();
        // A logon at DC1, then a later one at DC2: each records only its own.
        logOn(dc1, user);
        logOn(dc2, user);
        const QString atDc1 = lastLogonAt(dc1, user);
        const QString atDc2 = lastLogonAt(dc2, user);
        QVERIFY2(atDc1.toLongLong() > 0 && atDc2.toLongLong() > atDc1.toLongLong(),
                 qPrintable(atDc1 + QLatin1Char(' ') + atDc2));

        const auto definition = definitionFor(dc1);
        const auto session = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        QVERIFY(session);
        auto browser = browser::OmbrelBrowser::create(definition, session, true, false);
        browser->loadSchema();
        auto *dialog = new groups::ui::ShowMultiDCAttributeValueDialog(
            nullptr, browser, user, QStringLiteral("lastLogon"),
            QStringList{QStringLiteral("--Domain Controllers--"), dc1, dc2});
        QSignalSpy read(dialog, &groups::ui::ShowMultiDCAttributeValueDialog::readFinished);
        QVERIFY(read.wait(60000));
        const auto rows = dialog->results();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).reportingAttribute, dc1);
        QCOMPARE(rows.at(1).reportingAttribute, dc2);
        QCOMPARE(rows.at(0).value.value_or(QString()), atDc1);
        QCOMPARE(rows.at(1).value.value_or(QString()), atDc2);
        delete dialog;
        QCOMPARE(browser->getConn(), session);
        QCOMPARE(browser->getConnectionDO(), definition);
        QCOMPARE(definition->getHostName(), dc1);
    }
};

QTEST_MAIN(tst_MultiDcValuesTwoDcs)
#include "tst_MultiDcValuesTwoDcs.moc"
