// test-labels: unit
#include "util/DateConverter.h"
#include "util/SidGuidConverter.h"
#include "util/ValueEditorNames.h"

#include <QtTest>

#include <stdexcept>

using ombrel::util::DateConverter;
using ombrel::util::SidGuidConverter;
using ombrel::util::ValueEditorNames;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

const QString kPlaceholder = QStringLiteral("\"{Binary Data}\"");

} // namespace

class tst_SidGuidConverter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ValueEditorNames::setResolver({}); }

    void sidString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("builtin administrators")
            << hex("0102000000000005" "20000000" "20020000") << "S-1-5-32-544";
        QTest::newRow("no sub-authorities") << hex("0100000000000005") << "S-1-5";
        QTest::newRow("sub-authority all ones is unsigned")
            << hex("0101000000000005" "ffffffff") << "S-1-5-4294967295";
        QTest::newRow("authority 0f") << hex("010000000000000f") << "S-1-15";
        QTest::newRow("authority 10") << hex("0100000000000010") << "S-1-16";
        QTest::newRow("authority uses all six bytes")
            << hex("0100010000000000") << "S-1-1099511627776";
        QTest::newRow("domain account, trailing bytes ignored")
            << hex("0105000000000005" "15000000" "a1b2c3d4" "11223344" "55667788" "f4010000"
                   "deadbeef")
            << "S-1-5-21-3569595041-1144201745-2289526357-500";
    }
    void sidString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(SidGuidConverter::getSIDasStringOfBytes(bytes), text);
    }

    void sidTooShortThrows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("7 bytes") << hex("01000000000005");
        QTest::newRow("count 2, one sub-authority") << hex("0102000000000005" "20000000");
        QTest::newRow("count 255, few bytes") << hex("01ff000000000005" "2000000020020000");
        QTest::newRow("last sub-authority cut") << hex("0101000000000005" "200000");
    }
    void sidTooShortThrows()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, SidGuidConverter::getSIDasStringOfBytes(bytes));
    }

    void guidToString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("braces");
        QTest::addColumn<QString>("text");
        const QByteArray example = hex("00112233445566778899aabbccddeeff");
        QTest::newRow("braced") << example << true << "{33221100-5544-7766-8899-AABBCCDDEEFF}";
        QTest::newRow("plain") << example << false << "33221100-5544-7766-8899-AABBCCDDEEFF";
        QTest::newRow("17 bytes: first 16")
            << (example + '\x42') << true << "{33221100-5544-7766-8899-AABBCCDDEEFF}";
        QTest::newRow("15 bytes") << example.left(15) << true << kPlaceholder;
        QTest::newRow("empty") << QByteArray() << false << kPlaceholder;
    }
    void guidToString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, braces);
        QFETCH(QString, text);
        if (bytes.size() < 16)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("GUID value")));
        QCOMPARE(SidGuidConverter::guidToString(bytes, braces), text);
    }

    void guidFilterFormRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("example") << hex("00112233445566778899aabbccddeeff");
        QTest::newRow("high bytes") << hex("fffefdfcfbfaf9f8f7f6f5f4f3f2f1f0");
        QTest::newRow("mixed") << hex("4a0b9f1c2d3e7f60818293a4b5c6d7e8");
    }
    void guidFilterFormRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QString expected;
        for (char b : bytes)
            expected += QLatin1Char('\\') + QString::number(quint8(b), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        const QString filterForm =
            SidGuidConverter::getLdapStringFromGUID(SidGuidConverter::guidToString(bytes, false));
        QCOMPARE(filterForm, expected);
        QCOMPARE(filterForm.size(), 48);
        QCOMPARE(QByteArray::fromHex(SidGuidConverter::removeBackslashes(filterForm).toLatin1()), bytes);
    }

    void guidFilterFormOfText()
    {
        QCOMPARE(SidGuidConverter::getLdapStringFromGUID(
                     QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF")),
                 QStringLiteral("\\33\\22\\11\\00\\55\\44\\77\\66\\88\\99\\AA\\BB\\CC\\DD\\EE\\FF"));
        QCOMPARE(SidGuidConverter::getLdapStringFromGUID(
                     QStringLiteral("00112233-4455-6677-8899-aabbccddeeff")),
                 QStringLiteral("\\33\\22\\11\\00\\55\\44\\77\\66\\88\\99\\AA\\BB\\CC\\DD\\EE\\FF"));
    }

    // The text goes into search filters: anything but the exact hexadecimal form is refused.
    void guidFilterFormRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("four groups") << "00112233-4455-6677-8899";
        QTest::newRow("short group") << "0011223-4455-6677-8899-AABBCCDDEEFF";
        QTest::newRow("long group") << "001122334-4455-6677-8899-AABBCCDDEEFF";
        QTest::newRow("not hexadecimal") << "0011223G-4455-6677-8899-AABBCCDDEEFF";
        QTest::newRow("filter text") << "*)(objectClass=*)-4455-6677-8899-AABBCCDDEEFF";
        QTest::newRow("escape in last group") << "00112233-4455-6677-8899-AABBCCDD\\2a)(";
        QTest::newRow("sixth group") << "00112233-4455-6677-8899-AABBCCDDEEFF-)(cn=*";
        QTest::newRow("doubled dash") << "00112233--4455-6677-8899-AABBCCDDEEFF";
        QTest::newRow("braced") << "{00112233-4455-6677-8899-AABBCCDDEEFF}";
        QTest::newRow("trailing newline") << "00112233-4455-6677-8899-AABBCCDDEEFF\n";
    }
    void guidFilterFormRejects()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SidGuidConverter::getLdapStringFromGUID(text));
    }

    void hexDigits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("15") << 15 << "0f";
        QTest::newRow("16") << 16 << "10";
        QTest::newRow("171") << 171 << "ab";
        QTest::newRow("255") << 255 << "ff";
    }
    void hexDigits()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(SidGuidConverter::AddLeadingZero(value), text);
        QCOMPARE(SidGuidConverter::byte2hex(quint8(value)), text);
    }

    void removeBackslashes()
    {
        QCOMPARE(SidGuidConverter::removeBackslashes(QStringLiteral("\\3f\\a0")), QStringLiteral("3FA0"));
    }

    void converSidGUID_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        const QByteArray sid = hex("0102000000000005" "20000000" "20020000");
        const QByteArray guid = hex("00112233445566778899aabbccddeeff");
        QTest::newRow("sid") << "objectSid" << sid << "S-1-5-32-544";
        QTest::newRow("sid, empty value") << "objectSid" << QByteArray() << kPlaceholder;
        QTest::newRow("sid, truncated") << "objectSid" << sid.left(12) << kPlaceholder;
        QTest::newRow("sid, header only") << "objectSid" << sid.left(5) << kPlaceholder;
        QTest::newRow("guid") << "objectGUID" << guid << "{33221100-5544-7766-8899-AABBCCDDEEFF}";
        QTest::newRow("guid, empty value") << "objectGUID" << QByteArray() << kPlaceholder;
        QTest::newRow("guid, 15 bytes") << "objectGUID" << guid.left(15) << kPlaceholder;
        QTest::newRow("certificate editor") << "userCertificate" << guid << kPlaceholder;
        QTest::newRow("image editor") << "jpegPhoto" << sid << kPlaceholder;
        QTest::newRow("no editor") << "unmapped" << guid << kPlaceholder;
    }
    void converSidGUID()
    {
        QFETCH(QString, attribute);
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        const QHash<QString, QString> editors = {
            {QStringLiteral("objectSid"), QStringLiteral("AD SID Editor")},
            {QStringLiteral("objectGUID"), QStringLiteral("AD GUID Editor")},
            {QStringLiteral("userCertificate"), QStringLiteral("Certificate Editor")},
            {QStringLiteral("jpegPhoto"), QStringLiteral("Image Editor")},
        };
        ValueEditorNames::setResolver(
            [editors](const QString &name, bool, auto, const QString &) { return editors.value(name); });
        if (text == kPlaceholder && value.size() > 0 && value.size() < 16 && attribute == QLatin1String("objectGUID"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("GUID value")));
        QCOMPARE(DateConverter::converSidGUID(value, attribute, false, nullptr, QStringLiteral("conn")), text);
    }

    void converSidGUIDAsksForTheConnectionsEditor()
    {
        QString seenName;
        bool seenUnattended = false;
        QString seenConnection;
        ValueEditorNames::setResolver([&](const QString &name, bool unattended, auto,
                                          const QString &connection) {
            seenName = name;
            seenUnattended = unattended;
            seenConnection = connection;
            return connection == QLatin1String("AD") ? QStringLiteral("AD SID Editor") : QString();
        });
        const QByteArray sid = hex("0100000000000005");
        QCOMPARE(DateConverter::converSidGUID(sid, QStringLiteral("objectSid"), true, nullptr,
                                              QStringLiteral("AD")),
                 QStringLiteral("S-1-5"));
        QCOMPARE(seenName, QStringLiteral("objectSid"));
        QVERIFY(seenUnattended);
        QCOMPARE(seenConnection, QStringLiteral("AD"));
        QCOMPARE(DateConverter::converSidGUID(sid, QStringLiteral("objectSid"), false, nullptr,
                                              QStringLiteral("ad")),
                 kPlaceholder);
    }
};

QTEST_GUILESS_MAIN(tst_SidGuidConverter)
#include "tst_SidGuidConverter.moc"
