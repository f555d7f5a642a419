// The details list of the certificate viewer on certificates that carry a large extension
// nobody knows (an INTEGER of the given size, 240,000 octets by default, and a SEQUENCE of
// NULLs as long), next to "openssl x509 -text" on the same file, in one run. Diagnostics are
// read (a sink is installed), the costly case.
//   build/bench/bench_cert_details [octets] [rounds]
#include "TestProcess.h"

#include "asn1/ASN1Diagnostics.h"
#include "certhelpers/CertDetails.h"
#include "certhelpers/X509Certificate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using ombrel::asn1::ASN1Diagnostics;
using ombrel::certhelpers::CertDetails;
using ombrel::certhelpers::X509Certificate;

namespace {

struct Timing
{
    double ours = 1e18;
    double tool = 1e18;
    qsizetype certificateOctets = 0;
    QString failure;
};

// Makes a certificate whose extension 1.2.3.4.6 holds the given DER and times the details list
// and "openssl x509 -text" on it.
Timing measure(const QTemporaryDir &dir, const QByteArray &extensionDer, int rounds)
{
    Timing timing;
    QFile config(dir.filePath(QStringLiteral("big.cnf")));
    if (!config.open(QIODevice::WriteOnly)) {
        timing.failure = config.errorString();
        return timing;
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
        timing.failure = made.describe(QStringLiteral("openssl req"));
        return timing;
    }
    QFile der(dir.filePath(QStringLiteral("big.der")));
    if (!der.open(QIODevice::ReadOnly)) {
        timing.failure = der.errorString();
        return timing;
    }
    const QByteArray bytes = der.readAll();
    timing.certificateOctets = bytes.size();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        const auto rows = CertDetails().returnCertDetailsList(X509Certificate::fromData(bytes));
        timing.ours = std::min(timing.ours, double(t.nsecsElapsed()) / 1e9);
        if (rows.size() < 10) {
            timing.failure = QStringLiteral("the details list has too few rows");
            return timing;
        }
        t.restart();
        const auto r = ombrel::test::runProcess(QStringLiteral("openssl"),
                                                {"x509", "-inform", "DER", "-in", "big.der", "-noout", "-text"}, {},
                                                120000, dir.path());
        timing.tool = std::min(timing.tool, double(t.nsecsElapsed()) / 1e9);
        if (!r.finished || r.exitCode != 0) {
            timing.failure = r.describe(QStringLiteral("openssl x509"));
            return timing;
        }
    }
    return timing;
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
    const int octets = argc > 1 ? QByteArray(argv[1]).toInt() : 240000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTextStream out(stdout);
    QTemporaryDir dir;

    qsizetype shown = 0;
    ASN1Diagnostics::setSink([&shown](ASN1Diagnostics::Stream, const QString &line) { shown += line.size(); });
    const struct
    {
        QString name;
        QByteArray der;
    } cases[] = {
        {QStringLiteral("INTEGER of %1 octets").arg(octets),
         element(0x02, QByteArray(1, '\x01') + QByteArray(octets - 1, '\0'))},
        {QStringLiteral("SEQUENCE of %1 NULLs").arg(octets / 2),
         element(0x30, QByteArray("\x05\x00", 2).repeated(octets / 2))},
    };
    for (const auto &c : cases) {
        const Timing timing = measure(dir, c.der, rounds);
        if (!timing.failure.isEmpty()) {
            out << c.name << ": " << timing.failure << Qt::endl;
            return 1;
        }
        out << c.name << " in a certificate of " << timing.certificateOctets << " octets (best of " << rounds
            << " rounds)\n"
            << "  details list:       " << QString::number(timing.ours * 1000, 'f', 1) << " ms\n"
            << "  openssl x509 -text: " << QString::number(timing.tool * 1000, 'f', 1) << " ms\n"
            << "  ratio (ours / openssl): " << QString::number(timing.ours / timing.tool, 'f', 2) << Qt::endl;
    }
    return 0;
}
