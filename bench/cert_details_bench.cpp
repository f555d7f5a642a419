// The details list of the certificate viewer on a certificate that carries a large INTEGER
// (an extension of the given size, 240,000 octets by default), next to "openssl x509 -text"
// on the same file, in one run. Diagnostics are read (a sink is installed), the costly case.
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int octets = argc > 1 ? QByteArray(argv[1]).toInt() : 240000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("big.cnf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray value = QByteArray(1, '\x01') + QByteArray(octets - 1, '\0');
    config.write("[req]\ndistinguished_name = dn\n[dn]\n[ext]\n1.2.3.4.6 = DER:0283"
                 + QByteArray::number(octets, 16).rightJustified(6, '0') + value.toHex() + "\n");
    config.close();
    const auto made = ombrel::test::runProcess(
        QStringLiteral("openssl"),
        {"req", "-new", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "big.key", "-subj", "/CN=Big", "-config", "big.cnf", "-extensions", "ext", "-days", "30", "-outform", "DER",
         "-out", "big.der"},
        {}, 60000, dir.path());
    if (!made.finished || made.exitCode != 0) {
        out << made.describe(QStringLiteral("openssl req")) << Qt::endl;
        return 1;
    }
    QFile der(dir.filePath(QStringLiteral("big.der")));
    if (!der.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = der.readAll();

    qsizetype shown = 0;
    ASN1Diagnostics::setSink([&shown](ASN1Diagnostics::Stream, const QString &line) { shown += line.size(); });
    double bestOurs = 1e18;
    double bestTool = 1e18;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        const auto rows = CertDetails().returnCertDetailsList(X509Certificate::fromData(bytes));
        bestOurs = std::min(bestOurs, double(t.nsecsElapsed()) / 1e9);
        if (rows.size() < 10)
            return 1;

        t.restart();
        const auto r = ombrel::test::runProcess(QStringLiteral("openssl"),
                                                {"x509", "-inform", "DER", "-in", "big.der", "-noout", "-text"}, {},
                                                120000, dir.path());
        bestTool = std::min(bestTool, double(t.nsecsElapsed()) / 1e9);
        if (!r.finished || r.exitCode != 0) {
            out << r.describe(QStringLiteral("openssl x509")) << Qt::endl;
            return 1;
        }
    }
    out << "certificate: " << bytes.size() << " octets, INTEGER of " << octets << " octets (best of " << rounds
        << " rounds)\n"
        << "details list:  " << QString::number(bestOurs * 1000, 'f', 1) << " ms\n"
        << "openssl x509 -text: " << QString::number(bestTool * 1000, 'f', 1) << " ms\n"
        << "ratio (ours / openssl): " << QString::number(bestOurs / bestTool, 'f', 2) << Qt::endl;
    return 0;
}
