// test-labels: unit
#include "TestProcess.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"
#include "asn1/BigInteger.h"
#include "asn1/DERCoder.h"
#include "certhelpers/CertDetails.h"
#include "certhelpers/CertificateException.h"
#include "certhelpers/QorvParse.h"
#include "certhelpers/X509Certificate.h"
#include "extensions/AuthorityInfoAccess.h"
#include "extensions/AuthorityKeyIdentifier.h"
#include "extensions/BasicConstraints.h"
#include "extensions/CRLDistributionPoints.h"
#include "extensions/CertificatePolicies.h"
#include "extensions/ExtendedKeyUsage.h"
#include "extensions/KeyUsage.h"
#include "extensions/NameConstraints.h"
#include "extensions/NetscapeCertType.h"
#include "extensions/PolicyConstraints.h"
#include "extensions/PolicyMappings.h"
#include "extensions/PrivateKeyUsagePeriod.h"
#include "extensions/SubjectAltName.h"
#include "extensions/SubjectKeyIdentifier.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

using namespace ombrel::asn1;
using namespace ombrel::certhelpers;
using namespace ombrel::extensions;

// Certificates come from servers, so the decoder, the extension decoders and the details list
// must survive any input: the decoder may only fail with ASN1Exception or, for input that
// ends inside an element, std::out_of_range; the details list never fails. The inputs are
// random and mutated octets from a fixed seed, so every run checks the same cases.
namespace {

const char *const opensslConfig = R"(
[req]
distinguished_name = dn
string_mask = default
prompt = no
[dn]
CN = unused
[ext]
basicConstraints = critical, CA:true, pathlen:3
keyUsage = critical, digitalSignature, keyCertSign
extendedKeyUsage = serverAuth, clientAuth, 1.3.6.1.4.1.311.20.2.2
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always, issuer:always
subjectAltName = DNS:a.example, IP:127.0.0.1, IP:::1, email:a@example, URI:ldap://a, RID:1.2.3.4, dirName:dir
issuerAltName = DNS:issuer.example
crlDistributionPoints = URI:http://crl/1, URI:http://crl/2
authorityInfoAccess = OCSP;URI:http://ocsp, caIssuers;URI:http://ca/ca.crt
certificatePolicies = 2.5.29.32.0, @policy
nameConstraints = permitted;DNS:.example, excluded;IP:10.0.0.0/255.0.0.0, excluded;email:.bad
policyConstraints = requireExplicitPolicy:0, inhibitPolicyMapping:1
policyMappings = 1.2.3.4:1.2.3.5
nsCertType = server, client
[policy]
policyIdentifier = 1.2.3.4
CPS.1 = http://cps
[dir]
O = Example
CN = Dir
)";

using Kind = const char *;

// Runs one decode; returns the kind of failure (nullptr for a clean result).
Kind decodeKind(const QByteArray &input, ASN1ObjectPtr &result)
{
    try {
        result = DERCoder().decode(input);
        return nullptr;
    } catch (const ASN1Exception &) {
        return "asn1";
    } catch (const std::out_of_range &) {
        return "range";
    }
}

// Every extension decoder on a decoded value: any std::exception is an accepted outcome,
// anything else (a crash, a foreign exception) is not.
void runDecoders(const ASN1ObjectPtr &value)
{
    std::unique_ptr<V3Extension> decoders[] = {
        std::make_unique<KeyUsage>(),           std::make_unique<NetscapeCertType>(),
        std::make_unique<BasicConstraints>(),   std::make_unique<SubjectKeyIdentifier>(),
        std::make_unique<AuthorityKeyIdentifier>(), std::make_unique<ExtendedKeyUsage>(),
        std::make_unique<SubjectAltName>(),     std::make_unique<PrivateKeyUsagePeriod>(),
        std::make_unique<AuthorityInfoAccess>(), std::make_unique<CRLDistributionPoints>(),
        std::make_unique<CertificatePolicies>(), std::make_unique<PolicyMappings>(),
        std::make_unique<PolicyConstraints>(),  std::make_unique<NameConstraints>(),
    };
    for (auto &decoder : decoders) {
        try {
            decoder->init(value);
            (void)decoder->toString();
        } catch (const std::exception &) {
        }
    }
    (void)value->toString();
    try {
        (void)DERCoder().encode(*value);
    } catch (const std::exception &) {
    }
}

