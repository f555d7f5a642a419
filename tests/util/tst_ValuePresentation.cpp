// test-labels: unit
// What reports and exports show of values: certificate and image summaries, printable bytes,
// object-class names, values carried as Base64 in SQL statements, the order of report rows,
// and the filters of accounts by last logon.
#include "TestProcess.h"

#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "certhelpers/CertificateException.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSchema.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/FrontBrowser.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "sql/SQLException.h"
#include "util/ADTimestamp.h"
#include "util/Clock.h"
#include "util/CommonUtil.h"
#include "util/DateConverter.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"
#include "SettingsHome.h"
#include "ImageBytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using ombrel::browser::OmbrelAttribute;
using ombrel::browser::OmbrelBrowser;
using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPEntry;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::SchemaSingleton;
using ombrel::singletons::ValueEditorLookup;
using ombrel::export_::reports::ReportsDO;
using ombrel::util::ADTimestamp;
using ombrel::util::CommonUtil;

using ombrel::test::imageBytes;

namespace {

// A report row with the given lastLogon values (a null text: a row without a value).
std::shared_ptr<ReportsDO> rowWith(const QString &dn, const QStringList &lastLogon)
{
    // Every row carries a dn attribute; with an empty list it has no lastLogon attribute at all,
    // which is a different case from one without a value.
    QList<OmbrelAttribute> attributes{OmbrelAttribute(QStringLiteral("dn"), dn)};
    // Null and empty texts are kept apart: QString() becomes an absent value, "" a present but
    // empty one.
    for (const QString &v : lastLogon)
        attributes.append(OmbrelAttribute(QStringLiteral("lastLogon"), v.isNull() ? std::nullopt : std::optional(v)));
    return std::make_shared<ReportsDO>(dn, attributes, QStringLiteral("user"), 99);
}

// The Active Directory time value of a moment so many days ago.
QString daysAgo(int days)
{
    // The moment is taken from the running clock, so tests that use it must keep their ages well
    // away from the limit they filter by, such as 45 and 3 days for a limit of 30.
    return QString::number(ADTimestamp::asTimestamp(QDateTime::currentDateTimeUtc().addDays(-days)));
}

// A browser in front whose schema holds these attribute types, for a connection "Reports".
std::shared_ptr<OmbrelBrowser> browserWithSchema(const QStringList &attributeTypes,
                                                 const QString &connectionName = QStringLiteral("Reports"))
{
    // The schema is built from an entry as a server would publish it, with the attribute types
    // given in their LDAP text form.
    LDAPEntry subschema(QStringLiteral("cn=Subschema"));
    QList<QByteArray> values;
    for (const QString &t : attributeTypes)
        values << t.toUtf8();
    subschema.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), values));
    auto schema = std::make_shared<SchemaSingleton>(ombrel::ldap::LDAPSchema::fromEntry(subschema));
    schema->createObjectClassList();
    auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
    definition->setConnectionName(connectionName);
    // The new browser is also the one in front afterwards. Callers may drop the returned pointer
    // and still reach the browser through FrontBrowser::current(), and they call
    // OmbrelMainApp::reset() when they are done with it.
    auto browser = OmbrelBrowser::create(definition, nullptr, false, false);
    browser->setSchemaSingleton(schema);
    return browser;
}

QStringList describe(const QList<OmbrelAttribute> &rows)
{
    QStringList out;
    // The texts go into a single arg() call, which fills the places in one pass; a value that
    // itself contains something like %2 is therefore not filled in again.
    for (const auto &r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5%6").arg(r.reportingAttribute, r.value.value_or(QStringLiteral("<none>")),
                                                     r.attributeType, QString::number(r.size),
                                                     r.multiple ? QStringLiteral("m") : QString(),
                                                     r.required ? QStringLiteral("r") : QString());
    return out;
}

// Joins number and DN of each row, as in "1:a 2:c", so one comparison covers which rows were kept,
// their order and their numbering.
QString summary(const CommonUtil::ReportRows &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << QStringLiteral("%1:%2").arg(r->getNumber()).arg(r->getDn());
    return out.join(' ');
}

} // namespace

