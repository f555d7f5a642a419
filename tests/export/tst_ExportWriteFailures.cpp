// test-labels: ldap gui
// Every export writer on a full disk (a small tmpfs filled to the last byte): the job fails
// and says which file, why and how many entries were lost; the old file stays as it was and
// nothing half-written is left beside it. The window shows the failure, the unattended run
// reports it, and the same exports succeed once there is room again. A connection lost in the
// middle of the search fails every format the same way.
#include "LdapRelay.h"
#include "ReadBack.h"
#include "FullDisk.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "export/CsvExportProgress.h"
#include "export/ExcelExportProgress.h"
#include "export/ExportProgressDirect.h"
#include "export/LdifExportProgress.h"
#include "export/PdfExportProgress.h"
#include "export/SQLStatementExportProgress.h"
#include "export/ui/ExportProgressWindow.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/OmbrelException.h"

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ExportSearch;
using export_::ExportSource;
using ombrel::test::SlapdFixture;
using Outcome = progressmonitor::JobRun::Outcome;

namespace {

// Rethrows the exception kept by the run so that it can be caught as a std::exception and turned
// into text. A run without a failure gives a null QString, which equals none of the expected
// messages, so a comparison still fails with a readable difference.
QString failureOf(const progressmonitor::JobRun &run)
{
    try {
        if (run.failure())
            std::rethrow_exception(run.failure());
    } catch (const std::exception &e) {
        return util::messageOf(e);
    }
    return QString();
}

// Entries under ou=Full. The messages and the count after a good run are both compared with it, so
// the setup and the checks must share this one number.
constexpr int PEOPLE = 22;
// Entries of about 1 KiB each.
constexpr int WIDE = 200;

} // namespace

