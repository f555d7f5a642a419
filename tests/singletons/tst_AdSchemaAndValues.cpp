// test-labels: ad
// Against a real Active Directory domain controller (Samba): the schema cache filled from
// it, the value editors its attributes get, real SID, GUID and time values rendered by them
// in report rows, the catalogue of a browser on it, and group membership changed in its form.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "cert/VelmironTrustManager.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSchema.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "util/ADTimestamp.h"
#include "util/CommonUtil.h"
#include "util/DateConverter.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"
#include "util/SidGuidConverter.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest>

using namespace ombrel::connection;
using ombrel::ldap::LDAPConnection;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::SchemaSingleton;
using ombrel::singletons::ValueEditorLookup;
using ombrel::test::AdFixture;
using ombrel::util::ADTimestamp;
using ombrel::util::DateConverter;
using ombrel::util::SidGuidConverter;

namespace {

// The quoted GMT is literal text and Z prints the zone offset, so a UTC time ends in "GMT+0000".
// The checks on rendered dates below rely on that ending.
const QString kPattern = QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z");

} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase fills conn, browser
// and schema, which the later slots share, and a skip or failure there keeps the tests from
// running, though cleanupTestCase still runs and must cope with null pointers. The tests also lean
// on process-wide state set up there: the scripted interaction, the date format and the editor
// lookup.
class tst_AdSchemaAndValues : public QObject
{
    Q_OBJECT

    AdFixture ad;
    ombrel::test::KeyStoreHome home;
    std::shared_ptr<LDAPConnection> conn;
    std::shared_ptr<SchemaSingleton> schema;
    std::shared_ptr<ombrel::browser::OmbrelBrowser> browser;

    // Opens an LDAPS connection bound as the given DN. The certificate answer must already be
    // installed when this is called. The designated initializers have to keep the order in which
    // Fields declares its members, or the code does not compile.
    std::shared_ptr<LDAPConnection> connect(const QString &dn, const QString &password)
    {
        auto definition = std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("AD"),
            .hostName = ad.host(),
            .baseDn = ad.baseDn(),
            .port = QString::number(ad.ldapsPort()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = dn,
            .password = password,
            .entryCountLimit = QStringLiteral("1000"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = true});
        return OmbrelConnection().CreateLdapConnection(definition, {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // Done once the temporary home exists and before the first connection; cleanupTestCase
        // repeats it at the end.
        ReadWriteFileSingleton::resetForTesting();
        // The DC's own CA is not trusted: its certificate is accepted for the session.
        auto interaction = std::make_shared<ombrel::test::ScriptedInteraction>();
        interaction->setDefaultCertificateAnswer(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        ombrel::messagebox::installInteraction(interaction);
        // This format is global to the process. UTC is fixed here so that rendered dates do not
        // depend on the zone of the machine running the test; with a local zone the "GMT+0000"
        // checks would fail.
        ombrel::util::GTTimestamp::setFastOutDateFormat(ombrel::util::JavaDateFormat(kPattern, QTimeZone::utc()));
        conn = connect(ad.adminDn(), ad.adminPassword());
        // The browser is handed the live connection, so this definition carries just a name. It is
        // the same "AD" that the tests pass to the converters and to the report catalogue.
        auto definition = std::make_shared<ConnectionDO>();
        definition->setConnectionName(QStringLiteral("AD"));
        browser = ombrel::browser::OmbrelBrowser::create(definition, conn, false, false);
        // The schema has to be loaded before the singleton is fetched and used by the tests.
        browser->loadSchema();
        schema = browser->getSchemaSingleton();
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);
    }
    void cleanupTestCase()
    {
        // Withdraws the schema callback installed by initTestCase before the shell is reset.
        ValueEditorLookup::install({});
        ombrel::shell::OmbrelMainApp::reset();
        ReadWriteFileSingleton::resetForTesting();
    }

    void schemaOfTheDomainController()
    {
        // On failure the message shows at most the first three definitions that could not be
        // parsed.
        QVERIFY2(schema->schema()->unparsedDefinitions().isEmpty(),
                 qPrintable(schema->schema()->unparsedDefinitions().mid(0, 3).join('\n')));
        // A lower bound, since the exact number of attributes depends on the schema of the server.
        QVERIFY(schema->getAttributeList().size() > 1000);
        // The upper-case name must be found too, and the next check gets the schema's own spelling
        // back from an all lower-case one.
        QVERIFY(schema->checkAttributeExist(QStringLiteral("SAMACCOUNTNAME")));
        QCOMPARE(schema->getCorrectAttributeCase(QStringLiteral("samaccountname")), QStringLiteral("sAMAccountName"));
        QVERIFY(browser->checkIfActiveDirectory());
        QVERIFY(!browser->checkIfEDirectory());
        // The list runs from the most general class down to the direct parent, and leaves out both
        // top and computer itself.
        QCOMPARE(schema->getSuperClassList(QStringLiteral("computer")),
                 (QStringList{QStringLiteral("person"), QStringLiteral("organizationalPerson"), QStringLiteral("user")}));
        QCOMPARE(schema->getAttributeValue(QStringLiteral("accountExpires"), QStringLiteral("SYNTAX")),
                 std::optional(QStringLiteral("1.2.840.113556.1.4.906")));
        QCOMPARE(schema->getAttributeProperties(QStringLiteral("objectSid")).singleValueAttribute,
                 std::optional(QStringLiteral("yes")));
        // The classes come back as one comma-separated string. Splitting it makes the check match
        // a whole class name, not part of a longer one.
        const auto classes = schema->getObjectClassNameForAttribute(QStringLiteral("sAMAccountName"));
        QVERIFY(classes && classes->split(',').contains(QStringLiteral("securityPrincipal")));
    }

    // Each row pairs an attribute with the editor it must get. The column names must equal the
    // variable names used with QFETCH.
    void editorsOfItsAttributes_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        QTest::newRow("attribute row") << "objectSid" << "AD SID Editor";
        QTest::newRow("GUID") << "objectGUID" << "AD GUID Editor";
        QTest::newRow("AD time syntax") << "accountExpires" << "AD Time Editor";
        QTest::newRow("AD time syntax too") << "lastLogonTimestamp" << "AD Time Editor";
        QTest::newRow("generalized time syntax") << "whenCreated" << "Generalized Time Editor";
        QTest::newRow("DN syntax") << "manager" << "DN Editor";
        QTest::newRow("text") << "displayName" << "Text Editor";
        QTest::newRow("account control") << "userAccountControl" << "AD UserAccountControl Editor";
    }
    void editorsOfItsAttributes()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        QCOMPARE(ValueEditorLookup::getValueEditors(attribute, schema.get()), editor);
    }