QByteArray randomInput(QRandomGenerator &random)
{
    // Octets that make structure more often than uniform noise would.
    static const quint8 interesting[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0A, 0x13, 0x16, 0x17, 0x18,
                                         0x1E, 0x30, 0x31, 0x80, 0x81, 0x82, 0x84, 0x86, 0x87, 0x88, 0xA0,
                                         0xA1, 0xA2, 0xA4, 0xFF, 0x7F};
    QByteArray data(random.bounded(0, 48), '\0');
    for (auto &c : data) {
        c = random.bounded(3) ? static_cast<char>(interesting[random.bounded(int(std::size(interesting)))])
                              : static_cast<char>(random.bounded(256));
    }
    return data;
}

QByteArray mutate(QByteArray data, QRandomGenerator &random, qsizetype from, qsizetype to)
{
    const int edits = random.bounded(1, 4);
    for (int i = 0; i < edits && to > from; ++i) {
        const qsizetype at = from + random.bounded(int(to - from));
        switch (random.bounded(4)) {
        case 0:
            data[at] = static_cast<char>(random.bounded(256));
            break;
        case 1:
            data[at] = static_cast<char>(data.at(at) ^ (1 << random.bounded(8)));
            break;
        case 2:
            data[at] = static_cast<char>(QList<int>({0x00, 0x80, 0x81, 0x84, 0xFF, 0x30, 0xA0}).at(random.bounded(7)));
            break;
        default:
            data.truncate(at);
            to = qMin(to, at);
            break;
        }
    }
    return data;
}

} // namespace

class tst_ASN1Robustness : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_der;

