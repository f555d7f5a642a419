// test-labels: unit
#include "asn1/ASN1Diagnostics.h"
#include "certhelpers/QorvBase64.h"
#include "certhelpers/QorvBase64EncodingException.h"
#include "certhelpers/QorvParse.h"
#include "certhelpers/QorvSecurity.h"

#include <gnutls/gnutls.h>

#include <QtTest>

#include <stdexcept>

using namespace ombrel::certhelpers;

namespace {

QByteArray octets(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7 + 3);
    return data;
}

QString base64Failure(const QString &text)
{
    try {
        QorvBase64::decode(text);
    } catch (const QorvBase64EncodingException &e) {
        return e.getMessage();
    }
    return QStringLiteral("<no error>");
}

QList<int> lineLengths(const QByteArray &text)
{
    QList<int> lengths;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines)
        lengths << int(line.size());
    return lengths;
}

} // namespace

class tst_QorvCodecs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // ---- Base64 -----------------------------------------------------------------------------
    void encodes()
    {
        QCOMPARE(QorvBase64::encode("abc"), QByteArray("YWJj"));
        QCOMPARE(QorvBase64::encode("ab"), QByteArray("YWI="));
        QCOMPARE(QorvBase64::encode("a"), QByteArray("YQ=="));
        QCOMPARE(QorvBase64::encode(QByteArray("")), QByteArray(""));
        QVERIFY(!QorvBase64::encode(QByteArray("")).isNull());
        QVERIFY(QorvBase64::encode(QByteArray()).isNull());
        const QByteArray all = octets(256);
        QCOMPARE(QorvBase64::encode(all), all.toBase64());
    }

    void encodesFormatted_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("colSize");
        QTest::addColumn<QList<int>>("lines");  // lengths of the text split at line feeds
        QTest::newRow("48 octets end with an empty line") << 48 << 0 << 64 << QList<int>({64, 0, 0});
        QTest::newRow("47 octets") << 47 << 0 << 64 << QList<int>({64, 0});
        QTest::newRow("10 octets") << 10 << 0 << 64 << QList<int>({16, 0});
        QTest::newRow("96 octets") << 96 << 0 << 64 << QList<int>({64, 64, 0, 0});
        QTest::newRow("start 4") << 10 << 4 << 8 << QList<int>({8, 8, 4, 0});
    }
    void encodesFormatted()
    {
        QFETCH(int, size);
        QFETCH(int, start);
        QFETCH(int, colSize);
        QFETCH(QList<int>, lines);
        const QByteArray text = QorvBase64::encodeFormatted(octets(size), start, colSize);
        QCOMPARE(lineLengths(text), lines);
        QVERIFY(text.startsWith(QByteArray(start, ' ') + octets(size).toBase64().left(4)));
        QCOMPARE(QorvBase64::decode(text), octets(size));
    }

    void refusesFormattingArguments()
    {
        QVERIFY_THROWS_EXCEPTION(QorvBase64EncodingException, QorvBase64::encodeFormatted("abc", 0, 10));
        try {
            QorvBase64::encodeFormatted("abc", 8, 8);
            QFAIL("formatted");
        } catch (const QorvBase64EncodingException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("error in encodeFormatted - start is not less than colSize."));
        }
    }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("base64");
        QTest::addColumn<QByteArray>("decoded");  // null: refused
        QTest::newRow("plain") << QByteArray("YWJj") << QByteArray("abc");
        QTest::newRow("white space anywhere") << QByteArray(" Y\tW\r\nJ\fj\n") << QByteArray("abc");
        QTest::newRow("= inside a group is zero bits") << QByteArray("YW=j") << QByteArray("\x61\x60\x23");
        QTest::newRow("single padding") << QByteArray("YWI=") << QByteArray("ab");
        QTest::newRow("groups after padding") << QByteArray("YQ==YWJj") << QByteArray("aabc");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("trailing bits after ==") << QByteArray("YR==") << QByteArray();
        QTest::newRow("trailing bits after =") << QByteArray("YWJ=") << QByteArray();
        QTest::newRow("length") << QByteArray("YWJ") << QByteArray();
        QTest::newRow("hyphen") << QByteArray("YW-j") << QByteArray();
    }
    void decodes()
    {
        QFETCH(QByteArray, base64);
        QFETCH(QByteArray, decoded);
        const QByteArray result = QorvBase64::decode(base64);
        QCOMPARE(result.isNull(), decoded.isNull());
        QCOMPARE(result, decoded);
        QCOMPARE(QorvBase64::stringToBinary(QString::fromLatin1(base64)), result);
    }

    void textDecodingRaises()
    {
        QCOMPARE(base64Failure(QStringLiteral("YW-j")), QStringLiteral("error... bad character (-) read from base64 encoded string"));
        QCOMPARE(base64Failure(QStringLiteral("YW\u00e9j")), QStringLiteral("error... bad character (?) read from base64 encoded string"));
        QCOMPARE(base64Failure(QStringLiteral("YR==")),
                 QStringLiteral("Warning: Corrupt base64 Encoded File  - contains trailing bits after end of base64 data."));
        QCOMPARE(base64Failure(QStringLiteral("YWJ=")),
                 QStringLiteral("Warning: Corrupt base64 Encoded Data - contains trailing bits after end of base 64 data."));
        QCOMPARE(base64Failure(QStringLiteral("YWJjY")),
                 QStringLiteral("Warning: Corrupt base64 Encoded Data - Length (5) of valid characters not divisible by 4."));
        QCOMPARE(QorvBase64::decode(QStringLiteral("YWJj")), QByteArray("abc"));
        QVERIFY(QorvBase64::decode(QString()).isNull());
        QVERIFY(QorvBase64::stringToBinary(QString()).isNull());
    }

    void folds()
    {
        QString eighty = QorvBase64::binaryToString(octets(60));
        QCOMPARE(eighty.size(), 83);
        QCOMPARE(eighty.mid(76, 3), QStringLiteral("\r\n "));
        QCOMPARE(eighty.remove(QStringLiteral("\r\n ")), QString::fromLatin1(octets(60).toBase64()));
        const QStringList lines = QorvBase64::binaryToString(octets(150)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).size(), 76);
        QCOMPARE(lines.at(1).size(), 76);
        QCOMPARE(lines.at(2).size(), 50);
        QCOMPARE(QorvBase64::binaryToString(octets(60), 10).indexOf(QLatin1String("\r\n")), 66);
        QCOMPARE(QorvBase64::format(QByteArray(80, 'A'), 0).size(), 83);
        QVERIFY(QorvBase64::binaryToString(QByteArray()).isNull());
    }

    void sixBitHelpers()
    {
        QCOMPARE(QorvBase64::convertFrom6Bit(63), '/');
        QCOMPARE(QorvBase64::convertTo6Bit('+'), 62);
        QCOMPARE(QorvBase64::convertTo6Bit('='), 0);
        QCOMPARE(QorvBase64::convertQuad('Y', 'W', 'J', 'j'), 0x616263u);
        try {
            QorvBase64::convertFrom6Bit(64);
            QFAIL("converted");
        } catch (const QorvBase64EncodingException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("erroroneous value 64 passed in convertFrom6bit"));
        }
        try {
            QorvBase64::convertTo6Bit('{');
            QFAIL("converted");
        } catch (const QorvBase64EncodingException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("erroroneous value { passed in convertTo6bit"));
        }
    }

    // ---- hex and text helpers -------------------------------------------------------------
    void hexRenderings()
    {
        QCOMPARE(QorvParse::byte2Hex(0x0A), QStringLiteral("0a"));
        QCOMPARE(QorvParse::byte2Hex(0xFF), QStringLiteral("ff"));
        QCOMPARE(QorvParse::bytes2Hex(QByteArray::fromHex("00ff10")), QStringLiteral("00ff10"));
        QCOMPARE(QorvParse::bytes2HexSplit(QByteArray::fromHex("01020304"), 4), QStringLiteral("0102 0304 "));
        QCOMPARE(QorvParse::bytes2HexSplit(QByteArray::fromHex("01020304"), 4, 8), QStringLiteral("0102 0304 \n"));
        QCOMPARE(QorvParse::bytes2HexSplit(QByteArray::fromHex("0102030405"), 4), QStringLiteral("0102 0304 05"));
        QCOMPARE(QorvParse::bytes2HexSplit(QByteArray(20, '\x11'), 4, 36).split(QLatin1Char('\n')).first(),
                 QStringLiteral("1111 1111 1111 1111 1111 1111 1111 1111 1111 "));
        QCOMPARE(QorvParse::char2Hex(QLatin1Char('A')), QStringLiteral("0041"));
        QCOMPARE(QorvParse::string2Hex(QStringLiteral("A\u00e9")), QStringLiteral("004100e9"));
        QCOMPARE(QorvParse::hex2Byte(QLatin1Char('f'), QLatin1Char('F')), quint8(0xFF));
        QCOMPARE(QorvParse::hexChar2Byte(QLatin1Char('9')), quint8(9));
        QCOMPARE(QorvParse::hexChar2Byte(QLatin1Char('B')), quint8(11));
    }

    void textTests_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("nonAscii");
        QTest::addColumn<bool>("unicode");
        QTest::newRow("C3 A9") << QByteArray::fromHex("C3A9") << true << false << false;
        QTest::newRow("C3") << QByteArray::fromHex("C3") << false << false << false;
        QTest::newRow("A9") << QByteArray::fromHex("A9") << false << false << false;
        QTest::newRow("C3 A9 41 41") << QByteArray::fromHex("C3A94141") << true << true << false;
        QTest::newRow("41 C3 A9 41") << QByteArray::fromHex("41C3A941") << true << false << false;
        QTest::newRow("41 41 41 41") << QByteArray("AAAA") << true << false << false;
        QTest::newRow("empty") << QByteArray() << true << false << false;
        QTest::newRow("FF FE 41 00") << QByteArray::fromHex("FFFE4100") << false << false << true;
        QTest::newRow("FE FF") << QByteArray::fromHex("FEFF") << false << false << true;
        QTest::newRow("FF") << QByteArray::fromHex("FF") << false << false << false;
    }
    void textTests()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, utf8);
        QFETCH(bool, nonAscii);
        QFETCH(bool, unicode);
        QCOMPARE(QorvParse::isUTF8(data), utf8);
        QCOMPARE(QorvParse::isNonAsciiUTF8(data), nonAscii);
        QCOMPARE(QorvParse::isUnicode(data), unicode);
    }

    void buffers()
    {
        QCOMPARE(QorvParse::nextCharIn(0, QStringLiteral("ab c"), QStringLiteral(" "), true), 2);
        QCOMPARE(QorvParse::nextCharIn(0, QStringLiteral("ab c"), QStringLiteral(" "), false), 0);
        QCOMPARE(QorvParse::nextCharIn(4, QStringLiteral("ab c"), QStringLiteral(" "), false), -1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, QorvParse::nextCharIn(-1, QStringLiteral("a"), QStringLiteral(" "), true));
        QString banana = QStringLiteral("banana");
        QCOMPARE(QorvParse::replaceAllChar(banana, QLatin1Char('a'), QStringLiteral("aa")), QStringLiteral("baanaanaa"));
        QString text = QStringLiteral("x--y--z");
        QCOMPARE(QorvParse::replaceAllString(text, QStringLiteral("--"), QStringLiteral("---")), QStringLiteral("x---y---z"));
        QCOMPARE(QorvParse::replaceAllString(text, QString(), QStringLiteral("!")), QStringLiteral("x---y---z"));
        QString buffer = QStringLiteral("abc");
        QCOMPARE(QorvParse::replaceChar(buffer, 1, QStringLiteral("XY")), 3);
        QCOMPARE(buffer, QStringLiteral("aXYc"));
        QCOMPARE(QorvParse::replaceString(buffer, 0, 2, QString()), 0);
        QCOMPARE(buffer, QStringLiteral("Yc"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, QorvParse::replaceChar(buffer, 2, QStringLiteral("z")));
    }

    void html()
    {
        QCOMPARE(QorvParse::toHTML(QStringLiteral("a<b & c#1 \"q\" >")),
                 QStringLiteral("a&lt;b &amp; c&#35;1 &quot;q&quot; &gt;"));
        QCOMPARE(QorvParse::toHTML(QStringLiteral("<HTML><b>x</b></Html>")), QStringLiteral("<b>x</b>"));
        QCOMPARE(QorvParse::toHTML(QStringLiteral("<!DOCTYPE html><p>y</p></HTML>")), QStringLiteral("<p>y</p>"));
        QCOMPARE(QorvParse::toHTML(QStringLiteral("<html>z")), QStringLiteral("z"));
    }

    // ---- PEM armour -------------------------------------------------------------------------
    void armour_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("1000 octets") << 1000 << [] {
            QList<int> l{27};
            for (int i = 0; i < 20; ++i)
                l << 64;
            return l << 56 << 25 << 0;
        }();
        QTest::newRow("1008 octets: an empty line before the footer") << 1008 << [] {
            QList<int> l{27};
            for (int i = 0; i < 21; ++i)
                l << 64;
            return l << 0 << 25 << 0;
        }();
    }
    void armour()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, lines);
        const QByteArray der = octets(size);
        const QByteArray pem = QorvSecurity::convertToPEMCertificate(der);
        QVERIFY(pem.startsWith("-----BEGIN CERTIFICATE-----\n"));
        QVERIFY(pem.endsWith("-----END CERTIFICATE-----\n"));
        QVERIFY(!pem.contains('\r'));
        QCOMPARE(lineLengths(pem), lines);
        if (size == 1000)
            QVERIFY(pem.contains("==\n-----END"));
        // Read back, with LF or CR LF line ends.
        QCOMPARE(QorvSecurity::convertFromPEM(pem), der);
        QCOMPARE(QorvSecurity::convertFromPEMCertificate(QByteArray(pem).replace("\n", "\r\n")), der);
        // The platform's PEM reader accepts the armour too, the empty line included.
        gnutls_datum_t in{reinterpret_cast<unsigned char *>(const_cast<char *>(pem.constData())),
                          static_cast<unsigned>(pem.size())};
        gnutls_datum_t out{nullptr, 0};
        QCOMPARE(gnutls_pem_base64_decode2("CERTIFICATE", &in, &out), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out.data), out.size), der);
        gnutls_free(out.data);
    }

    void armourLabels()
    {
        QVERIFY(QorvSecurity::convertToPEMPrivateKey("k").startsWith("-----BEGIN PRIVATE KEY-----\n"));
        QVERIFY(QorvSecurity::convertToPEMEncryptedPrivateKey("k").endsWith("-----END ENCRYPTED PRIVATE KEY-----\n"));
        QVERIFY(QorvSecurity::convertToPEMRSAPrivateKey("k").startsWith("-----BEGIN RSA PRIVATE KEY-----\n"));
        QStringList err;
        ombrel::asn1::ASN1Diagnostics::setSink([&err](ombrel::asn1::ASN1Diagnostics::Stream, const QString &l) { err << l; });
        QVERIFY(QorvSecurity::convertToPEMCertificate(QByteArray()).isNull());
        ombrel::asn1::ASN1Diagnostics::setSink({});
        QCOMPARE(err, QStringList({"error decoding pem file: absent octets"}));
    }

    void readingPEM()
    {
        const QByteArray body = octets(120).toBase64();  // 160 characters
        QByteArray wrapped76;
        for (int i = 0; i < body.size(); i += 76)
            wrapped76 += body.mid(i, 76) + '\n';
        QCOMPARE(QorvSecurity::convertFromPEM("-----BEGIN X-----\n" + wrapped76 + "-----END X-----\n"), octets(120));

        // Encapsulated header lines and a blank line before the body are skipped.
        const QByteArray traditional = "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\nDEK-Info: DES,0102\n\n"
                                       + QorvSecurity::convertToPEM(octets(100), "", "").mid(1)
                                       + "-----END RSA PRIVATE KEY-----\n";
        QCOMPARE(QorvSecurity::convertFromPEM(traditional, QorvSecurity::PEM_RSA_KEY_HEADER), octets(100));

        // Lines all shorter than 64 characters are taken for header lines.
        QCOMPARE(QorvSecurity::convertFromPEM("-----BEGIN X-----\nYWJj\n-----END X-----"), QByteArray(""));
        QVERIFY(QorvSecurity::convertFromPEM("-----BEGIN X-----\nYWJj\n-----END X-----\n").isNull());

        // A certificate block before a key block: the first end line comes before the key.
        const QByteArray both = QorvSecurity::convertToPEMCertificate(octets(100)) + QorvSecurity::convertToPEMPrivateKey(octets(90));
        QVERIFY(QorvSecurity::convertFromPEM(both, QorvSecurity::PEM_KEY_HEADER).isNull());
        QCOMPARE(QorvSecurity::convertFromPEM(both), octets(100));

        QVERIFY(QorvSecurity::convertFromPEM("no armour").isNull());
        QVERIFY(QorvSecurity::isPEM("x -----END y -----BEGIN z"));
        QVERIFY(!QorvSecurity::isPEM("-----BEGIN CERTIFICATE-----\nAAAA\n"));
    }

    void patternSearch()
    {
        QCOMPARE(QorvSecurity::indexOf("xa", QByteArray("ab")), -1);
        QCOMPARE(QorvSecurity::indexOf("xab", QByteArray("ab")), 1);
        QCOMPARE(QorvSecurity::indexOf("abab", QByteArray("ab"), 1), 2);
        QCOMPARE(QorvSecurity::indexOf("abab", QByteArray("ab"), -5), 0);
        QCOMPARE(QorvSecurity::indexOf("ab", QByteArray(), 1), 1);
        QCOMPARE(QorvSecurity::indexOf(QByteArray(), QByteArray(), 0), 0);
        QCOMPARE(QorvSecurity::indexOf("ab", QByteArray("b"), 2), -1);
        QCOMPARE(QorvSecurity::indexOf("abc", 'c'), 2);
        QCOMPARE(QorvSecurity::indexOf("abc", 'a', 1), -1);
    }
};

QTEST_GUILESS_MAIN(tst_QorvCodecs)
#include "tst_QorvCodecs.moc"
