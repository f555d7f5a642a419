// test-labels: ad
// Connecting to a real Active Directory domain controller (Samba, in its own network
// namespace) through the program's own code: LDAPS with the trust decision, the root DSE,
// and SID, GUID and time values of real entries.
#include "AdTestBed.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "TestPki.h"

#include "cert/CertificatePin.h"
#include "cert/CertificateSummary.h"
#include "cert/KeyStore.h"
#include "cert/VelmironTrustManager.h"
#include "preferences/Preferences.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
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

class tst_AdConnection : public QObject
{
    Q_OBJECT

    AdFixture ad;
    ombrel::test::KeyStoreHome home;
    // The DC's certificate comes from its own CA and names the DC, not 127.0.0.1: every
    // connect asks, and the answer is "This Session Only" unless a test says otherwise.
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    std::shared_ptr<ConnectionDO> adminDefinition(bool ssl) const
    {
        return ombrel::test::adDefinition(ad, QStringLiteral("AD"), ssl, ad.adminDn(), ad.adminPassword());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        interaction = std::make_shared<ombrel::test::ScriptedInteraction>();
        interaction->setDefaultCertificateAnswer(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        ombrel::messagebox::installInteraction(interaction);
        // Fixed display format and zone, so the texts below do not depend on the machine.
        ombrel::util::GTTimestamp::setFastOutDateFormat(ombrel::util::JavaDateFormat(
            QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z"), QTimeZone::utc()));
    }

    void ldapsConnectDecidesTrustThenBinds()
    {
        const auto before = interaction->certificateQuestions().size();
        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), {});
        QVERIFY(conn->isBound());
        const auto questions = interaction->certificateQuestions();
        QCOMPARE(questions.size(), before + 1);
        QVERIFY(!conn->getPeerCertificateChain().isEmpty());
        // An unknown authority, and a certificate without subject alternative names whose
        // common name is the DC's name: both reasons are shown.
        QCOMPARE(questions.last().reason,
                 QStringLiteral("it was not issued by a trusted certificate authority; it is not issued for "
                                "the host name \"127.0.0.1\""));
        QCOMPARE(questions.last().certificate, conn->getPeerCertificateChain().last());
    }

    void plainSimpleBindIsRefusedByTheDc()
    {
        try {
            OmbrelConnection().CreateLdapConnection(adminDefinition(false), {});
            QFAIL("the DC accepted a simple bind over plain LDAP");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 8);
            QCOMPARE(e.getMessage(), QStringLiteral("Strong Authentication Required"));
        }
    }

    void rootDse()
    {
        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), {});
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
        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), {});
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
        auto user = std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("user"),
            .hostName = ad.host(),
            .baseDn = ad.baseDn(),
            .port = QString::number(ad.ldapsPort()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = ad.userDn(),
            .password = ad.userPassword(),
            .entryCountLimit = QStringLiteral("10"),
            .timeout = QStringLiteral("30"),
            .filter = QString(),
            .ssl = true});
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-120);
        OmbrelConnection().CreateLdapConnection(user, {});

        auto conn = OmbrelConnection().CreateLdapConnection(adminDefinition(true), {});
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

    // Last: it changes the trusted store.
    void alwaysTrustsTheDcCertificateFromThenOn()
    {
        interaction->clear();
        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptAlways);
        OmbrelConnection first;
        auto conn = first.CreateLdapConnection(adminDefinition(true), {});
        QVERIFY(conn->isBound());
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        const QByteArray accepted = conn->getPeerCertificateChain().first();

        // The DC's self-signed certificate is pinned for the host and port it was accepted at.
        auto store = ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12);
        store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        const auto definition = adminDefinition(true);
        const QString alias =
            ombrel::cert::CertificatePin::alias(accepted, definition->getHostName(), definition->getPort().toInt());
        QVERIFY2(store.isCertificateEntry(alias), qPrintable(store.aliases().join(QLatin1Char('|'))));
        QCOMPARE(store.getCertificate(alias), accepted);

        // The certificate does not name the host connected to, yet the user trusted it there.
        auto again = OmbrelConnection().CreateLdapConnection(adminDefinition(true), {});
        QVERIFY(again->isBound());
        QCOMPARE(interaction->certificateQuestions().size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_AdConnection)
#include "tst_AdConnection.moc"