private Q_SLOTS:
    void initTestCase()
    {
        ASN1Diagnostics::setSink([](ASN1Diagnostics::Stream, const QString &) {});
        QFile config(m_dir.filePath(QStringLiteral("ext.cnf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(opensslConfig);
        config.close();
        const auto r = ombrel::test::runProcess(
            QStringLiteral("openssl"),
            {"req", "-new", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             "k.pem", "-subj", "/C=US/O=Example/CN=Fuzz", "-config", "ext.cnf", "-extensions", "ext", "-days", "30",
             "-outform", "DER", "-out", "c.der"},
            {}, 60000, m_dir.path());
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.describe(QStringLiteral("openssl"))));
        QFile der(m_dir.filePath(QStringLiteral("c.der")));
        QVERIFY(der.open(QIODevice::ReadOnly));
        m_der = der.readAll();
        // The certificate itself decodes cleanly and every extension has a decoded text.
        ASN1ObjectPtr tree;
        QCOMPARE(decodeKind(m_der, tree), nullptr);
        const QList<CertificateDetailsDO> rows = CertDetails().returnCertDetailsList(X509Certificate::fromData(m_der));
        QCOMPARE(rows.size(), 8 + 14 + 2);
    }
    void cleanupTestCase() { ASN1Diagnostics::setSink({}); }

    void randomOctets()
    {
        QRandomGenerator random(20240131);
        int clean = 0;
        for (int i = 0; i < 20000; ++i) {
            const QByteArray input = randomInput(random);
            ASN1ObjectPtr value;
            if (!decodeKind(input, value)) {
                ++clean;
                runDecoders(value);
            }
        }
        QVERIFY(clean > 100);  // the generator does reach the decoders
    }

    void mutatedCertificates()
    {
        QRandomGenerator random(7);
        int parsed = 0;
        for (int i = 0; i < 2000; ++i) {
            const QByteArray input = mutate(m_der, random, 0, m_der.size());
            ASN1ObjectPtr value;
            if (!decodeKind(input, value))
                runDecoders(value);
            try {
                const X509Certificate cert = X509Certificate::fromData(input);
                ++parsed;
                QVERIFY(CertDetails().returnCertDetailsList(cert).size() >= 10);
            } catch (const CertificateException &) {
            }
        }
        QVERIFY(parsed > 0);
    }

    void mutatedExtensionValues()
    {
        // Mutations inside the extension values keep the certificate readable by the platform
        // parser, so the details list sees damaged values of every extension.
        const X509Certificate original = X509Certificate::fromData(m_der);
        QList<std::pair<qsizetype, qsizetype>> ranges;
        for (const QString &oid : original.getCriticalExtensionOIDs() + original.getNonCriticalExtensionOIDs()) {
            const QByteArray contents = DERCoder().decode(original.getExtensionValue(oid))->getValue().toByteArray();
            const qsizetype at = m_der.indexOf(contents);
            QVERIFY(at > 0);
            ranges.append({at, at + contents.size()});
        }
        const QList<CertificateDetailsDO> originalRows = CertDetails().returnCertDetailsList(original);
        QRandomGenerator random(99);
        int changedRows = 0;
        for (int i = 0; i < 2500; ++i) {
            const auto [from, to] = ranges.at(random.bounded(int(ranges.size())));
            QByteArray input = m_der;
            for (int e = random.bounded(1, 4); e > 0; --e) {
                const qsizetype at = from + random.bounded(int(to - from));
                input[at] = random.bounded(2) ? static_cast<char>(random.bounded(256))
                                              : static_cast<char>(input.at(at) ^ (1 << random.bounded(8)));
            }
            X509Certificate cert;
            try {
                cert = X509Certificate::fromData(input);
            } catch (const CertificateException &) {
                continue;
            }
            const QList<CertificateDetailsDO> rows = CertDetails().returnCertDetailsList(cert);
            QCOMPARE(rows.size(), originalRows.size());
            for (qsizetype r = 8; r < rows.size() - 2; ++r)
                changedRows += rows.at(r).value != originalRows.at(r).value ? 1 : 0;
        }
        QVERIFY(changedRows > 1000);
    }

    void nestingAtTheLimit()
    {
        // Deep structures of every constructed kind end in an ASN1Exception, never a crash.
        QRandomGenerator random(3);
        const QByteArray openers[] = {QByteArray::fromHex("3080"), QByteArray::fromHex("A080"), QByteArray::fromHex("A180"),
                                      QByteArray::fromHex("3180")};
        for (int i = 0; i < 50; ++i) {
            QByteArray input;
            const int depth = random.bounded(60, 5000);
            for (int d = 0; d < depth; ++d)
                input += openers[random.bounded(4)];
            input += QByteArray::fromHex("0500") + QByteArray(2 * depth, '\0');
            ASN1ObjectPtr value;
            const Kind kind = decodeKind(input, value);
            if (depth >= DERCoder::maxNestingDepth)
                QCOMPARE(QByteArray(kind), QByteArray("asn1"));
            else if (!kind)
                runDecoders(value);
        }
    }

    void hugeIntegersAreShownInShort()
    {
        // Up to maxDecimalOctets octets in decimal: 2^32760 has 9862 digits.
        const QByteArray limit = QByteArray(1, '\x01') + QByteArray(BigInteger::maxDecimalOctets - 1, '\0');
        const QString decimal = BigInteger::fromTwosComplement(limit).toString();
        QCOMPARE(decimal.size(), 9862);
        QVERIFY(decimal.startsWith(QLatin1String("552914465251")));
        QVERIFY(decimal.endsWith(QLatin1String("283725438976")));
        // Beyond, a short form: decimal conversion would take time quadratic in the size.
        QCOMPARE(BigInteger::fromTwosComplement(QByteArray(1, '\x01') + limit).toString(),
                 QStringLiteral("<INTEGER of 4097 octets: 0101000000000000\u2026>"));
    }

    void largeExtensionsKeepTheDetailsListCheap()
    {
        // A certificate carrying an INTEGER of 240,000 octets in an extension nobody knows: its
        // row shows the raw value's first line, and the diagnostics show the integer in short
        // and are cut at maxLineLength characters.
        const int octets = 240000;
        const QByteArray value = QByteArray(1, '\x01') + QByteArray(octets - 1, '\0');
        QFile config(m_dir.filePath(QStringLiteral("big.cnf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[req]\ndistinguished_name = dn\n[dn]\n[ext]\n1.2.3.4.6 = DER:0283"
                     + QByteArray::number(octets, 16).rightJustified(6, '0') + value.toHex() + "\n");
        config.close();
        const auto r = ombrel::test::runProcess(
            QStringLiteral("openssl"),
            {"req", "-new", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             "big.key", "-subj", "/CN=Big", "-config", "big.cnf", "-extensions", "ext", "-days", "30", "-outform", "DER",
             "-out", "big.der"},
            {}, 60000, m_dir.path());
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.describe(QStringLiteral("openssl"))));
        QFile der(m_dir.filePath(QStringLiteral("big.der")));
        QVERIFY(der.open(QIODevice::ReadOnly));
        const X509Certificate cert = X509Certificate::fromData(der.readAll());

        QStringList lines;
        ASN1Diagnostics::setSink([&lines](ASN1Diagnostics::Stream, const QString &line) { lines << line; });
        const QList<CertificateDetailsDO> rows = CertDetails().returnCertDetailsList(cert);
        ASN1Diagnostics::setSink([](ASN1Diagnostics::Stream, const QString &) {});
        QCOMPARE(rows.at(8).name, QStringLiteral("1.2.3.4.6"));
        QCOMPARE(rows.at(8).value, QStringLiteral("0483 03a9 8502 8303 a980 0100 0000 0000 0000 "));
        // The whole value, for the text area.
        const QByteArray extension = cert.getExtensionValue(QStringLiteral("1.2.3.4.6"));
        QCOMPARE(rows.at(8).details, QorvParse::bytes2HexSplit(extension, 4, 36));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(1), QStringLiteral("exttype: ASN.1 type INTEGER (INTEGER) [2] \n\tinteger\tvalue "
                                             "<INTEGER of 240000 octets: 0100000000000000\u2026>"));
        QVERIFY2(lines.at(3).startsWith(QLatin1String("extbyte: 0283 03a9 8001 0000 ")), qPrintable(lines.at(3).left(80)));
        const qsizetype full = QStringLiteral("extbyte: ").size() + QorvParse::bytes2HexSplit(extension.mid(5), 4, 36).size();
        const QString note = QStringLiteral("\u2026 (%1 more characters)").arg(full - ASN1Diagnostics::maxLineLength);
        QVERIFY2(lines.at(3).endsWith(note), qPrintable(lines.at(3).right(40)));
        QCOMPARE(lines.at(3).size(), ASN1Diagnostics::maxLineLength + note.size());
    }

    void diagnosticLinesOfLongValuesAreTheirWholeTextCut_data()
    {
        // The extension's inner DER; the lines are built only up to their cut, and must read as
        // the whole text cut there, the count of what was left out included. Lengths around the
        // cut: 42 NULLs and a UTF8String make an exttype line of 1984 characters plus the text.
        const auto element = [](quint8 tag, const QByteArray &contents) {
            QByteArray length;
            for (qsizetype n = contents.size(); n; n >>= 8)
                length.prepend(char(n & 0xFF));
            const QByteArray lengthOctets =
                contents.size() < 128 ? QByteArray(1, char(contents.size())) : char(0x80 | length.size()) + length;
            return char(tag) + lengthOctets + contents;
        };
        const QByteArray nulls42 = QByteArray("\x05\x00", 2).repeated(42);
        QTest::addColumn<QByteArray>("inner");
        QTest::newRow("120,000 NULLs") << element(0x30, QByteArray("\x05\x00", 2).repeated(120000));
        for (int n : {15, 16, 17, 18})
            QTest::addRow("exttype of %d characters", 1984 + n) << element(0x30, nulls42 + element(0x0C, QByteArray(n, 'a')));
        QTest::newRow("explicit [0] of 5,000 NULLs") << element(0xA0, element(0x30, QByteArray("\x05\x00", 2).repeated(5000)));
        QTest::newRow("implicit [1] of 3,000 NULLs") << element(0xA1, QByteArray("\x05\x00", 2).repeated(3000));
        QTest::newRow("surrogate pairs across the cut")
            << element(0x30, element(0x0C, QStringLiteral("\U0001F600").repeated(1500).toUtf8()));
        QTest::newRow("SET of text, numbers, octets") << [&] {
            QByteArray contents;
            for (int i = 1; i < 120; ++i)
                contents += element(0x0C, QByteArray(i, 'x')) + element(0x02, QByteArray(1, char(i)))
                            + element(0x04, QByteArray(i, char(i)));
            return element(0x31, contents);
        }();
        for (int n : {772, 773, 774, 775, 776, 967, 968, 969, 970})
            QTest::addRow("OCTET STRING of %d octets", n) << element(0x04, QByteArray(n, '\x5a'));
        // Here the hex digits start at an odd place of the line.
        for (int n : {946, 947, 948, 949})
            QTest::addRow("SEQUENCE of an OCTET STRING of %d octets", n) << element(0x30, element(0x04, QByteArray(n, '\x5a')));
    }

    void diagnosticLinesOfLongValuesAreTheirWholeTextCut()
    {
        QFETCH(QByteArray, inner);
        const QByteArray extension = char(0x04) + QByteArray(1, char(0x83)) + char(inner.size() >> 16)
                                     + char((inner.size() >> 8) & 0xFF) + char(inner.size() & 0xFF) + inner;
        const ASN1ObjectPtr value = DERCoder().decode(inner);
        const auto cut = [](const QString &line) {
            const qsizetype max = ASN1Diagnostics::maxLineLength;
            return line.size() <= max
                       ? line
                       : line.left(max) + QStringLiteral("\u2026 (%1 more characters)").arg(line.size() - max);
        };
        const QStringList expected{
            QStringLiteral("extname: 1.2.3.4.6"),
            cut(QStringLiteral("exttype: ") + value->toString()),
            cut(QStringLiteral("extvalu: ") + ASN1Object::textOf(value->getValue())),
            cut(QStringLiteral("extbyte: ") + QorvParse::bytes2HexSplit(inner, 4, 36)),
        };
        QStringList lines;
        ASN1Diagnostics::setSink([&lines](ASN1Diagnostics::Stream, const QString &line) { lines << line; });
        const QString shown = CertDetails().printext(QStringLiteral("1.2.3.4.6"), extension);
        ASN1Diagnostics::setSink([](ASN1Diagnostics::Stream, const QString &) {});
        QCOMPARE(shown, QorvParse::bytes2HexSplit(extension, 4, 36));
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
    }

    void diagnosticsAreBuiltOnlyWhenRead()
    {
        int built = 0;
        const ASN1Diagnostics::LineBuilder line = [&built] {
            ++built;
            return QStringLiteral("line");
        };
        // Nobody reads a stream that leads to /dev/null.
        ASN1Diagnostics::setSink({});
        std::fflush(stdout);
        const int saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        QVERIFY(saved >= 0 && null >= 0);
        dup2(null, 1);
        const bool readWhileNull = ASN1Diagnostics::isRead(ASN1Diagnostics::Stream::Out);
        ASN1Diagnostics::out(line);
        dup2(saved, 1);
        close(null);
        close(saved);
        QVERIFY(!readWhileNull);
        QCOMPARE(built, 0);
        // A sink reads everything.
        QStringList lines;
        ASN1Diagnostics::setSink([&lines](ASN1Diagnostics::Stream, const QString &text) { lines << text; });
        ASN1Diagnostics::out(line);
        ASN1Diagnostics::err(line);
        QCOMPARE(built, 2);
        QCOMPARE(lines, QStringList({"line", "line"}));
        ASN1Diagnostics::setSink([](ASN1Diagnostics::Stream, const QString &) {});
    }
};

QTEST_GUILESS_MAIN(tst_ASN1Robustness)
#include "tst_ASN1Robustness.moc"