    void realValuesRendered()
    {
        // A bind as the user sets its lastLogonTimestamp.
        connect(ad.userDn(), ad.userPassword());
        const auto entry = conn->read(ad.userDn(), {QStringLiteral("objectSid"), QStringLiteral("objectGUID"),
                                                    QStringLiteral("accountExpires"), QStringLiteral("lastLogonTimestamp"),
                                                    QStringLiteral("whenCreated")});
        // Gives the first raw value, or an empty array when the entry lacks the attribute, so a
        // missing value shows up as a failed comparison further down.
        const auto bytes = [&entry](const char *name) {
            const auto *a = entry.getAttribute(QString::fromLatin1(name));
            return a ? a->getByteValueArray().first() : QByteArray();
        };
        const auto text = [&entry](const char *name) {
            const auto *a = entry.getAttribute(QString::fromLatin1(name));
            return a ? a->getStringValue() : QString();
        };
        const QString connection = QStringLiteral("AD");

        const QString sid = DateConverter::converSidGUID(bytes("objectSid"), QStringLiteral("objectSid"), false, nullptr, connection);
        // A domain account's SID has three numbers for the domain and then the account's own
        // relative number. Ordinary accounts are numbered from 1000 up, hence at least four digits
        // at the end.
        QVERIFY2(QRegularExpression(QStringLiteral("^S-1-5-21-\\d+-\\d+-\\d+-\\d{4,}$")).match(sid).hasMatch(), qPrintable(sid));
        const QString guid = DateConverter::converSidGUID(bytes("objectGUID"), QStringLiteral("objectGUID"), false, nullptr, connection);
        // Compares with the direct conversion; the pattern after it checks the form independently:
        // braces, upper-case hex and groups of 8-4-4-4-12.
        QCOMPARE(guid, SidGuidConverter::guidToString(bytes("objectGUID"), true));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch(),
                 qPrintable(guid));

