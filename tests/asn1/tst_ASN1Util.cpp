// test-labels: unit
#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Util.h"
#include "asn1/BigInteger.h"
#include "asn1/Sequence.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel::asn1;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

ASN1ObjectPtr octetString(int size)
{
    return ASN1Object::create(ASN1Type::OCTET_STRING, QByteArray(size, 'x'));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_ASN1Util : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_out;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void init()
    {
        m_out.clear();
        ASN1Diagnostics::setSink([this](ASN1Diagnostics::Stream, const QString &line) { m_out << line; });
    }
    void cleanup() { ASN1Diagnostics::setSink({}); }

    void derEquality()
    {
        const ASN1ObjectPtr i = ASN1Object::create(ASN1Type::INTEGER, QVariant::fromValue(BigInteger(5)));
        const ASN1ObjectPtr e = ASN1Object::create(ASN1Type::ENUMERATED, QVariant::fromValue(BigInteger(5)));
        QVERIFY(!i->equals(e));
        QVERIFY(i->equals(ASN1Object::fromBytes(hex("02 01 05"))));
        QVERIFY(!i->equals(nullptr));
        // A value that cannot be encoded is equal to nothing; the failure is a diagnostic.
        QVERIFY(!octetString(9000)->equals(i));
        QCOMPARE(m_out, QStringList({"ASN1Exception: ASN.1 Object too big"}));
    }

    void decodedValuesKeepTheirOctets()
    {
        const ASN1ObjectPtr value = ASN1Object::fromBytes(hex("04 81 02 41 42"));
        QCOMPARE(value->toDERBytes(), hex("04 81 02 41 42"));
        QCOMPARE(ASN1Util::toByteArrayDER(*value), hex("04 81 02 41 42"));
        // Once made, an encoding is cached and returned again as it is.
        const ASN1ObjectPtr built = octetString(2);
        QCOMPARE(ASN1Util::toByteArrayDER(*built), hex("04 02 78 78"));
        built->setValue(QByteArray("yyy"));
        QCOMPARE(ASN1Util::toByteArrayDER(*built), hex("04 02 78 78"));
        QCOMPARE(built->toBase64(), QByteArray("BAJ4eA=="));
        QCOMPARE(ASN1Util::toByteArrayPEM(*built), QByteArray("BAJ4eA=="));
    }

    void fromBytesPrefersBase64()
    {
        // "MAA=" is made only of Base64 characters: it is read as the Base64 of 30 00.
        const ASN1ObjectPtr value = ASN1Util::fromByteArray(QByteArray("MAA="));
        QVERIFY(value->isASN1Type(ASN1Type::SEQUENCE));
        QCOMPARE(ASN1Util::fromByteArray(QByteArray()), nullptr);
        QCOMPARE(ASN1Object::fromBytes(QByteArray("")), nullptr);
        // Malformed DER: a diagnostic and no value.
        QCOMPARE(ASN1Object::fromBytes(hex("05 01 00")), nullptr);
        QCOMPARE(m_out, QStringList({"ASN1Exception: Wrong data (NULL) length"}));
    }

    void pemFiles_data()
    {
        QTest::addColumn<int>("derSize");
        QTest::addColumn<QList<int>>("lineLengths");
        // 4 octets of header + contents; 48 octets give 64 characters exactly.
        QTest::newRow("48 octets") << 48 << QList<int>({27, 64, 25});
        QTest::newRow("49 octets") << 49 << QList<int>({27, 64, 4, 25});
        QTest::newRow("short") << 10 << QList<int>({27, 16, 25});
    }
    void pemFiles()
    {
        QFETCH(int, derSize);
        QFETCH(QList<int>, lineLengths);
        const ASN1ObjectPtr value = octetString(derSize - 2);
        QVERIFY(value->toPEMFile(path("v.pem"), QStringLiteral("CERTIFICATE")));
        const QByteArray text = readFile(path("v.pem"));
        QVERIFY(text.endsWith("-----END CERTIFICATE-----\n"));
        QVERIFY(text.startsWith("-----BEGIN CERTIFICATE-----\n"));
        QList<int> lengths;
        const QList<QByteArray> lines = text.chopped(1).split('\n');
        for (const QByteArray &line : lines)
            lengths << int(line.size());
        QCOMPARE(lengths, lineLengths);
        // Written by the other entry point, the file is the same, and reads back.
        ASN1Util::savePEM(*value, path("w.pem"), QStringLiteral("CERTIFICATE"));
        QCOMPARE(readFile(path("w.pem")), text);
        QVERIFY(ASN1Util::fromFile(path("v.pem"))->equals(value));
    }

    void absentLabelIsWrittenAsNull()
    {
        ASN1Util::savePEM(QByteArray("AAAA"), path("n.pem"), QString());
        QCOMPARE(readFile(path("n.pem")), QByteArray("-----BEGIN null-----\nAAAA\n-----END null-----\n"));
    }

    void readsEveryFileForm()
    {
        const QByteArray der = hex("30 06 02 01 05 04 01 41");
        const ASN1ObjectPtr expected = ASN1Object::fromBytes(der);
        writeFile(path("a.der"), der);
        QVERIFY(ASN1Object::fromFile(path("a.der"))->equals(expected));
        ASN1Util::saveDER(*expected, path("b.der"));
        QCOMPARE(readFile(path("b.der")), der);
        QVERIFY(expected->toDERFile(path("c.der")));
        QCOMPARE(readFile(path("c.der")), der);

        const QByteArray base64 = der.toBase64();
        writeFile(path("a.b64"), base64.left(4) + "\r\n" + base64.mid(4) + "\r\n");
        QVERIFY(ASN1Util::fromFile(path("a.b64"))->equals(expected));

        writeFile(path("key.pem"), "Description of the key\n-----BEGIN PRIVATE KEY-----\r\n" + base64
                                       + "\r\n-----END PRIVATE KEY-----\r\ntrailing\n");
        QVERIFY(ASN1Util::fromFile(path("key.pem"))->equals(expected));

        writeFile(path("noend.pem"), "-----BEGIN CERTIFICATE-----\n" + base64 + "\n");
        QCOMPARE(ASN1Util::fromFile(path("noend.pem")), nullptr);
        writeFile(path("empty.pem"), "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n");
        QCOMPARE(ASN1Util::fromFile(path("empty.pem")), nullptr);
        writeFile(path("empty.der"), QByteArray());
        QCOMPARE(ASN1Util::fromFile(path("empty.der")), nullptr);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ASN1Util::fromFile(path("missing")));
    }
};

QTEST_GUILESS_MAIN(tst_ASN1Util)
#include "tst_ASN1Util.moc"
