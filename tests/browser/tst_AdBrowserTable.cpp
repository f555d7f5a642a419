// test-labels: ad
// Reading entries and levels of a Samba domain controller as the browse road does: a group
// of more than 1,500 members read completely (ranged values), SID and GUID values shown as
// text, and levels read with a size limit (marked only when cut) and with paging.
#include "AdFixture.h"
#include "KeyStoreHome.h"

#include "browser/EntryReader.h"
#include "browser/LevelReader.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QRegularExpression>
#include <QtTest>

using namespace ombrel;
using browser::EntryReader;
using browser::LevelReader;
using browser::OmbrelBrowser;
using connection::ConnectionDO;
using test::AdFixture;

namespace {
constexpr int kMembers = 1600;
}

class tst_AdBrowserTable : public QObject
{
    Q_OBJECT

    AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<OmbrelBrowser> browser;
    QString crowdDn;
    QString groupDn;

    static QList<browser::OmbrelAttribute> rowsNamed(const EntryReader::Result &result, const QString &name)
    {
        QList<browser::OmbrelAttribute> rows;
        for (const auto &row : result.rows)
            if (row.getAttribute().compare(name, Qt::CaseInsensitive) == 0)
                rows << row;
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        singletons::ReadWriteFileSingleton::resetForTesting();
        const auto d = ad.adminOverLdaps(QStringLiteral("AD table"), 60);
        browser = OmbrelBrowser::create(d, connection::OmbrelConnection().CreateLdapConnection(d, {}), true, false);
        QVERIFY(browser && browser->getConn());

        // A container of contacts (no passwords: they are quick to add) and a group holding
        // every one of them.
        crowdDn = QStringLiteral("OU=Crowd,") + ad.ouDn();
        groupDn = QStringLiteral("CN=Crowd Group,") + crowdDn;
        QByteArray ldif = "dn: " + crowdDn.toUtf8() + "\nobjectClass: organizationalUnit\n\n";
        QByteArray group = "dn: " + groupDn.toUtf8() + "\nobjectClass: group\nsAMAccountName: crowdgroup\n";
        for (int i = 0; i < kMembers; ++i) {
            const QByteArray dn = "CN=Member " + QByteArray::number(i) + "," + crowdDn.toUtf8();
            ldif += "dn: " + dn + "\nobjectClass: contact\n\n";
            group += "member: " + dn + "\n";
        }
        ldif += group + "\n";
        const auto added = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif, 300000);
        QVERIFY2(added.finished && added.exitCode == 0, qPrintable(added.describe("ldapadd")));
    }
    void cleanupTestCase()
    {
        browser.reset();
        shell::OmbrelMainApp::reset();
    }

    // Every member comes back, whether the server cuts "member" into ranges or not.
    void rangedMembersReadCompletely()
    {
        const auto conn = browser->getConn();
        QCOMPARE(EntryReader::readAllValues(*conn, groupDn, QStringLiteral("member")).size(), kMembers);
        const EntryReader::Result result = EntryReader::read(browser, groupDn, {QStringLiteral("member")}, std::nullopt, 0);
        QVERIFY(!result.error);
        const auto members = rowsNamed(result, QStringLiteral("member"));
        QCOMPARE(members.size(), kMembers);
        QVERIFY(std::any_of(members.cbegin(), members.cend(), [](const browser::OmbrelAttribute &row) {
            return row.getValue().value_or(QString()).startsWith(QLatin1String("CN=Member 1599,"));
        }));
    }

    // The security identifier and the GUID of a user read as text, not as bytes.
    void sidAndGuidAsText()
    {
        const EntryReader::Result result = EntryReader::read(
            browser, ad.userDn(), {QStringLiteral("objectSid"), QStringLiteral("objectGUID")}, std::nullopt, 0);
        QVERIFY(!result.error);
        const auto sid = rowsNamed(result, QStringLiteral("objectSid"));
        const auto guid = rowsNamed(result, QStringLiteral("objectGUID"));
        QCOMPARE(sid.size(), 1);
        QCOMPARE(guid.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^S-1-5-21(-\\d+)+$")).match(*sid.first().getValue()).hasMatch(),
                 qPrintable(*sid.first().getValue()));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{?[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}?$"))
                     .match(*guid.first().getValue())
                     .hasMatch(),
                 qPrintable(*guid.first().getValue()));
    }

    // Max Results 1000 without paging: a truncated level is marked on Active Directory too,
    // and a level that was not cut never is. (Samba 4.17 ignores the size limit a client
    // asks for and sends the whole level with success, so there only the second half holds.)
    // With paging and no limit every child comes, page after page.
    void levelsWithLimitAndPaging()
    {
        LevelReader::Request request;
        request.base = crowdDn;
        request.attributes = OmbrelBrowser::subAttr;
        request.maxResults = 1000;
        request.pageSize = 0;
        LevelReader::Result limited = LevelReader(browser).readLevel(request);
        QVERIFY(!limited.failure);
        QVERIFY(limited.readErrors.isEmpty());
        if (limited.sizeLimitAt) {
            QCOMPARE(*limited.sizeLimitAt, 1000);
            QCOMPARE(limited.items.size(), 1000);
        } else {
            QCOMPARE(limited.items.size(), kMembers + 1);
        }

        request.maxResults = 0;
        request.pageSize = 100;
        LevelReader::Result all = LevelReader(browser).readLevel(request);
        QVERIFY(!all.failure);
        QVERIFY(!all.sizeLimitAt);
        QCOMPARE(all.items.size(), kMembers + 1);  // the contacts and their group
    }
};

QTEST_MAIN(tst_AdBrowserTable)
#include "tst_AdBrowserTable.moc"
