// The LDIF and CSV exports of a large tree through the real export jobs, next to ldapsearch
// writing the same entries to a file with the same page size, and an LDIF import (the import's
// own loop, no window) next to ldapadd, each alternated in pairs (BenchHarness.h): wall and CPU
// time, their ratios, and the peak memory of each export over the resident size before it (an
// export streams, so that must not grow with the entries).
// The CSV export runs twice: with its columns learnt while reading (no attribute list) and
// with them known before the search (the attribute list of a statement or a wizard).
//   build/bench/bench_export [--server URL] [--scale 10000] [--imports 1000] [--exports 1] [--warmups 1] [--pairs 5]
// --imports 0 leaves the import out, --exports 0 the exports.
#include "BenchServer.h"
#include "SettingsHome.h"

#include "export/CsvExportProgress.h"
#include "export/LdifExportProgress.h"
#include "export/LdifImport.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace ombrel;
using namespace ombrel::bench;

namespace {

// The attributes of every user of the benchmark data.
const QStringList kUserAttributes{
    QStringLiteral("objectClass"), QStringLiteral("uid"),         QStringLiteral("cn"),
    QStringLiteral("sn"),          QStringLiteral("givenName"),   QStringLiteral("displayName"),
    QStringLiteral("initials"),    QStringLiteral("mail"),        QStringLiteral("telephoneNumber"),
    QStringLiteral("mobile"),      QStringLiteral("title"),       QStringLiteral("departmentNumber"),
    QStringLiteral("employeeNumber"), QStringLiteral("l")};

Done runJob(const std::shared_ptr<export_::ExportJob> &job)
{
    const auto run = progressmonitor::JobRunner::runHere(job);
    if (run->outcome() != progressmonitor::JobRun::Outcome::Succeeded)
        return Done::failed(QStringLiteral("the export did not succeed"));
    return Done::handled(job->count());
}

// An LDIF file of count new users under ou=<ou>,dc=example,dc=com (the ou entry first).
bool writeImportFile(const QString &fileName, const QString &ou, qint64 count)
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(userTree(ou, count)) > 0 && f.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const BenchArgs args(argc, argv, 10000);
    const qint64 imports = args.number(QStringLiteral("imports"), 1000);
    const bool exports = args.number(QStringLiteral("exports"), 1) != 0;
    QTextStream out(stdout);

    test::SettingsHome home;
    singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
    singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
    BenchServer server;
    QString error;
    if (!server.open(args.server(), benchData({args.scale()}, {}), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    const auto session = server.connect();
    QTemporaryDir dir;
    const QString base = searchBase(args.scale());

    export_::ExportSource source;
    source.session = session;
    source.connectionName = QStringLiteral("bench");
    source.editorOf = [](const QString &) { return QString(); };

    // ldapsearch into a file, as the exports write one; with the attribute list or without.
    const auto toolToFile = [&](const QStringList &attributes) {
        return [&server, &dir, base, attributes] {
            return measureChild(Command(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                                         + QStringList{QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"),
                                                       QStringLiteral("-b"), base, QStringLiteral("(objectClass=*)")}
                                         + attributes,
                                 dir.filePath(QStringLiteral("tool.ldif"))));
        };
    };
    const QString peer = QStringLiteral("ldapsearch -E pr=1000/noprompt > file");
    bool failed = false;
    const auto exportJob = [&](const QString &job, const Targets &targets, const QStringList &attributes,
                               const std::function<std::shared_ptr<export_::ExportJob>(const export_::ExportSearch &)> &make) {
        export_::ExportSearch search;
        search.base = base;
        search.attributes = attributes;
        Series series({.job = job, .scale = args.scale(), .peer = peer, .targets = targets, .streamed = true});
        alternate(
            args.plan(), series, [&] { return measureHere([&] { return runJob(make(search)); }); }, toolToFile(attributes));
        series.report(out);
        failed = failed || series.failed();
    };

    if (exports) {
        exportJob(QStringLiteral("LDIF export"), {.wall = 1.2, .cpu = 1.5}, {}, [&](const export_::ExportSearch &search) {
            return std::make_shared<export_::LdifExportProgress>(dir.filePath(QStringLiteral("ours.ldif")), search, source);
        });
        exportJob(QStringLiteral("CSV export"), {.wall = 1.5}, {}, [&](const export_::ExportSearch &search) {
            return std::make_shared<export_::CsvExportProgress>(dir.filePath(QStringLiteral("ours.csv")), search, source,
                                                                export_::CsvExportProgress::Options{});
        });
        exportJob(QStringLiteral("CSV export, columns named"), {.wall = 1.5}, kUserAttributes,
                  [&](const export_::ExportSearch &search) {
                      export_::CsvExportProgress::Options options;
                      options.requestedAttributes = kUserAttributes;
                      return std::make_shared<export_::CsvExportProgress>(dir.filePath(QStringLiteral("ours.csv")), search,
                                                                          source, options);
                  });
    }

    if (imports > 0) {
        // Each side adds the same number of new users under a branch of its own, deleted again
        // (untimed) after every run.
        const QString oursFile = dir.filePath(QStringLiteral("ImportOurs.ldif"));
        const QString toolFile = dir.filePath(QStringLiteral("ImportTool.ldif"));
        if (!writeImportFile(oursFile, QStringLiteral("ImportOurs"), imports)
            || !writeImportFile(toolFile, QStringLiteral("ImportTool"), imports)) {
            out << "cannot write the import files in " << dir.path() << Qt::endl;
            return 1;
        }
        const auto cleanUp = [&] {
            deleteSubtree(server, QStringLiteral("ou=ImportOurs,") + baseDn());
            deleteSubtree(server, QStringLiteral("ou=ImportTool,") + baseDn());
        };
        cleanUp();
        Series series({.job = QStringLiteral("LDIF import"),
                       .scale = imports,
                       .peer = QStringLiteral("ldapadd -f file"),
                       .targets = {},
                       .streamed = true});
        alternate(
            args.plan(), series,
            [&] {
                return measureHere([&] {
                    export_::LdifImport import(session, false, nullptr);
                    qint64 applied = 0;
                    QString failure;
                    import.run(oursFile, true, {}, [&](const export_::LdifImport::Status &s) {
                        if (s.failed && failure.isEmpty())
                            failure = s.error;
                        applied += s.failed ? 0 : 1;
                    });
                    return failure.isEmpty() ? Done::handled(applied) : Done::failed(failure);
                });
            },
            [&] {
                return measureChild(Command(QStringList{QStringLiteral("ldapadd")} + server.toolArgs()
                                             + QStringList{QStringLiteral("-f"), toolFile}));
            },
            cleanUp);
        series.report(out);
        failed = failed || series.failed();
    }
    return failed ? 1 : 0;
}
