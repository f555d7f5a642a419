// test-labels: ad
// Against a Samba domain controller: the controls form lists the deleted user with the
// show-deleted control (sent critical, before the paging control) and paging on; the
// connection test, credentials check and base-DN fetch leave their verdicts on the button.
#include "AdTestBed.h"
#include "KeyStoreHome.h"
#include "RecordingMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "preferences/Preferences.h"
#include "progressmonitor/BaseDNOperation.h"
#include "progressmonitor/ResultButton.h"
#include "progressmonitor/TestConnectionOperation.h"
#include "progressmonitor/TestCredentials.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QRegularExpression>
#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::browser::OmbrelBrowser;
using ombrel::connection::ConnectionDO;
using ombrel::connection::OmbrelConnection;
using ombrel::editors::add::util::CreateAttributeList;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::shell::OmbrelMainApp;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::test::AdFixture;

namespace {

using Monitor = ombrel::test::RecordingMonitor;
using Button = ombrel::test::RecordingButton;

} // namespace

class tst_AdConnectionChecks : public QObject
{
    Q_OBJECT

    AdFixture ad;
    ombrel::test::KeyStoreHome home;  // its trusted store holds the DC's certificate

    std::shared_ptr<ConnectionDO> definition(bool ssl, const QString &bindDn, const QString &password) const
    {
        return ombrel::test::adDefinition(ad, QStringLiteral("AD"), ssl, bindDn, password);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // The certificate names the DC, not the address connected to: the user pinned it there.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
    }
    void cleanup() { OmbrelMainApp::reset(); }

    void showDeletedListsTheDeletedUser()
    {
        ReadWriteFileSingleton::preferences().variable_5 = true;
        ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("2");  // several pages
        const auto d = definition(true, ad.adminDn(), ad.adminPassword());
        OmbrelConnection connection;
        const auto browser = OmbrelBrowser::create(d, connection.CreateLdapConnection(d, {}), true,
                                                   false);
        const QString filter = QStringLiteral("(&(objectClass=user)(isDeleted=TRUE))");
        const QStringList attributes{QStringLiteral("distinguishedName")};

        const auto deleted = CreateAttributeList::LdapItemChildList(
            ad.baseDn(), LDAPConnection::SCOPE_SUB, filter, attributes, true, browser,
            {QLatin1String(CreateAttributeList::SHOW_DELETED_OID)});
        const QString cn = ad.deletedUserDn().section(QLatin1Char(','), 0, 0);  // CN=<name>
        QStringList found;
        for (const auto &item : deleted) {
            QCOMPARE(item.getParentDn(), ad.baseDn());
            if (item.getDn().startsWith(cn)
                && item.getDn().endsWith(QLatin1Char(',') + ad.deletedObjectsDn(), Qt::CaseInsensitive))
                found << item.getDn();
        }
        QCOMPARE(found.size(), 1);

        // Without the control the deleted user is not there.
        const auto live = CreateAttributeList::LdapItemChildList(ad.baseDn(), LDAPConnection::SCOPE_SUB, filter,
                                                                 attributes, true, browser, {});
        QVERIFY(live.isEmpty());

        // Paging over several pages lists every user once.
        const auto users = CreateAttributeList::LdapItemChildList(
            ad.baseDn(), LDAPConnection::SCOPE_SUB, QStringLiteral("(&(objectClass=user)(!(objectClass=computer)))"),
            attributes, true, browser, {});
        for (const QString &dn : ad.userDns())
            QCOMPARE(std::count_if(users.begin(), users.end(), [&](const auto &i) { return i.getDn().compare(dn, Qt::CaseInsensitive) == 0; }), 1);
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("bindDn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caption");
        QTest::newRow("test over LDAPS") << "test" << true << "" << "" << "Successfull";
        QTest::newRow("test over plain LDAP") << "test" << false << "" << "" << "Successfull";
        QTest::newRow("test on a closed port") << "test-closed" << false << "" << "" << "Failed - Retry?";
        QTest::newRow("credentials valid") << "credentials" << true << ad.adminDn() << ad.adminPassword()
                                           << "Valid Credentials";
        QTest::newRow("credentials of the user") << "credentials" << true << ad.userDn() << ad.userPassword()
                                                 << "Valid Credentials";
        QTest::newRow("credentials wrong") << "credentials" << true << ad.userDn() << "not-the-password"
                                           << "Invalid Credentials - Retry?";
        QTest::newRow("credentials over plain LDAP: refused") << "credentials" << false << ad.adminDn()
                                                              << ad.adminPassword() << "Strong Authentication Required";
    }
    void verdicts()
    {
        QFETCH(QString, operation);
        QFETCH(bool, ssl);
        QFETCH(QString, bindDn);
        QFETCH(QString, password);
        QFETCH(QString, caption);
        auto d = definition(ssl, bindDn, password);
        if (operation == QLatin1String("test-closed"))
            d->setPort(QStringLiteral("1389"));
        Monitor monitor;
        Button button;
        if (operation.startsWith(QLatin1String("test")))
            TestConnectionOperation(d, &button).run(monitor);
        else
            TestCredentials(d, &button).run(monitor);
        QCOMPARE(button.text(), caption);
        if (operation == QLatin1String("test-closed"))
            QCOMPARE(monitor.taskNames, QStringList{"Unable to Connect due to: Connect Error"});
    }

    void baseDnFetch()
    {
        // The naming contexts as an independent reader sees them.
        const auto r = ad.runLdapTool(QStringLiteral("ldapsearch"),
                                      {QStringLiteral("-x"), QStringLiteral("-H"), ad.ldapUrl(), QStringLiteral("-LLL"),
                                       QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("-b"), QString(),
                                       QStringLiteral("namingContexts")});
        const int expected = int(QString::fromUtf8(r.out).count(QRegularExpression(QStringLiteral("^namingContexts: "),
                                                                                   QRegularExpression::MultilineOption)));
        QVERIFY2(expected >= 3, r.out.constData());
        Monitor monitor;
        Button button;
        BaseDNOperation fetch(definition(true, {}, {}), &button);
        fetch.run(monitor);
        QCOMPARE(button.text(), QStringLiteral("Successfull (%1)").arg(expected));
        QCOMPARE(fetch.baseDNList->size(), expected);
    }
};

QTEST_GUILESS_MAIN(tst_AdConnectionChecks)
#include "tst_AdConnectionChecks.moc"