// The server, the directory content and the session are made once and shared by every test; the
// jobs only search, so no test changes what the next one reads. The disk and the recorded
// interaction are made anew for each data row, because each row fills or frees the disk and counts
// the notes it caused.
class tst_ExportWriteFailures : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    // Declared after slapd, so it is destroyed before the server it talks to.
    std::shared_ptr<ldap::LDAPConnection> session;
    // Holds the mount point. Members are destroyed in reverse order, so a disk still mounted
    // inside it goes before the folder is removed.
    QTemporaryDir scratch;
    QString folder;
    std::unique_ptr<test::FullDisk> disk;
    // Records the notes and reconnect prompts that the window tests count; replaced in init(), so
    // the counts start from nothing.
    std::shared_ptr<test::ScriptedInteraction> interaction;

    // The search that finds exactly the PEOPLE entries: the filter leaves out the
    // organizationalUnit at the base. Tests that need a long answer copy it and change only the
    // base to ou=Wide.
    ExportSearch people() const
    {
        ExportSearch s;
        s.base = QStringLiteral("ou=Full,dc=example,dc=com");
        s.filter = QStringLiteral("(objectClass=inetOrgPerson)");
        return s;
    }

    // Builds a fresh job for each call, since a test that exports twice needs a second job with
    // its own count and outcome. It knows ldif, csv and the three sql names; any other text ends
    // up as an SQL delete export, so a new format needs its own branch here before it is used in a
    // data table.
    std::shared_ptr<export_::ExportJob> jobOf(const QString &format, const QString &path) const
    {
        const ExportSource source = ExportSource::forSession(session, QStringLiteral("slapd"));
        if (format == QLatin1String("ldif"))
            return std::make_shared<export_::LdifExportProgress>(path, people(), source);
        if (format == QLatin1String("csv"))
            return std::make_shared<export_::CsvExportProgress>(
                path, people(), source,
                export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {QStringLiteral("cn")}});
        const auto kind = format == QLatin1String("sql insert")   ? export_::SqlStatementFormat::Kind::Insert
                          : format == QLatin1String("sql update") ? export_::SqlStatementFormat::Kind::Update
                                                                   : export_::SqlStatementFormat::Kind::Delete;
        return std::make_shared<export_::SQLStatementExportProgress>(kind, path, people(), source);
    }

    // An old file at the target, then a full disk.
    QString oldTargetOnFullDisk(const QString &name)
    {
        // Returns the path, or a null string when a step fails. QVERIFY cannot be used in here
        // because it leaves by a plain return, so callers check for an empty result themselves.
        const QString path = folder + QLatin1Char('/') + name;
        QFile f(path);
        // The text is 11 characters and a newline, hence 12 bytes.
        if (!f.open(QIODevice::WriteOnly) || f.write("old content\n") != 12)
            return QString();
        // Closing first pushes the buffered bytes to the disk. If the disk were filled before
        // this, the old content itself would have no room.
        f.close();
        if (!disk->fill())
            return QString();
        return path;
    }

    // Only the target and the filler are in the folder.
    void nothingLeftBeside(const QString &target)
    {
        // Hidden files are listed too, so a temporary file with a leading dot does not go
        // unnoticed. Folders are not listed; the test for created folders does its own listing.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // Both lists are sorted before comparing, so the result does not depend on how the
        // filler's name sorts against the target's. A failing QCOMPARE leaves only this helper:
        // the test is marked as failed but its remaining lines still run.
        QStringList expected{QFileInfo(target).fileName(), disk->fillerName()};
        expected.sort();
        QCOMPARE(left, expected);
    }

    // The whole message for a target that existed before. With no free byte from the start nothing
    // can be kept, so all 22 entries count as lost, not just those after the first failed write.
    static QString lostText(const QString &path)
    {
        return QStringLiteral("Cannot write %1: No space left on device. %2 entries were not written; "
                              "the old file was left as it was.")
            .arg(path)
            .arg(PEOPLE);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(SlapdFixture::Options(), &error), qPrintable(error));
        // The parent comes first because the server refuses an entry whose parent is missing. The
        // empty line at the end of each record separates it from the next.
        QByteArray ldif = "dn: ou=Full,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Full\n\n";
        for (int i = 0; i < PEOPLE; ++i) {
            const QByteArray n = QByteArray::number(i);
            // inetOrgPerson requires sn as well as cn, so each entry carries both.
            ldif += "dn: cn=p" + n + ",ou=Full,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: p" + n + "\nsn: s" + n
                    + "\n\n";
        }
        ldif += "dn: ou=Wide,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Wide\n\n";
        // 1000 bytes of description bring an entry to a little over 1 KiB with its names. The
        // midway and lost connection tests reckon with this size when they choose 16 KiB and 60
        // KiB.
        const QByteArray wide(1000, 'w');
        for (int i = 0; i < WIDE; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=w" + n + ",ou=Wide,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: w" + n + "\nsn: s" + n
                    + "\ndescription: " + wide + "\n\n";
        }
        // Everything is added in one go, so a single refused record fails the setup instead of
        // leaving tests to run with fewer entries than the constants say.
        const auto added = slapd.ldapadd(ldif);
        QVERIFY2(added.exitCode == 0, added.err.constData());
        session = ombrel::test::administratorSession(slapd);
        singletons::ReadWriteFileSingleton::preferences().variable_5 = true;  // paged results
        singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("5");
    }
    void init()
    {
        folder = scratch.filePath(QStringLiteral("disk"));
        disk = std::make_unique<test::FullDisk>();
        QString why;
        // A machine where the small disk cannot be mounted skips the test with the reason, as that
        // says nothing about the exports.
        if (!disk->mount(folder, &why))
            QSKIP(qPrintable(why));
        interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);
    }
    void cleanup()
    {
        // The next row mounts at the same folder, so this row's disk has to go first.
        disk.reset();
        test::ScriptedInteraction::uninstall();
    }

    void fullDiskFailsTheExportAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("format");
        // The row name doubles as the format handed to jobOf(), so it must be spelled the way
        // jobOf() compares it.
        for (const char *format : {"ldif", "csv", "sql insert", "sql update", "sql delete"})
            QTest::newRow(format) << QString::fromLatin1(format);
    }
    void fullDiskFailsTheExportAndKeepsTheOldFile()
    {
        QFETCH(QString, format);
        const QString target = oldTargetOnFullDisk(QStringLiteral("out.txt"));
        QVERIFY(!target.isEmpty());

        auto job = jobOf(format, target);
        // The run is already over when this returns, so its outcome and failure can be read
        // straight away.
        const auto run = progressmonitor::JobRunner::runHere(job);
        QCOMPARE(run->outcome(), Outcome::Failed);
        QCOMPARE(failureOf(*run), lostText(target));
        // The old file is still there, so its existence proves nothing; the job itself must say
        // that it did not create one.
        QVERIFY(!job->fileCreated());
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));
        nothingLeftBeside(target);

        // With room again the same export replaces the file.
        disk->free();
        auto again = jobOf(format, target);
        QCOMPARE(progressmonitor::JobRunner::runHere(again)->outcome(), Outcome::Succeeded);
        // All 22 entries are counted again, which shows that the failed attempt left nothing
        // behind that shortens the second one.
        QCOMPARE(again->count(), PEOPLE);
        QVERIFY(ombrel::test::fileBytes(target) != QByteArray("old content\n"));
    }

    // An export into folders that do not exist yet makes them; one that fails takes the
    // folders it made away again, in every format.
    void failedExportRemovesTheFoldersItMade_data()
    {
        QTest::addColumn<QString>("format");
        // "csv, columns learnt" is not a name jobOf() knows; the test builds that job itself with
        // an empty column list.
        for (const char *format : {"csv", "csv, columns learnt", "ldif", "sql insert"})
            QTest::newRow(format) << QString::fromLatin1(format);
    }
    void failedExportRemovesTheFoldersItMade()
    {
        QFETCH(QString, format);
        QVERIFY(disk->fill());
        // Two missing levels, so that removing only the innermost folder would still leave "new"
        // behind and be caught.
        const QString target = folder + QStringLiteral("/new/deeper/out.txt");
        const auto job = format == QLatin1String("csv, columns learnt")
                             ? std::make_shared<export_::CsvExportProgress>(
                                   target, people(), ExportSource::forSession(session, QStringLiteral("slapd")),
                                   export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {}})
                             : jobOf(format, target);
        const auto run = progressmonitor::JobRunner::runHere(job);
        QCOMPARE(run->outcome(), Outcome::Failed);
        // Only the start is compared, because the end of the message differs when there was no old
        // file to keep.
        QVERIFY2(failureOf(*run).startsWith(QStringLiteral("Cannot write %1: No space left on device.").arg(target)),
                 qPrintable(failureOf(*run)));
        // AllEntries includes folders, which is the point here, and NoDotAndDotDot keeps "." and
        // ".." out of the list. Only the filler may remain.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{disk->fillerName()});
    }

    // A disk that fills while the export runs: the job stops at the entry that did not fit
    // instead of reading the rest of the search, and no file is created.
    void diskFullMidwayStopsTheSearch()
    {
        // Leaves room for roughly 15 of the wide entries, so the first writes succeed and a later
        // one fails.
        QVERIFY(disk->fill(16 * 1024));
        ExportSearch wide = people();
        wide.base = QStringLiteral("ou=Wide,dc=example,dc=com");
        const QString target = folder + QStringLiteral("/wide.ldif");
        auto job = std::make_shared<export_::LdifExportProgress>(
            target, wide, ExportSource::forSession(session, QStringLiteral("slapd")));
        const auto run = progressmonitor::JobRunner::runHere(job);
        QCOMPARE(run->outcome(), Outcome::Failed);
        const QString failure = failureOf(*run);
        // The number of lost entries depends on buffering and is captured rather than fixed. The
        // path is escaped because characters such as the dot in it would otherwise act as pattern
        // signs.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Cannot write %1: No space left on device\\. (\\d+) entries were not "
                                              "written; no file was created\\.$")
                                   .arg(QRegularExpression::escape(target)))
                .match(failure);
        QVERIFY2(match.hasMatch(), qPrintable(failure));
        // Well short of the whole search.
        QVERIFY2(match.captured(1).toInt() < WIDE / 2, qPrintable(failure));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{disk->fillerName()});
    }

    void windowShowsTheFailure()
    {
        const QString target = oldTargetOnFullDisk(QStringLiteral("window.ldif"));
        QVERIFY(!target.isEmpty());
        // The window has no parent and is not deleted here; it goes away by itself after the
        // failure was shown. The QPointer turns null at that moment, which is what QTRY_VERIFY
        // waits for below.
        QPointer<export_::ui::ExportProgressWindow> window =
            new export_::ui::ExportProgressWindow(nullptr, jobOf(QStringLiteral("ldif"), target), QSize(505, 192));
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        window->start();
        // wait() runs the event loop and notices only signals sent after it began, so the export
        // must end from within the loop and not inside start().
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->run()->outcome(), Outcome::Failed);
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Error Occured"));
        // The note may carry more text after the message, so only its beginning is compared.
        QVERIFY2(interaction->notes().first().text.startsWith(lostText(target)), qPrintable(interaction->notes().first().text));
        QTRY_VERIFY(!window);
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));
    }

    // A connection that the path cuts in the middle of a search (the relay closes both sides
    // after some 60 KiB of the server's answer) fails the export on both roads, in every
    // format: the old file stays, nothing received reaches it or lies beside it, and the
    // failure names the server and the entries received. The window stays open saying so and
    // offers to reconnect.
    void lostConnectionFailsTheExportAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("window");
        // Each format gets two rows, one through the window and one unattended, ten in all. xls
        // and pdf appear only in this table and their jobs are built in the test, not by jobOf().
        for (const char *format : {"csv", "ldif", "sql insert", "xls", "pdf"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, window").arg(QLatin1String(format))))
                << QString::fromLatin1(format) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, unattended").arg(QLatin1String(format))))
                << QString::fromLatin1(format) << false;
        }
    }
    void lostConnectionFailsTheExportAndKeepsTheOldFile()
    {
        QFETCH(QString, format);
        QFETCH(bool, window);
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        // A connection of its own through the relay, so cutting it leaves the shared session
        // usable for the other tests.
        auto cut = std::make_shared<ldap::LDAPConnection>();
        cut->connect(relay.host(), relay.port());
        cut->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const ExportSource source = ExportSource::forSession(cut, QStringLiteral("slapd"));

        // Only the first word becomes the suffix: "sql insert" gives out.sql, "xls" gives out.xls.
        const QString target = folder + QStringLiteral("/out.") + format.section(QLatin1Char(' '), 0, 0);
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old content\n") == 12);
        f.close();
        ExportSearch wide = people();
        wide.base = QStringLiteral("ou=Wide,dc=example,dc=com");
        std::shared_ptr<export_::ExportJob> job;
        if (format == QLatin1String("xls")) {
            export_::ExcelExportProgress::Settings settings;
            settings.fileName = target;
            settings.search = wide;
            settings.columns = {QStringLiteral("cn"), QStringLiteral("description")};
            job = std::make_shared<export_::ExcelExportProgress>(settings, source);
        } else if (format == QLatin1String("pdf")) {
            export_::PdfExportProgress::Settings settings;
            settings.fileName = target;
            settings.search = wide;
            settings.columns = {QStringLiteral("#"), QStringLiteral("cn"), QStringLiteral("description")};
            job = std::make_shared<export_::PdfExportProgress>(settings, source);
        } else if (format == QLatin1String("ldif")) {
            job = std::make_shared<export_::LdifExportProgress>(target, wide, source);
        } else if (format == QLatin1String("csv")) {
            job = std::make_shared<export_::CsvExportProgress>(
                target, wide, source,
                export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {QStringLiteral("cn")}});
        } else {
            job = std::make_shared<export_::SQLStatementExportProgress>(export_::SqlStatementFormat::Kind::Insert, target,
                                                                        wide, source);
        }
        // Set after connect and bind, so the limit meets the answer to the search and not the
        // login. At over 1000 bytes an entry, 60 KiB (61440 bytes) ends the answer before the 62nd
        // of the 200 entries.
        relay.cutAfter(60 * 1024);

        QString failure;
        if (window) {
            QPointer<export_::ui::ExportProgressWindow> shown = new export_::ui::ExportProgressWindow(nullptr, job);
            QSignalSpy ended(shown.data(), &export_::ui::ExportProgressWindow::exportEnded);
            shown->start();
            QVERIFY(ended.wait(20000));
            QCOMPARE(shown->run()->outcome(), Outcome::Failed);
            // Delivers what was posted while the run ended, so the check that the window is still
            // open is not made too early. Unlike the full disk, this failure must not close it.
            QCoreApplication::processEvents();
            QVERIFY(shown);
            failure = shown->messageLabel()->text();
            QCOMPARE(shown->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
            QCOMPARE(shown->cancelButton()->text(), QStringLiteral("Close"));
            QVERIFY(!shown->openFileButton()->isEnabled());
            QCOMPARE(interaction->reconnectPrompts(), 1);
            // The label shows exactly the text of the run's failure, so the comparison further
            // down covers both.
            QCOMPARE(failureOf(*shown->run()), failure);
            // The button now reads "Close", and pressing it must really end the window, which the
            // QPointer shows by turning null.
            shown->cancelButton()->click();
            QTRY_VERIFY(!shown);
        } else {
            // The unattended road has no window and no run to ask; success and message come back
            // in the result.
            const auto result = export_::ExportProgressDirect::run(*job);
            QVERIFY(!result.succeeded);
            failure = result.error;
        }
        // Makes sure that the relay did cut the connection, so a failure for some other reason
        // does not pass as this one.
        QVERIFY(relay.cut());
        // The test still holds the job, so the count can be read after the window is gone. It must
        // lie strictly between 0 and 200: with 0 the cut came before any entry, with 200 it came
        // too late to matter.
        const int received = job->count();
        QVERIFY2(received > 0 && received < WIDE, qPrintable(failure));
        // The port is the relay's, since that is where the connection was made. With 50 entries
        // received the text ends in "after 50 entries."
        QCOMPARE(failure, QStringLiteral("The connection to 127.0.0.1:%1 was lost after %2 entries.")
                              .arg(relay.port())
                              .arg(received));
        QVERIFY(!job->fileCreated());
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));
        // The disk was not filled in this test, so there is no filler and the target must be the
        // only file; nothingLeftBeside() would expect one more.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
        QFile::remove(target);
    }

    void unattendedExportReportsTheFailure()
    {
        const QString target = oldTargetOnFullDisk(QStringLiteral("task.csv"));
        QVERIFY(!target.isEmpty());
        auto job = jobOf(QStringLiteral("csv"), target);
        // Same full disk and same message as in the window, but the error arrives as a value that
        // the caller can report.
        const auto result = export_::ExportProgressDirect::run(*job);
        QVERIFY(!result.succeeded);
        QCOMPARE(result.error, lostText(target));
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));
        nothingLeftBeside(target);
    }
};

// Supplies main() with the application object that the window tests need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ExportWriteFailures)
#include "tst_ExportWriteFailures.moc"
