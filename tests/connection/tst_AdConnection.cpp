// test-labels: ad
// Connecting to a real Active Directory domain controller (Samba, in its own network
// namespace) through the program's own code: LDAPS with the trust decision, the root DSE,
// and SID, GUID and time values of real entries.
#include "AdFixture.h"
#include "TestPki.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "connection/ServerTrust.h"
#include "ldap/LDAPConnection.h"
#include "ldap/TlsChainVerifier.h"
#include "util/ADTimestamp.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"
#include "util/SidGuidConverter.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest>

using namespace ombrel::connection;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::AdFixture;
using ombrel::util::ADTimestamp;
using ombrel::util::SidGuidConverter;

namespace {

// The DC's certificate names the DC, not 127.0.0.1: check the chain against the DC's CA and
// its host name, as a client that resolves the DC's name would.
class DcTrust : public ServerTrust
{
public:
    DcTrust(QByteArray ca, QString dcName) : m_ca(std::move(ca)), m_dcName(std::move(dcName)) {}
    void check(const Peer &peer, const Context &) override
    {
        ++checks;
        const auto verdict = ombrel::ldap::TlsChainVerifier::verify(peer.chain, {m_ca}, m_dcName);
        if (!verdict.trusted)
            throw LDAPException::withMessage(LDAPException::SSL_HANDSHAKE_FAILED, verdict.reason);
    }
    int checks = 0;

private:
    QByteArray m_ca;
    QString m_dcName;
};

} // namespace

class tst_AdConnection : public QObject
{
    Q_OBJECT

    AdFixture ad;
    std::shared_ptr<DcTrust> trust;

    std::shared_ptr<ConnectionDO> adminDefinition(bool ssl) const
    {
        return std::make_shared<ConnectionDO>(
            QStringLiteral("AD"), ad.host(), ad.baseDn(),
            QString::number(ssl ? ad.ldapsPort() : ad.ldapPort()), QStringLiteral("LDAP v3"),
            ad.adminDn(), ad.adminPassword(), QStringLiteral("1000"), QStringLiteral("30"),
            QStringLiteral("(objectClass=*)"), ssl);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        trust = std::make_shared<DcTrust>(ombrel::test::TestPki::derOf(ad.caFile()), ad.dcHostName());
        ServerTrust::setCurrent(trust);
        // Fixed display format and zone, so the texts below do not depend on the machine.
        ombrel::util::GTTimestamp::setFastOutDateFormat(ombrel::util::JavaDateFormat(
            QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z"), QTimeZone::utc()));
    }

    void ldapsConnectDecidesTrustThenBinds()
    {
        const int before = trust->checks;
        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), false, false, false);
        QVERIFY(conn->isBound());
        QCOMPARE(trust->checks, before + 1);
        QVERIFY(!conn->getPeerCertificateChain().isEmpty());
    }

    void plainSimpleBindIsRefusedByTheDc()
    {
        try {
            OmbrelConnection().CreateLdapConnection(adminDefinition(false), false, false, false);
            QFAIL("the DC accepted a simple bind over plain LDAP");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 8);
            QCOMPARE(e.getMessage(), QStringLiteral("Strong Authentication Required"));
        }
    }

    void rootDse()
    {
        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), false, false, false);
        const auto root = conn->read(QString(), {QStringLiteral("defaultNamingContext"),
                                                 QStringLiteral("configurationNamingContext")});
        QCOMPARE(root.getAttribute(QStringLiteral("defaultNamingContext"))->getStringValue(), ad.baseDn());
        QCOMPARE(root.getAttribute(QStringLiteral("configurationNamingContext"))->getStringValue(),
                 ad.configDn());

        QStringList dns;
        for (const auto &item : OmbrelConnection::ChildListForRootDSE(*conn))
            dns << item.dn;
        QVERIFY(dns.contains(ad.baseDn()));
        QVERIFY(dns.contains(ad.configDn()));
        QVERIFY(dns.contains(ad.schemaDn()));
        QStringList sorted = dns;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        QCOMPARE(dns, sorted);
        // "CN=Configuration,..." and "CN=Schema,..." sort before "DC=example,DC=test".
        QVERIFY(dns.indexOf(ad.configDn()) < dns.indexOf(ad.baseDn()));
    }

    void administratorSidAndGuid()
    {
        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), false, false, false);
        const auto admin = conn->read(ad.adminDn(), {QStringLiteral("objectSid"), QStringLiteral("objectGUID")});
        const QString sid = SidGuidConverter::getSIDasStringOfBytes(
            admin.getAttribute(QStringLiteral("objectSid"))->getByteValueArray().first());
        QVERIFY2(QRegularExpression(QStringLiteral("^S-1-5-21-\\d+-\\d+-\\d+-500$")).match(sid).hasMatch(),
                 qPrintable(sid));

        const QByteArray guidBytes = admin.getAttribute(QStringLiteral("objectGUID"))->getByteValueArray().first();
        const QString braced = SidGuidConverter::guidToString(guidBytes, true);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                     .match(braced)
                     .hasMatch(),
                 qPrintable(braced));
        // The filter form of the GUID text finds the same entry again.
        const QString filter = QStringLiteral("(objectGUID=%1)")
                                   .arg(SidGuidConverter::getLdapStringFromGUID(
                                       SidGuidConverter::guidToString(guidBytes, false)));
        auto results = conn->search(ad.baseDn(), LDAPConnection::SCOPE_SUB, filter, {QStringLiteral("1.1")}, false);
        // A domain controller adds continuation references to other partitions; they come
        // through as referral failures in the stream and the entries go on around them.
        QStringList found;
        int references = 0;
        while (results->hasMore()) {
            try {
                found << results->next().getDN().toLower();
            } catch (const LDAPException &e) {
                QCOMPARE(e.getResultCode(), 10);
                QVERIFY2(e.getLDAPErrorMessage().startsWith(QStringLiteral("ldaps://")), qPrintable(e.toString()));
                ++references;
            }
        }
        QCOMPARE(found, QStringList{ad.adminDn().toLower()});
        QVERIFY(references > 0);
    }

    void lastLogonTimestampOfAFreshBind()
    {
        // A simple bind as the user sets lastLogonTimestamp on the DC.
        auto user = std::make_shared<ConnectionDO>(
            QStringLiteral("user"), ad.host(), ad.baseDn(), QString::number(ad.ldapsPort()),
            QStringLiteral("LDAP v3"), ad.userDn(), ad.userPassword(), QStringLiteral("10"),
            QStringLiteral("30"), QString(), true);
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-120);
        OmbrelConnection().CreateLdapConnection(user, false, false, false);

        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), false, false, false);
        const auto entry = conn->read(ad.userDn(), {QStringLiteral("lastLogonTimestamp")});
        const auto *attribute = entry.getAttribute(QStringLiteral("lastLogonTimestamp"));
        QVERIFY(attribute);
        bool ok = false;
        const qint64 value = attribute->getStringValue().toLongLong(&ok);
        QVERIFY(ok);
        const QDateTime when = ADTimestamp::getDate(value);
        QVERIFY2(when >= before && when <= QDateTime::currentDateTimeUtc().addSecs(120),
                 qPrintable(when.toString(Qt::ISODate)));
        const auto text = ADTimestamp::asDate(value);
        QVERIFY(text.has_value());
        QCOMPARE(*text, ombrel::util::JavaDateFormat(QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z"),
                                                     QTimeZone::utc())
                            .format(when));
        QVERIFY(text->endsWith(QStringLiteral("GMT+0000")));
    }
};

QTEST_GUILESS_MAIN(tst_AdConnection)
#include "tst_AdConnection.moc"
