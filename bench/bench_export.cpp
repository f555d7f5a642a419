// The CSV and LDIF exports of a large slapd tree through the real export jobs, next to
// ldapsearch writing the same entries to a file with the same page size, and an LDIF import
// (the import's own loop, no window) next to ldapadd, all in one run:
//   build/bench/bench_export [entries] [import records]
// Prints the time of each, the ratio (ours / the tool's), and the peak memory of this process
// during each export next to its resident size before it (an export streams: the difference
// must not grow with the number of entries).
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "export/CsvExportProgress.h"
#include "export/LdifExportProgress.h"
#include "export/LdifImport.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

using namespace ombrel;
using ombrel::test::SlapdFixture;

namespace {

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void resetPeak()
{
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd >= 0) {
        [[maybe_unused]] const auto written = write(fd, "5", 1);
        close(fd);
    }
}

// Milliseconds of a tool run with its standard output into a file (or nowhere).
double timeTool(const QString &program, const QStringList &args, const QString &outputFile, const QString &inputFile = {})
{
    QProcess p;
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    if (!inputFile.isEmpty())
        p.setStandardInputFile(inputFile);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitCode() == 0 ? double(t.nsecsElapsed()) / 1e6 : -1;
}

QString mb(qint64 kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int imports = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    QTextStream out(stdout);

    test::SettingsHome home;
    singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
    singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
    SlapdFixture slapd;
    {
        SlapdFixture::Options options;
        options.data = SlapdFixture::largeTree(count);
        QString error;
        if (!slapd.start(options, &error)) {
            out << "slapd fixture failed: " << error << Qt::endl;
            return 1;
        }
    }
    auto session = std::make_shared<ldap::LDAPConnection>();
    session->connect(slapd.host(), slapd.port());
    session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    QTemporaryDir dir;
    const QString base = QStringLiteral("ou=Bulk,dc=example,dc=com");

    export_::ExportSearch search;
    search.base = base;
    search.filter = QStringLiteral("(objectClass=*)");
    export_::ExportSource source;
    source.session = session;
    source.connectionName = QStringLiteral("bench");
    source.editorOf = [](const QString &) { return QString(); };

    const double tool = timeTool(QStringLiteral("ldapsearch"),
                                 {QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-H"), slapd.ldapUrl(),
                                  QStringLiteral("-D"), SlapdFixture::rootDn(), QStringLiteral("-w"), SlapdFixture::rootPassword(),
                                  QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"), QStringLiteral("-b"), base,
                                  QStringLiteral("(objectClass=*)")},
                                 dir.filePath(QStringLiteral("tool.ldif")));
    out << "entries: " << count << "\n"
        << "ldapsearch -E pr=1000/noprompt to a file: " << qRound(tool) << " ms\n";

    const auto measure = [&](const QString &name, const std::shared_ptr<export_::ExportJob> &job) {
        const qint64 before = statusKb("VmRSS");
        resetPeak();
        QElapsedTimer t;
        t.start();
        const auto run = progressmonitor::JobRunner::runHere(job);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        out << name << ": " << qRound(ms) << " ms, " << job->count() << " entries, ratio (ours / ldapsearch) "
            << QString::number(ms / tool, 'f', 2) << ", memory " << mb(before) << " before, peak " << mb(statusKb("VmHWM"))
            << (run->outcome() == progressmonitor::JobRun::Outcome::Succeeded ? "" : " (FAILED)") << "\n";
        out.flush();
    };
    measure(QStringLiteral("LDIF export"),
            std::make_shared<export_::LdifExportProgress>(dir.filePath(QStringLiteral("ours.ldif")), search, source));
    measure(QStringLiteral("CSV export "),
            std::make_shared<export_::CsvExportProgress>(dir.filePath(QStringLiteral("ours.csv")), search, source,
                                                         export_::CsvExportProgress::Options{}));

    // Import: the same number of new entries by each side, under two branches of their own.
    for (const QString &ou : {QStringLiteral("ImportOurs"), QStringLiteral("ImportTool")}) {
        QByteArray ldif = "dn: ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: organizationalUnit\nou: " + ou.toUtf8() + "\n\n";
        for (int i = 0; i < imports; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=i" + n + ",ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: i" + n
                    + "\nsn: s" + n + "\nmail: i" + n + "@example.com\n\n";
        }
        QFile f(dir.filePath(ou + QStringLiteral(".ldif")));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(ldif);
    }
    export_::LdifImport import(session, false, nullptr);
    int applied = 0;
    QElapsedTimer t;
    t.start();
    import.run(dir.filePath(QStringLiteral("ImportOurs.ldif")), true, {},
               [&](const export_::LdifImport::Status &s) { applied += s.failed ? 0 : 1; });
    const double ours = double(t.nsecsElapsed()) / 1e6;
    const double ldapadd = timeTool(QStringLiteral("ldapadd"),
                                    {QStringLiteral("-x"), QStringLiteral("-H"), slapd.ldapUrl(), QStringLiteral("-D"),
                                     SlapdFixture::rootDn(), QStringLiteral("-w"), SlapdFixture::rootPassword(),
                                     QStringLiteral("-f"), dir.filePath(QStringLiteral("ImportTool.ldif"))},
                                    QStringLiteral("/dev/null"));
    out << "LDIF import of " << applied << " records: " << qRound(ours) << " ms, ldapadd: " << qRound(ldapadd)
        << " ms, ratio (ours / ldapadd) " << QString::number(ours / ldapadd, 'f', 2) << "\n";
    return 0;
}