// The tests share process-wide state: the settings singleton, the value editor lookup, the browser
// in front and the clock. What initTestCase installs holds for all tests here, while a test that
// opens browsers or fixes the time clears that up at its own end.
class tst_ValuePresentation : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

private Q_SLOTS:
    void initTestCase()
    {
        ReadWriteFileSingleton::resetForTesting();
        // Lets type lookups go through the schema of the current browser, which is what makes the
        // schemas built by browserWithSchema count in the tests.
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);
        // A fixed pattern in UTC keeps the expected date texts independent of the time zone and
        // settings of the machine: 20230101120000Z reads 12:00:00 everywhere.
        ombrel::util::GTTimestamp::setFastOutDateFormat(
            ombrel::util::JavaDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"), QTimeZone::utc()));
    }
    void cleanupTestCase()
    {
        ValueEditorLookup::install({});
        ombrel::shell::OmbrelMainApp::reset();
        ReadWriteFileSingleton::resetForTesting();
    }

    void reportRowsOfAnEntry()
    {
        // The syntax at the end of a definition decides the type column: 24 gives Generalized
        // Time, 7 Boolean and 12 DN, while cn without a syntax is shown as Text. objectSid,
        // objectGUID and jpegPhoto are left out of this schema, and their rows show the
        // attribute's own name as type.
        browserWithSchema({QStringLiteral("( 2.5.4.3 NAME 'cn' SUP name )"),
                           QStringLiteral("( 1.1.1 NAME 'whenChanged' SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 )"),
                           QStringLiteral("( 1.1.2 NAME 'enabled' SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 )"),
                           QStringLiteral("( 1.1.3 NAME 'manager' SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )")});
        LDAPEntry entry(QStringLiteral("cn=Ann,dc=x"));
        entry.addAttribute(LDAPAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"top", "person"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("cn"), QList<QByteArray>{"Ann", "Anna", "Annie"}));
        // The first value is a whole SID: revision 1, one sub-authority, authority 5 and the
        // little-endian number 0x12, which is 18, hence S-1-5-18. The second is too short to be
        // one and the third is empty.
        entry.addAttribute(LDAPAttribute(QStringLiteral("objectSid"),
                                         QList<QByteArray>{QByteArray::fromHex("010100000000000512000000"), "12345", ""}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("objectGUID"), QList<QByteArray>{QByteArray(16, 'A'), "short"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("enabled"), QList<QByteArray>{"true", "yes"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("jpegPhoto"), QList<QByteArray>{"\xff\xd8"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("whenChanged"), QList<QByteArray>{"20230101120000Z"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("manager"), QList<QByteArray>{"cn=Bob,dc=x"}));
        // An attribute without values yields no row, not even an empty one; the expected list has
        // none for it.
        entry.addAttribute(LDAPAttribute(QStringLiteral("empty")));

        // Must be announced before the call that logs it. The test also fails if the warning does
        // not come, so this checks that the bad SID is reported with attribute and DN.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^objectSid of cn=Ann,dc=x: ")));
        const auto rows = CommonUtil::ChildAttributeListForReport(entry, false, QStringLiteral("Reports"), ombrel::singletons::FrontBrowser::current()->schema().get());
        // The dn row leads and the others follow by name, but a row without a value goes to the
        // end, so the third objectSid stands after whenChanged. From the second value on, the name
        // gets a suffix with the value's position, as in cn_$%$_Aa2. Sizes count the stored bytes,
        // not the shown text: S-1-5-18 has 8 characters and size 12. The objectClass values are
        // missing because the second argument is false.
        QCOMPARE(describe(rows), (QStringList{
            "AAACdn|cn=Ann,dc=x||0|r",
            "cn|Ann|Text|3|m", "cn_$%$_Aa2|Anna|Text|4|m", "cn_$%$_Aa3|Annie|Text|5|m",
            "enabled|TRUE|Boolean|4|m", "enabled_$%$_Aa2|yes|Boolean|3|m",
            "jpegPhoto|{Binary Data}|jpegPhoto|2|",
            "manager|cn=Bob,dc=x|DN|11|",
            "objectGUID|{41414141-4141-4141-4141-414141414141}|objectGUID|16|m",
            // A short GUID and a short SID: the one quoted placeholder of the exports.
            "objectGUID_$%$_Aa2|\"{Binary Data}\"|objectGUID|5|m",
            "objectSid|S-1-5-18|objectSid|12|m",
            "objectSid_$%$_Aa2|\"{Binary Data}\"|objectSid|5|m",
            "whenChanged|20230101120000Z|Generalized Time|15|",
            "objectSid_$%$_Aa3|<none>|objectSid|0|m",
        }));
        // Time values carry their date text in the bytes; other text values none.
        const auto when = std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.attribute == "whenChanged"; });
        QCOMPARE(when->binaryValue, std::optional(QByteArray("20230101120000Z (2023-01-01 12:00:00)")));
        // Row 1 is the first cn value, right behind the dn row.
        QCOMPARE(rows.at(1).binaryValue, std::nullopt);

        // With the object classes, their rows follow the dn row.
        const auto withClasses = CommonUtil::ChildAttributeListForReport(entry, true, QStringLiteral("Reports"), ombrel::singletons::FrontBrowser::current()->schema().get());
        QCOMPARE(withClasses.at(1).reportingAttribute, QStringLiteral("objectClass"));
        QCOMPARE(withClasses.at(1).attributeType, QStringLiteral("ObjectClass"));
        QCOMPARE(withClasses.at(2).reportingAttribute, QStringLiteral("objectClass_$%$_Aa2"));
        // The attribute is recognised in any letter case: with object classes switched off, only
        // the dn row is left for either spelling.
        for (const char *name : {"OBJECTCLASS", "objectclass"}) {
            LDAPEntry other(QStringLiteral("cn=b"));
            other.addAttribute(LDAPAttribute(QString::fromLatin1(name), QList<QByteArray>{"top"}));
            QCOMPARE(CommonUtil::ChildAttributeListForReport(other, false, QStringLiteral("Reports"), ombrel::singletons::FrontBrowser::current()->schema().get()).size(), 1);
        }
        ombrel::shell::OmbrelMainApp::reset();
    }

    // A time value's date text follows the schema of the tab the value belongs to, not the
    // schema of the tab in front: a report row re-read, a property tab's date or interval.
    void timeTextsUseTheirOwnTabsSchema()
    {
        // Only the schema of "Own" knows this type, so a date text can come from nowhere else.
        const QString stamp = QStringLiteral("( 1.1.9 NAME 'stampOfHere' SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 )");
        browserWithSchema({stamp}, QStringLiteral("Own"));
        // Created second, this browser takes the front place, which the next check makes sure of;
        // without that the test would prove nothing about the tab in front.
        const auto front = browserWithSchema({QStringLiteral("( 2.5.4.3 NAME 'cn' SUP name )")}, QStringLiteral("Front"));
        QCOMPARE(ombrel::shell::OmbrelMainApp::currentOmbrelBrowser(), front);
        const auto ownText = ombrel::util::DateConverter::convertDates(
            QStringLiteral("stampOfHere"), QStringLiteral("20230101120000Z"), false, false, nullptr, QStringLiteral("Own"));
        QCOMPARE(ownText, std::optional<QString>(QStringLiteral("20230101120000Z (2023-01-01 12:00:00)")));
        // The counterpart: the same attribute and value under the name of a connection whose
        // schema lacks the type give no text at all.
        const auto frontText = ombrel::util::DateConverter::convertDates(
            QStringLiteral("stampOfHere"), QStringLiteral("20230101120000Z"), false, false, nullptr, QStringLiteral("Front"));
        QCOMPARE(frontText, std::nullopt);
        ombrel::shell::OmbrelMainApp::reset();
    }

    void certificateSummary()
    {
        QTemporaryDir dir;
        const QString der = dir.filePath(QStringLiteral("cert.der"));
        // Makes a short-lived self-signed certificate, so the test needs the openssl program on
        // the path. With -nodes the key is stored unencrypted and no passphrase is asked for; DER
        // gives the raw bytes that the summary takes.
        const auto made = ombrel::test::runProcess(
            QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
             dir.filePath(QStringLiteral("key.pem")), "-subj", "/C=DE/O=Example Org/CN=Example, Alice", "-days", "2",
             "-outform", "DER", "-out", der});
        QVERIFY2(made.exitCode == 0, made.err.constData());
        QFile f(der);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The subject in RFC 2253 form: last RDN first, the comma escaped.
        QCOMPARE(CommonUtil::getCertificateInfo(bytes), QStringLiteral("X.509v3: CN=Example\\, Alice,O=Example Org,C=DE"));
        QCOMPARE(CommonUtil::generateCertificate(bytes).getVersion(), 3);
        // The summary turns unreadable or empty bytes into a fixed text, whereas
        // generateCertificate throws for bytes it cannot read, as the last check shows. Callers of
        // the latter need to handle the exception.
        QCOMPARE(CommonUtil::getCertificateInfo(QByteArray("not a certificate")), QStringLiteral("Invalid Certificate"));
        QCOMPARE(CommonUtil::getCertificateInfo(QByteArray()), QStringLiteral("Invalid Certificate"));
        QVERIFY_THROWS_EXCEPTION(ombrel::certhelpers::CertificateException, CommonUtil::generateCertificate("xyz"));
    }

    void imageSummary_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("prefix");
        // Only the start of the text is given here, because the encoded size depends on the image
        // writer; the test appends the real byte count.
        QTest::newRow("JPEG") << imageBytes(96, 96, "JPEG") << "JPEG-Image (96x96 Pixel, ";
        QTest::newRow("PNG") << imageBytes(20, 10, "PNG") << "PNG-Image (20x10 Pixel, ";
        QTest::newRow("BMP") << imageBytes(3, 4, "BMP") << "BMP-Image (3x4 Pixel, ";
        // Qt writes icons only where the plugin for them is present, so the row exists only there.
        // The size is still read, but no format name is put before "Image".
        if (QImageWriter::supportedImageFormats().contains("ico"))
            QTest::newRow("icon: a format without a name here") << imageBytes(20, 10, "ICO") << "Image (20x10 Pixel, ";
        QTest::newRow("no image") << QByteArray("0123456789") << "Invalid Image (";
        // Formats Qt reads but the summary's loader does not: no image.
        QTest::newRow("PBM") << QByteArray("P1\n2 2\n1 0\n0 1\n") << "Invalid Image (";
        QTest::newRow("XBM") << QByteArray("#define a_width 2\n#define a_height 1\nstatic char a_bits[] = { 0x01 };\n")
                             << "Invalid Image (";
    }
    void imageSummary()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, prefix);
        // For the ten bytes of the "no image" row this makes "Invalid Image (10 Bytes)": broken
        // data is still reported with its size.
        QCOMPARE(CommonUtil::getImageInfo(bytes), prefix + QString::number(bytes.size()) + QStringLiteral(" Bytes)"));
    }

    void imageTypesAndAbsentImages()
    {
        // An absent value is told apart from bytes that are no image.
        QCOMPARE(CommonUtil::getImageInfo(std::nullopt), QStringLiteral("NULL"));
        QCOMPARE(CommonUtil::getImageInfo(QByteArray("0123456789")), QStringLiteral("Invalid Image (10 Bytes)"));
        // The position in the list is the type number passed in. Numbers 0 and 1 share a name, and
        // those without a name give an empty text rather than an error.
        const QStringList names = {"BMP", "BMP", "GIF", "", "JPEG", "PNG", "", "", ""};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(CommonUtil::getImageType(i), names[i]);
    }

    void printableBytes()
    {
        // No bytes at all count as printable, since none of them is outside the range.
        QVERIFY(CommonUtil::isPrintable(QByteArray()));
        // Space (0x20) and tilde (0x7e) are the two ends of the printable range.
        QVERIFY(CommonUtil::isPrintable(QByteArray(" ~Az09")));
        // 0x7f lies one past the upper end, and a single such byte is enough to refuse the whole
        // array.
        QVERIFY(!CommonUtil::isPrintable(QByteArray("\x41\x7f")));
        QVERIFY(!CommonUtil::isPrintable(QByteArray("a\tb")));
        // Bytes are judged one by one, not as characters, so an accented letter in UTF-8 is not
        // printable.
        QVERIFY(!CommonUtil::isPrintable(QByteArray("\xc3\xa9")));
        try {
            // An absent array is an error and not merely unprintable; QFAIL catches the case that
            // nothing is thrown.
            CommonUtil::isPrintable(std::nullopt);
            QFAIL("an absent array was printable");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("com.velmiron.extend: null pointer"));
        }
    }

    void objectClassNames()
    {
        QStringList list{QStringLiteral("top")};
        // A null attribute must be accepted and leave the list alone; the comparison at the end
        // would show anything it added.
        CommonUtil::populateObjectClasses(nullptr, list);
        // Repeats come in both forms: "top" is already in the list and "person" occurs twice in
        // the attribute. Each name is kept once, at the place where it first appeared.
        const ombrel::ldap::LDAPAttribute oc(QStringLiteral("objectClass"),
                                             QList<QByteArray>{"person", "top", "inetOrgPerson", "person"});
        CommonUtil::populateObjectClasses(&oc, list);
        QCOMPARE(list, (QStringList{"top", "person", "inetOrgPerson"}));
    }

    void base64Values_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("decoded") << "Base64Encoded('QUJD')" << QByteArray("ABC") << "";
        // Empty text between the quotes is a valid value of zero bytes, not a missing one.
        QTest::newRow("empty") << "Base64Encoded('')" << QByteArray("") << "";
        // The length is given because the text contains a zero byte, at which the array would
        // otherwise end.
        QTest::newRow("binary") << "Base64Encoded('AP8=')" << QByteArray("\x00\xff", 2) << "";
        QTest::newRow("length not a multiple of 4") << "Base64Encoded('QUJ')" << QByteArray() << "Unable to decode Value: QUJ";
        // Decoding is strict: a character outside the Base64 alphabet is refused instead of
        // skipped, and the message quotes the text between the quotes.
        QTest::newRow("not Base64") << "Base64Encoded('QU*D')" << QByteArray() << "Unable to decode Value: QU*D";
        QTest::newRow("no closing parenthesis") << "Base64Encoded('QUJD'" << QByteArray() << "photo value must ends with )";
        // Here the one quote would have to serve as the end of the opening marker and the start of
        // the closing one, so no room is left for any text, not even an empty one.
        QTest::newRow("nothing between the markers")
            << "Base64Encoded(')" << QByteArray() << "photo value has no Base64 text: Base64Encoded(')";
    }
    void base64Values()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // Both outcomes run through here. A row with an error text must throw exactly that
        // message, and a row without one fails if anything is thrown, because the message would
        // not be empty.
        try {
            const auto decoded = CommonUtil::ifContainsBase64Value(QStringLiteral("photo"), value);
            // Reached only when nothing was thrown, so it fails the rows that expect an error.
            QVERIFY2(error.isEmpty(), "no error");
            QCOMPARE(decoded, std::optional(bytes));
        } catch (const ombrel::sql::SQLException &e) {
            QCOMPARE(e.getMessage(), error);
        }
    }

    void unmarkedValuesAreText()
    {
        // No result means that the value carries no marker and is to be taken as plain text; an
        // absent value gets the same answer.
        QCOMPARE(CommonUtil::ifContainsBase64Value(QStringLiteral("cn"), QStringLiteral("plain")), std::nullopt);
        QCOMPARE(CommonUtil::ifContainsBase64Value(QStringLiteral("cn"), std::nullopt), std::nullopt);
    }

    void rowOrder()
    {
        auto typed = [](const char *name, const char *type, bool required, const char *value) {
            OmbrelAttribute a(QString::fromLatin1(name), value ? std::optional(QString::fromLatin1(value)) : std::nullopt);
            a.attributeType = QString::fromLatin1(type);
            a.required = required;
            return a;
        };
        // The expected order shows the rules one after another: dn first, then the object class,
        // then required attributes such as mail, then the rest by name without regard to case. An
        // empty value outweighs the name, so the cn row without text comes last, even after sn.
        QList<OmbrelAttribute> rows = {
            typed("sn", "Text", false, "x"),    typed("cn", "Text", false, ""),
            typed("objectClass", "ObjectClass", false, "top"), typed("dn", "", true, "cn=a"),
            typed("CN", "Text", false, "y"),    typed("cn", "Text", false, "z"),
            typed("mail", "Text", true, "m"),
        };
        // A stable sort keeps rows that compare equal in the order they came in, so the outcome
        // does not depend on the library's algorithm.
        std::stable_sort(rows.begin(), rows.end());
        QStringList order;
        for (const auto &r : rows)
            order << r.attribute + QLatin1Char('=') + r.value.value_or(QStringLiteral("-"));
        QCOMPARE(order, (QStringList{"dn=cn=a", "objectClass=top", "mail=m", "CN=y", "cn=z", "sn=x", "cn="}));
    }

    void lastLogonFilters()
    {
        // The rows cover an old and a recent logon, the value 0, no lastLogon attribute (d), an
        // empty value (e), a very old logon, a text that is no number (g) and an absent value (h).
        const CommonUtil::ReportRows rows = {
            rowWith(QStringLiteral("a"), {daysAgo(45)}), rowWith(QStringLiteral("b"), {daysAgo(3)}),
            rowWith(QStringLiteral("c"), {QStringLiteral("0")}), rowWith(QStringLiteral("d"), {}),
            rowWith(QStringLiteral("e"), {QStringLiteral("")}), rowWith(QStringLiteral("f"), {daysAgo(200)}),
            rowWith(QStringLiteral("g"), {QStringLiteral("yesterday")}), rowWith(QStringLiteral("h"), {QString()}),
        };
        // A value that is no number leaves only its own row out.
        QCOMPARE(summary(CommonUtil::filterDays(rows, -30)), QStringLiteral("1:a 2:c 3:f"));
        QCOMPARE(summary(CommonUtil::filterDays(rows, -7)), QStringLiteral("1:a 2:c 3:f"));
        // The limit of 180 days drops a with its 45 days and keeps f with 200. The value 0 lies
        // far enough back to pass all three limits.
        QCOMPARE(summary(CommonUtil::filterDays(rows, -180)), QStringLiteral("1:c 2:f"));
        // Counted as not logged in are the values 0, empty and absent. Row d, which lacks the
        // attribute altogether, is not reported.
        QCOMPARE(summary(CommonUtil::filterDaysNotLoggedIn(rows)), QStringLiteral("1:c 2:e 3:h"));
        // The same row objects, renumbered.
        QCOMPARE(CommonUtil::filterDaysNotLoggedIn(rows).first().get(), rows[2].get());
    }

    void lastLogonCutOffIsTodayMovedByTheDays()
    {
        // At a fixed time: a logon exactly 30 days back is kept, one millisecond later not.
        const QDateTime now(QDate(2026, 3, 29), QTime(10, 0));
        ombrel::util::Clock::setForTesting([now] { return now; });
        const auto logon = [](const QDateTime &t) { return QString::number(ADTimestamp::asTimestamp(t)); };
        const CommonUtil::ReportRows rows = {
            rowWith(QStringLiteral("at"), {logon(now.addDays(-30))}),
            rowWith(QStringLiteral("after"), {logon(now.addDays(-30).addMSecs(1))}),
        };
        QCOMPARE(summary(CommonUtil::filterDays(rows, -30)), QStringLiteral("1:at"));
        // One day less moves the limit to 28 February, 10:00, which is later than both logons.
        QCOMPARE(summary(CommonUtil::filterDays(rows, -29)), QStringLiteral("1:at 2:after"));
        // The fixed time must not outlast this test, as the clock is shared by the whole process.
        ombrel::util::Clock::setForTesting({});
    }
};

QTEST_GUILESS_MAIN(tst_ValuePresentation)
#include "tst_ValuePresentation.moc"
