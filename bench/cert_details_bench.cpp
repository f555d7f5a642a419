// The details list of the certificate viewer on certificates that carry a large extension
// nobody knows (an INTEGER of the given size, 240,000 octets by default, and a SEQUENCE of
// NULLs as long), next to "openssl x509 -text" on the same file, alternated in pairs
// (BenchHarness.h): wall and CPU time and their ratios. Diagnostics are read (a sink is
// installed), the costly case. No directory is involved.
//   build/bench/bench_cert_details [--scale 240000] [--warmups 1] [--pairs 5]
#include "BenchServer.h"
#include "TestProcess.h"

#include "asn1/ASN1Diagnostics.h"
#include "certhelpers/CertDetails.h"
#include "certhelpers/X509Certificate.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace ombrel::bench;
using ombrel::asn1::ASN1Diagnostics;
using ombrel::certhelpers::CertDetails;
using ombrel::certhelpers::X509Certificate;

namespace {

// Makes a certificate whose extension 1.2.3.4.6 holds the given DER, as big.der in dir; its
// bytes, or empty with *failure set.
QByteArray makeCertificate(const QTemporaryDir &dir, const QByteArray &extensionDer, QString *failure)
{
    QFile config(dir.filePath(QStringLiteral("big.cnf")));
    if (!config.open(QIODevice::WriteOnly)) {
        *failure = config.errorString();
        return {};
    }
    config.write("[req]\ndistinguished_name = dn\n[dn]\n[ext]\n1.2.3.4.6 = DER:" + extensionDer.toHex() + "\n");
    config.close();
    const auto made = ombrel::test::runProcess(
        QStringLiteral("openssl"),
        {"req", "-new", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "big.key", "-subj", "/CN=Big", "-config", "big.cnf", "-extensions", "ext", "-days", "30", "-outform", "DER",
         "-out", "big.der"},
        {}, 60000, dir.path());
    if (!made.finished || made.exitCode != 0) {
        *failure = made.describe(QStringLiteral("openssl req"));
        return {};
    }
    QFile der(dir.filePath(QStringLiteral("big.der")));
    if (!der.open(QIODevice::ReadOnly)) {
        *failure = der.errorString();
        return {};
    }
    return der.readAll();
}

QByteArray element(quint8 tag, const QByteArray &contents)
{
    QByteArray length;
    for (qsizetype n = contents.size(); n; n >>= 8)
        length.prepend(char(n & 0xFF));
    return char(tag) + (char(0x80 | length.size()) + length) + contents;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchArgs args(argc, argv, 240000);
    const qint64 octets = args.scale();
    QTextStream out(stdout);
    QTemporaryDir dir;

    qsizetype shown = 0;
    ASN1Diagnostics::setSink([&shown](ASN1Diagnostics::Stream, const QString &line) { shown += line.size(); });
    const struct
    {
        QString name;
        QByteArray der;
    } cases[] = {
        {QStringLiteral("certificate details, INTEGER"), element(0x02, QByteArray(1, '\x01') + QByteArray(octets - 1, '\0'))},
        {QStringLiteral("certificate details, NULLs"), element(0x30, QByteArray("\x05\x00", 2).repeated(octets / 2))},
    };
    bool failed = false;
    for (const auto &c : cases) {
        QString failure;
        const QByteArray bytes = makeCertificate(dir, c.der, &failure);
        if (bytes.isEmpty()) {
            out << c.name << ": " << failure << Qt::endl;
            return 1;
        }
        Series series(
            {.job = c.name, .scale = octets, .peer = QStringLiteral("openssl x509 -text"), .targets = {}, .streamed = false});
        alternate(
            args.plan(), series,
            [&] {
                return measureHere([&] {
                    const auto rows = CertDetails().returnCertDetailsList(X509Certificate::fromData(bytes));
                    return rows.size() < 10 ? Done::failed(QStringLiteral("the details list has too few rows"))
                                            : Done::handled(rows.size());
                });
            },
            [&] {
                return measureChild(Command({QStringLiteral("openssl"), QStringLiteral("x509"), QStringLiteral("-inform"),
                                              QStringLiteral("DER"), QStringLiteral("-in"), dir.filePath(QStringLiteral("big.der")),
                                              QStringLiteral("-noout"), QStringLiteral("-text")}));
            });
        series.report(out);
        failed = failed || series.failed();
    }
    return failed ? 1 : 0;
}