        const QString lastLogon = text("lastLogonTimestamp");
        QVERIFY(!lastLogon.isEmpty());
        // The stored value counts 100-nanosecond steps since 1601 in UTC. For example,
        // 133485408000000000 is 1 January 2024, 00:00:00.
        const QDateTime when = ADTimestamp::getDate(lastLogon.toLongLong());
        // A server normally refreshes this attribute only when the stored value is days old, not
        // at every logon. The five-minute window therefore needs an account whose recorded logon
        // is recent, and clocks that roughly agree; qAbs allows a difference either way.
        QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTimeUtc())) < 300);
        const QString dateText = ombrel::util::JavaDateFormat(kPattern, QTimeZone::utc()).format(when);
        // With the third argument false the raw value is kept and the date follows in brackets, as
        // in "133485408000000000 (Mon Jan 01 2024 00:00:00 GMT+0000)". With true, as in the next
        // check, the date stands alone.
        QCOMPARE(DateConverter::convertDates(QStringLiteral("lastLogonTimestamp"), lastLogon, false, false, nullptr, connection),
                 std::optional(lastLogon + QStringLiteral(" (") + dateText + QLatin1Char(')')));
        QCOMPARE(DateConverter::convertDates(QStringLiteral("lastLogonTimestamp"), lastLogon, true, false, nullptr, connection),
                 std::optional(dateText));

        // An account that never expires carries the largest value or 0; either stays as it is.
        const QString expires = text("accountExpires");
        // The first number is 2^63 - 1, the largest signed 64-bit value.
        QVERIFY2(expires == QLatin1String("9223372036854775807") || expires == QLatin1String("0"), qPrintable(expires));
        const auto expiresText = DateConverter::convertDates(QStringLiteral("accountExpires"), expires, true, false, nullptr, connection);
        QVERIFY(expiresText.has_value());

        const QString created = text("whenCreated");
        const auto createdText = DateConverter::convertDates(QStringLiteral("whenCreated"), created, false, false, nullptr, connection);
        // whenCreated is generalized time text, not a tick count, yet it is rendered in the same
        // "raw (date)" form with the format installed by initTestCase.
        QVERIFY2(createdText && createdText->startsWith(created + QStringLiteral(" (")) && createdText->endsWith(QLatin1String("GMT+0000)")),
                 qPrintable(createdText.value_or(QStringLiteral("<none>"))));
    }

    void reportRowsOfARealEntry()
    {
        const auto entry = conn->read(ad.userDn(), {QStringLiteral("objectClass"), QStringLiteral("objectSid"),
                                                    QStringLiteral("objectGUID"), QStringLiteral("lastLogonTimestamp"),
                                                    QStringLiteral("sAMAccountName"), QStringLiteral("userAccountControl")});
        const auto rows = ombrel::util::CommonUtil::ChildAttributeListForReport(entry, true, QStringLiteral("AD"), schema.get());
        // The order of the rows is part of the check: this one comes first and the object class
        // second.
        QCOMPARE(rows.first().reportingAttribute, QStringLiteral("AAACdn"));
        QCOMPARE(rows.at(1).attributeType, QStringLiteral("ObjectClass"));
        // Returns a copy of the first row with that name. The search result is dereferenced
        // directly, so the name must have a row.
        const auto find = [&rows](const char *name) {
            return *std::find_if(rows.begin(), rows.end(), [name](const auto &r) { return r.reportingAttribute == QLatin1String(name); });
        };
        QVERIFY(find("objectSid").value->startsWith(QLatin1String("S-1-5-21-")));
        // The size is that of the binary SID: 8 bytes of header and authority plus five
        // sub-authorities of 4 bytes each, 8 + 20 = 28.
        QCOMPARE(find("objectSid").size, 28);
        // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(find("objectGUID").value->size(), 38);
        const auto logon = find("lastLogonTimestamp");
        QCOMPARE(logon.attributeType, QStringLiteral("Microsoft OID for Time"));
        // For this time attribute the rendered date is looked for in binaryValue, not in value.
        QVERIFY2(logon.binaryValue && logon.binaryValue->endsWith("GMT+0000)"), logon.binaryValue.value_or("<none>").constData());
        QCOMPARE(find("sAMAccountName").value, std::optional(ad.userSam()));
        // The entry type of the user's rows.
        QCOMPARE(ombrel::editors::add::util::CreateAttributeList::getEntryTypeFromAttributeArray(rows), QStringLiteral("user"));
    }

    void catalogueOfABrowserOnTheDomainController()
    {
        const auto rows = ReadWriteFileSingleton::getSqlQueryListActiveDirectory(true, QStringLiteral("AD"), false);
        // An exact count, so adding or removing a catalogue query means changing this number.
        QCOMPARE(rows.size(), 273);
        const auto groups = std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.queryName == "All Groups"; });
        QCOMPARE(groups->queryLastPart, QStringLiteral("where objectClass=top and objectClass=group subtreescope"));
        // The comparison covers the order of the attributes as well as their names.
        QCOMPARE(ReadWriteFileSingleton::getReportAttributeList(QStringLiteral("AD"), QStringLiteral("Managed Groups")),
                 (QStringList{"cn", "createTimeStamp", "modifyTimeStamp", "sAMAccountName", "userAccountControl", "managedBy"}));
    }

    // The user must start outside the group. Adding and then removing it leaves the group as it
    // was found, so the test can run again on the same server.
    void membershipOnTheDomainController()
    {
        using ombrel::editors::add::util::CreateAttributeList;
        using ombrel::ldap::LDAPModification;
        // Reads the group afresh on every call, so each check sees what the server holds. A group
        // without members has no member attribute, which gives an empty list.
        const auto members = [this] {
            const auto group = conn->read(ad.outerGroupDn(), {QStringLiteral("member")});
            const auto *member = group.getAttribute(QStringLiteral("member"));
            QStringList dns = member ? member->getStringValueArray() : QStringList();
            // DNs compare without regard to case and the server may spell them differently, so
            // both sides are lowered.
            for (QString &dn : dns)
                dn = dn.toLower();
            return dns;
        };
        QVERIFY(!members().contains(ad.userDn().toLower()));
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, ad.userDn(), ad.outerGroupDn(), LDAPModification::ADD);
        QVERIFY(members().contains(ad.userDn().toLower()));
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, ad.userDn(), ad.outerGroupDn(), LDAPModification::DELETE);
        QVERIFY(!members().contains(ad.userDn().toLower()));
    }
};

// Runs with a core application and no GUI. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(tst_AdSchemaAndValues)
#include "tst_AdSchemaAndValues.moc"
