// test-labels: ldap gui
// How an export ends is told the same on every road and in every format: the export windows
// (the export wizards' starters, the SQL export wizard driven through its buttons) and
// "ombrel EXPORT" of a saved task (each run a process of its own), against one slapd. The
// ends: a search that runs to its end; one the server refuses (an access rule that only
// discloses ou=Secret: 50; a base it cannot parse: 34, where the road lets such a base reach
// the server); one that stops at the export's own entry limit (25 of 300); one that the
// server's size limit for the limited user (10) cuts below the export's limit; a base that
// does not exist (the file holds the header alone). Each row pins the file (the old one byte
// for byte with nothing beside it, or its rows read back by an independent reader), the words
// the window shows or the run prints, logs and mails, and the exit code.
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "SmtpSink.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/ExcelExportProgress.h"
#include "export/PdfExportProgress.h"
#include "export/SqlStatementFormat.h"
#include "export/ui/ExcelExportProgressWindow.h"
#include "export/ui/ExportJobStarters.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/ui/PdfExportProgressWindow.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ombrel;
using schedulerjobs::scheduler::OmbrelAdminReportsScheduler;
using schedulerjobs::scheduler::UnAttendedExportDO;
using test::SlapdFixture;

namespace {

enum class Road { Window, Task };

// How the file is read back.
enum class Reader { CsvRows, LdifEntries, InsertStatements, XlsRows, PdfUids };

// One row of the format table, read by both roads: the window road starts an export from radio and
// code, the task road saves code as the job's export type, and rowsIn() counts the result by
// reader.
struct Format
{
    // Goes into the data tag of a row, from which targetOf() makes the folder name, so two tags
    // must still differ once their punctuation has become "-".
    const char *tag;
    // The saved task's code.
    const char *code;
    // The SQL export wizard's format button; -1 for the export wizards' formats, whose base
    // and filter are given as they are (and may be one the server cannot parse).
    int radio;
    // The report marker of the statement (a per-entry variant), or none.
    const char *marker;
    Reader reader;
    // The title of the window's error box.
    const char *errorTitle;
    const char *file;
};

// The SQL export wizard's format buttons.
enum { Excel, Csv, Ldif, Pdf, Update, Insert, Delete };

// The merged and nested rows have the code, button and file name of a plain SQL row and differ
// from it by the marker that statementOf() adds. The tests pass the index into this table as their
// data, not the struct.
const Format formats[] = {
    {"CSV", "CSVEXPORT", -1, nullptr, Reader::CsvRows, "CSV Export Error", "out.csv"},
    {"LDIF", "LDIFEXPORT", -1, nullptr, Reader::LdifEntries, "Error Occured", "out.ldif"},
    {"insert statements", "SQLINSERTEXPORT", -1, nullptr, Reader::InsertStatements, "Error Occured", "out.sql"},
    {"xls", "EXCELEXPORT", -1, nullptr, Reader::XlsRows, "Error Occured", "out.xls"},
    {"PDF", "PDFEXPORT", -1, nullptr, Reader::PdfUids, "Error Occured", "out.pdf"},
    {"SQL CSV", "SQL Export in CSV Format", Csv, nullptr, Reader::CsvRows, "CSV Export Error", "out.csv"},
    {"SQL LDIF", "SQL Export in LDIF Format", Ldif, nullptr, Reader::LdifEntries, "Error Occured", "out.ldif"},
    {"SQL xls", "SQL Export in Excel Format", Excel, nullptr, Reader::XlsRows, "Error Occured", "out.xls"},
    {"SQL PDF", "SQL Export in PDF Format", Pdf, nullptr, Reader::PdfUids, "Error Occured", "out.pdf"},
    {"SQL insert statements", "SQL Export as Insert Statements", Insert, nullptr, Reader::InsertStatements,
     "Error Occured", "out.sql"},
    {"merged CSV", "SQL Export in CSV Format", Csv, "1.2.940.113558", Reader::CsvRows, "CSV Export Error", "out.csv"},
    {"merged xls", "SQL Export in Excel Format", Excel, "1.2.940.113558", Reader::XlsRows, "Error Occured", "out.xls"},
    {"nested PDF", "SQL Export in PDF Format", Pdf, "1.2.940.113568", Reader::PdfUids, "Error Occured", "out.pdf"},
};

// The code asks only for BadDn, to leave out rows in outcome_data(); what a row expects comes from
// rows and error in Search.
enum class End { Success, Refused, BadDn, OwnLimit, ServerLimit, NoSuchBase };

// rows and error together give three kinds of end. rows -1 with an error: nothing is written and
// the run fails. rows of 0 or more without an error: plain success. rows of 0 or more with an
// error (the server's size limit): the file is written with what arrived, the window counts that
// as success with a red message, and the task's exit code still says failed.
struct Search
{
    const char *tag;
    End end;
    const char *base;
    const char *filter;  // the export wizards' filter; the statement's WHERE without parentheses
    int limit;
    // Bound as the user whom the server lets read 10 entries a search.
    bool limitedUser;
    // The rows the file holds; -1: the export fails and the old file stays.
    int rows;
    // The error shown and printed; empty for none.
    const char *error;
};

// The first row has to stay the search that succeeds, because passwordFilesAreTheOwnersAlone()
// takes searches[0]. The two Bulk rows ask for the same 25 entries and differ by the user alone:
// 25 rows without an error for the one, 10 rows and an error for the limited one.
const Search searches[] = {
    {"to its end", End::Success, "ou=People,dc=example,dc=com", "uid=user0*", 0, false, 9, ""},
    {"refused (50)", End::Refused, "ou=Secret,dc=example,dc=com", "uid=*", 0, false, -1, "Insufficient Access Rights"},
    {"bad DN (34)", End::BadDn, "notadn", "uid=*", 0, false, -1, "Invalid DN Syntax: invalid DN"},
    {"own entry limit", End::OwnLimit, "ou=Bulk,dc=example,dc=com", "uid=bulk*", 25, false, 25, ""},
    {"server's size limit", End::ServerLimit, "ou=Bulk,dc=example,dc=com", "uid=bulk*", 25, true, 10,
     "Sizelimit Exceeded"},
    {"no such base", End::NoSuchBase, "ou=Nowhere,dc=example,dc=com", "uid=*", 0, false, 0, ""},
};

// Has to stay above the 25 of the Bulk searches, or neither limit would cut anything.
constexpr int BULK = 300;
// Text that no export writes, so that comparing bytes tells an untouched target from a replaced
// one.
const QByteArray OLD_FILE = "OLD GOOD\n";

// The statement both roads use for the SQL formats, for example: select uid from
// ou=People,dc=example,dc=com where uid=user0*. With a marker it ends in: add
// ldapcontrols("1.2.940.113558").
QString statementOf(const Format &format, const Search &search, const QString &attributes = QStringLiteral("uid"))
{
    QString statement = QStringLiteral("select %1 from %2 where %3")
                            .arg(attributes, QLatin1String(search.base), QLatin1String(search.filter));
    if (format.marker)
        statement += QStringLiteral(" add ldapcontrols(\"%1\")").arg(QLatin1String(format.marker));
    return statement;
}

// The rows of the file as an independent reader sees them (header rows not counted).
int rowsIn(Reader reader, const QString &path)
{
    // The CSV and xls readers count the header as a row, hence the - 1: a header alone gives 0, as
    // the missing base expects, while a file without any row gives -1 and matches no expected
    // count.
    switch (reader) {
    case Reader::CsvRows: return int(test::pythonCsvRows(path).size()) - 1;
    case Reader::LdifEntries: {
        const QByteArray bytes = test::fileBytes(path);
        // The first entry may stand at the very start of the file with no line break before it, so
        // it is counted apart: 9 entries are 1 + 8. If other lines come first, the second term
        // finds all of them. A base64 DN ("dn:: ") is not counted, so the entries need plain DNs.
        return int(bytes.startsWith("dn: ") + bytes.count("\ndn: "));
    }
    case Reader::InsertStatements: return int(test::fileBytes(path).count("INSERT into "));
    case Reader::XlsRows: return int(test::xlrdRows(path).size()) - 1;
    case Reader::PdfUids: {
        // Counts uid values in the page text. The lookbehind drops a name that follows "=" or a
        // word character, so "uid=user01" inside a DN does not count a second time, and a pattern
        // such as "user0*" has no digit in the last place and does not match.
        static const QRegularExpression uid(QStringLiteral("(?<![\\w=])(bulk\\d{5}|user0\\d)\\b"));
        // The "-" makes pdftotext write to standard output instead of a file beside the PDF, which
        // the check for an otherwise empty folder would find.
        const QString text = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                                               QStringLiteral("-")});
        return int(text.count(uid));
    }
    }
    // Reached only by a value outside the enum; no row expects -2.
    return -2;
}

struct TaskRun
{
    // Stays -1 for a run that crashed or was killed after the time limit.
    int exitCode = -1;
    QString out;
    QString err;
    QString log;
};

} // namespace

// Lets Road travel in a QVariant, which the data columns and QFETCH need. It stands outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Road)

class tst_ExportOutcomeRoads : public QObject
{
    Q_OBJECT
    test::SettingsHome home;
    SlapdFixture slapd;
    test::SmtpSink sink;
    QTemporaryDir work;  // the working folder of the runs
    QTemporaryDir out;   // a folder per row
    std::shared_ptr<browser::OmbrelBrowser> tab;
    std::shared_ptr<browser::OmbrelBrowser> limitedTab;
    std::shared_ptr<test::ScriptedInteraction> interaction;

    // Found relative to the test's own binary, so the test depends on the layout of the build
    // folder; initTestCase() checks that the program is there.
    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"); }

    // The windows' sessions and the saved task are built from the same definition, so both roads
    // reach the server as the same user. The limits of 0 here leave the limiting to each export's
    // own settings.
    std::shared_ptr<connection::ConnectionDO> definition(bool limitedUser) const
    {
        auto c = std::make_shared<connection::ConnectionDO>();
        c->setConnectionName(QStringLiteral("Roads"));
        c->setHostName(SlapdFixture::host());
        c->setPort(QString::number(slapd.port()));
        c->setProtocol(QStringLiteral("LDAP v3"));
        c->setBaseDn(SlapdFixture::baseDn());
        // The limited user is the one named in the "limits" line of initTestCase(); the two DNs
        // have to change together.
        c->setBindDN(limitedUser ? QStringLiteral("uid=user02,ou=People,dc=example,dc=com") : SlapdFixture::userDn());
        c->setSimpleAuthentication(true);
        c->setSavePassword(true);
        c->setPassword(limitedUser ? QStringLiteral("password02") : SlapdFixture::userPassword());
        c->setNever(true);
        c->setEntryCountLimit(QStringLiteral("0"));
        c->setTimeout(QStringLiteral("0"));
        c->setFilter(QStringLiteral("(objectClass=*)"));
        return c;
    }

    // Gives null when the connection fails; initTestCase() stops the whole test then.
    std::shared_ptr<browser::OmbrelBrowser> openTab(bool limitedUser)
    {
        const auto d = definition(limitedUser);
        auto session = connection::OmbrelConnection().CreateLdapConnection(d, {});
        if (!session)
            return nullptr;
        auto browser = browser::OmbrelBrowser::create(d, session, false, false);
        browser->loadSchema();
        return browser;
    }

    // A folder of the row's own holding yesterday's file.
    QString targetOf(const Format &format)
    {
        // "window, CSV, refused (50)" becomes the folder "window-CSV-refused-50-". A folder for
        // each row is what lets outcome() demand that the target is the only thing in it.
        QString folder = QString::fromLatin1(QTest::currentDataTag());
        folder.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        const QString path = out.filePath(folder + QLatin1Char('/') + QLatin1String(format.file));
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return QString();
        QFile old(path);
        // An empty path tells the caller that the old file could not be laid down, since QVERIFY
        // cannot be used in a function that returns a value. On success the QFile is closed, and
        // so flushed, when it goes out of scope.
        if (!old.open(QIODevice::WriteOnly) || old.write(OLD_FILE) != OLD_FILE.size())
            return QString();
        return path;
    }

    // ---- the window road ----

    struct Shown
    {
        progressmonitor::JobRun::Outcome outcome = progressmonitor::JobRun::Outcome::Running;
        QString message;
        bool red = false;
        QString done;
        QString path;
    };

    // Waits for the window's end and reads what it says; a finished window is closed with its
    // Close button, a failed one closes itself.
    static bool awaitEnd(QPointer<export_::ui::ExportProgressWindow> window, Shown &shown)
    {
        // Null when startInWindow() found no window or could not set the wizard; the row then
        // fails at the caller's QVERIFY.
        if (!window)
            return false;
        bool ended = false;
        // The texts are read inside the signal, because a failed window closes itself and its
        // labels may be gone once the wait returns.
        const QMetaObject::Connection read =
            QObject::connect(window.data(), &export_::ui::ExportProgressWindow::exportEnded, window.data(), [&] {
                ended = true;
                shown.outcome = window->run()->outcome();
                shown.message = window->messageLabel()->text();
                shown.red = window->messageLabel()->palette().color(QPalette::WindowText) == QColor(Qt::red);
                shown.done = window->progressText()->text();
                shown.path = window->filePathLabel()->text();
            });
        const bool inTime = QTest::qWaitFor([&] { return ended; }, 30000);
        // The lambda holds references to locals of this call, so the connection must not outlive
        // it, above all when the wait timed out and the window is still working. If the window is
        // already deleted this does nothing.
        QObject::disconnect(read);
        if (!inTime)
            return false;
        // The window may have been deleted during the wait, hence the second null check. The label
        // "Close" is what marks a finished window; any other label would make this click a cancel.
        if (window && window->cancelButton()->text() == QLatin1String("Close"))
            QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        // Waits for the deletion, not just for the window to hide, so that the next row's search
        // through the top-level widgets cannot meet this one.
        return QTest::qWaitFor([&] { return window.isNull(); }, 10000);
    }

    // A click on the box or round button itself, left of its text.
    static void press(QAbstractButton *button)
    {
        // mouseClick() aims at the middle of the widget by default, which in a wide layout can lie
        // beyond the text, where the button does not react. Half the height from the left edge is
        // on the indicator: a height of 20 gives the point (10, 10).
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
    }

    // The attributes the exports ask for (comma-separated), "uid" unless a test says otherwise.
    QString attributes = QStringLiteral("uid");

    // Starts the row's export and returns its window, or null if the wizard did not take the
    // settings or no window came up. The caller passes the result straight to awaitEnd(), which
    // handles null.
    QPointer<export_::ui::ExportProgressWindow> startInWindow(const Format &format, const Search &search,
                                                              const QString &path)
    {
        const auto &browser = search.limitedUser ? limitedTab : tab;
        if (format.radio < 0) {
            // What the export wizards hand their starters.
            connection::ConnectionDO p;
            p.setConnectionName(QStringLiteral("Roads"));
            p.setBaseDn(QLatin1String(search.base));
            // The table holds the filter bare, as a WHERE clause wants it; here it becomes
            // "(uid=user0*)".
            p.setFilter(QStringLiteral("(%1)").arg(QLatin1String(search.filter)));
            p.setSubTreeSearch(true);
            p.setSearchAttributes(attributes.split(QLatin1Char(',')));
            p.setEntryCountLimit(QString::number(search.limit));
            p.setExportFileName(path);
            p.setExportDN(false);
            const QString code = QLatin1String(format.code);
            if (code == QLatin1String("CSVEXPORT"))
                return export_::ui::startCsvExport(p, browser, QStringLiteral(","), true, false, nullptr);
            if (code == QLatin1String("LDIFEXPORT"))
                return export_::ui::startLdifExport(p, browser, nullptr);
            if (code == QLatin1String("SQLINSERTEXPORT"))
                return export_::ui::startStatementExport(export_::SqlStatementFormat::Kind::Insert, p, browser, nullptr);
            if (code == QLatin1String("EXCELEXPORT"))
                return export_::ui::startExcelExport(export_::ExcelExportProgress::Settings::forDefinition(p, false),
                                                     browser, nullptr);
            // PDF is what remains after the codes above. A further format with radio -1 needs its
            // own branch, or it would be exported as PDF here.
            return export_::ui::startPdfExport(export_::PdfExportProgress::Settings::forDefinition(p, false), browser,
                                               nullptr);
        }
        // The SQL export wizard, as a user fills it in and presses Finish.
        QPointer<sql::ui::SQLExportWizard> wizard = sql::ui::openSqlExportWizard(
            browser, QStringLiteral("SQL Export in CSV Format"), statementOf(format, search, attributes), QString(), search.limit,
            nullptr);
        sql::ui::SQLExportPage *page = wizard->page1();
        // The wizard is opened for CSV whatever the row says, so this click is what chooses the
        // format.
        press(page->formatRadio(format.radio));
        QLineEdit *name = page->fileNameCombo()->lineEdit();
        // Without this the path would be typed onto a name the combo box already shows.
        name->clear();
        QTest::keyClicks(name, path);
        // A click toggles, so only a box that is checked is pressed, and a disabled one would
        // ignore the click. Which boxes are enabled depends on the format chosen above, so this
        // has to come after it.
        for (QCheckBox *box : {page->exportDnButton(), page->operationalButton()})
            if (box->isEnabled() && box->isChecked())
                press(box);
        // The target always exists, as targetOf() has put the old file there.
        if (!page->replaceFileButton()->isChecked())
            press(page->replaceFileButton());
        // Makes sure the clicks landed, so that a missed button fails the row instead of exporting
        // in another format or with other settings.
        if (!page->formatRadio(format.radio)->isChecked() || !page->replaceFileButton()->isChecked()
            || page->exportDnButton()->isChecked())
            return nullptr;
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        // The wizard hands back no window, so it is looked for among the visible top-level
        // widgets. There is no wait: the window has to be up when the click on Finish returns.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<export_::ui::ExportProgressWindow *>(w); window && window->isVisible())
                return window;
        return nullptr;
    }

    // ---- the saved-task road ----

    std::shared_ptr<UnAttendedExportDO> task(const Format &format, const Search &search, const QString &path) const
    {
        auto t = std::make_shared<UnAttendedExportDO>();
        // The name runTask() gives to "ombrel EXPORT"; the two have to match.
        t->setStage3_jobName(QStringLiteral("road"));
        t->exportType = QLatin1String(format.code);
        t->connectionName = QStringLiteral("Roads");
        t->setConnectionDO(definition(search.limitedUser));
        auto e = std::make_shared<connection::ConnectionDO>();
        if (format.radio < 0) {
            e->setBaseDn(QLatin1String(search.base));
            e->setFilter(QStringLiteral("(%1)").arg(QLatin1String(search.filter)));
            e->setSubTreeSearch(true);
            e->setProtocol(attributes);  // the attribute choice: these names, no DN
        } else {
            // For the SQL formats the filter field carries the whole statement, base included, so
            // no base DN is set.
            e->setFilter(statementOf(format, search, attributes));
            e->setEnableReferals(false);  // no operational attributes
        }
        e->setEntryCountLimit(QString::number(search.limit));
        e->setTimeout(QStringLiteral("0"));
        e->setExportDN(false);
        t->setExportDO(e);
        t->stage1_writeToFile = true;
        t->stage1_directoryName = QFileInfo(path).absolutePath();
        t->stage1_fileName = QFileInfo(path).fileName();
        t->stage1_replaceFile = true;
        // The mail goes to the test's own sink, where outcome() counts the messages and looks at
        // attachments and texts.
        t->stage2_sendEmail = true;
        t->stage2_attachFileToEmail = true;
        t->stage2_appendSystemAndError = true;
        t->stage2_subject = QStringLiteral("Nightly");
        t->stage2_message = QStringLiteral("Scheduled LDAP Export from Ombrel Admin And Reports");
        t->stage2_serverName = SlapdFixture::host();
        t->smtpPortNumberString = QString::number(sink.port());
        t->stage2_fromEmail = QStringLiteral("ombrel@example.com");
        t->stage2_toEmail = QStringLiteral("admin@example.com");
        return t;
    }

    // Leaves this task as the only one in the settings. Each row uses the same job name, so an
    // earlier row's task must not remain in the list.
    static bool save(const std::shared_ptr<UnAttendedExportDO> &t)
    {
        auto &store = singletons::UnattendedExportSingleton::instance();
        auto &list = store.scheduleJobsDO()->unattendedExportDOList;
        list.clear();
        list.append(t);
        QString error;
        return store.serializeExportDO(&error);
    }

    TaskRun runTask() const
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The run reads the settings save() wrote and writes its log under this same home.
        env.insert(QStringLiteral("HOME"), home.path());
        // The run has to manage without a display, and must not inherit the platform the test
        // itself was started with.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
        // Keeps libldap from reading the machine's ldap.conf and the user's own defaults, which
        // could change the result.
        env.insert(QStringLiteral("LDAPNOINIT"), QStringLiteral("1"));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(program(), {QStringLiteral("EXPORT"), QStringLiteral("road")});
        TaskRun r;
        // After a kill the exit status is no longer normal, so the code below becomes -1. The
        // second wait collects the process before its output is read.
        if (!run.waitForFinished(60000)) {
            run.kill();
            run.waitForFinished();
        }
        r.exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
        r.out = QString::fromLocal8Bit(run.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(run.readAllStandardError());
        // Removed after reading, so that an error logged by an earlier row cannot satisfy the
        // check of a later one. Without a log file r.log stays empty.
        QFile log(home.path() + QStringLiteral("/ombrelreportslogs/scheduler.txt"));
        if (log.open(QIODevice::ReadOnly)) {
            r.log = QString::fromUtf8(log.readAll());
            log.close();
            log.remove();
        }
        return r;
    }

    static QString describe(const TaskRun &r)
    {
        // The three texts go in with one arg() call, so a "%3" in the program's own output is not
        // taken for a placeholder.
        return QStringLiteral("exit %1\n--- out\n%2\n--- err\n%3\n--- log\n%4").arg(r.exitCode).arg(r.out, r.err, r.log);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid() && work.isValid() && out.isValid());
        SlapdFixture::Options options;
        options.data = SlapdFixture::largeTree(BULK)
                       + "dn: ou=Secret,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Secret\n\n"
                         "dn: uid=hidden,ou=Secret,dc=example,dc=com\nobjectClass: inetOrgPerson\nuid: hidden\n"
                         "cn: Hidden\nsn: Hidden\n\n";
        // With "disclose" slapd answers 50 for this subtree. With no access at all it would hide
        // the entry and answer as for a missing base, which is the end of another row.
        options.accessRules = "access to dn.subtree=\"ou=Secret,dc=example,dc=com\" by * disclose\n";
        // Applies to this one DN, so the other user still gets all 25 entries of the same search.
        options.extraDatabaseConfig =
            "limits dn.exact=\"uid=user02,ou=People,dc=example,dc=com\" size.soft=10 size.hard=10\n";
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        QVERIFY2(sink.start(test::SmtpSink::Mode::Plain, &error), qPrintable(error));
        QVERIFY(QFile::exists(program()));
        singletons::UnattendedExportSingleton::resetForTesting();
        // Recorded notes stand in for the error boxes, whose titles and texts outcome() compares.
        interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);
        tab = openTab(false);
        limitedTab = openTab(true);
        QVERIFY(tab && limitedTab);
    }

    void cleanupTestCase()
    {
        tab.reset();
        limitedTab.reset();
        test::ScriptedInteraction::uninstall();
    }

    // The five wizard formats take all six searches, the eight SQL formats all but the bad DN: 5 *
    // 6 + 8 * 5 = 70 rows a road, 140 in all.
    void outcome_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("search");
        for (const Road road : {Road::Window, Road::Task})
            for (int f = 0; f < int(std::size(formats)); ++f)
                for (int s = 0; s < int(std::size(searches)); ++s) {
                    // The statement roads refuse a FROM that is no DN before anything is sent.
                    if (searches[s].end == End::BadDn && formats[f].radio >= 0)
                        continue;
                    QTest::addRow("%s, %s, %s", road == Road::Window ? "window" : "ombrel EXPORT", formats[f].tag,
                                  searches[s].tag)
                        << road << f << s;
                }
    }

    void outcome()
    {
        QFETCH(Road, road);
        QFETCH(int, format);
        QFETCH(int, search);
        const Format &f = formats[format];
        const Search &s = searches[search];
        const QString path = targetOf(f);
        QVERIFY(!path.isEmpty());
        // Whether the old file stays. The task road's "failed" further down is wider: it also
        // holds for an export that wrote its file and then reported an error.
        const bool fails = s.rows < 0;
        const QString error = QLatin1String(s.error);

        if (road == Road::Window) {
            // The recorder lives as long as the test and keeps the notes of earlier rows, so only
            // those added from here on belong to this one.
            const qsizetype notesBefore = interaction->notes().size();
            Shown shown;
            QVERIFY(awaitEnd(startInWindow(f, s, path), shown));
            const QList<test::ScriptedInteraction::Note> notes = interaction->notes().mid(notesBefore);
            if (fails) {
                QCOMPARE(shown.outcome, progressmonitor::JobRun::Outcome::Failed);
                QCOMPARE(notes.size(), 1);
                QCOMPARE(notes.first().title, QLatin1String(f.errorTitle));
                // Only the first line of the box is pinned; more text may follow it.
                QCOMPARE(notes.first().text.section(QLatin1Char('\n'), 0, 0), error);
            } else {
                QCOMPARE(shown.outcome, progressmonitor::JobRun::Outcome::Succeeded);
                QCOMPARE(notes.size(), 0);
                // Under the server's size limit the error takes the place of "File Created", in
                // red, with the count of 10 still shown beside it.
                QCOMPARE(shown.message, error.isEmpty() ? QStringLiteral("File Created") : error);
                QCOMPARE(shown.red, !error.isEmpty());
                QCOMPARE(shown.done, QStringLiteral("Done... No of records exported : %1").arg(s.rows));
                QCOMPARE(shown.path, QStringLiteral("File: ") + path);
            }
        } else {
            // Before the run, or the mails of earlier rows would be counted in the check for
            // exactly one.
            sink.clear();
            QVERIFY(save(task(f, s, path)));
            const TaskRun r = runTask();
            // For the size-limit row fails is false and failed is true: the output names the file
            // and its 10 records, yet the exit code is ExportFailed and the mail has no
            // attachment.
            const bool failed = fails || !error.isEmpty();
            QVERIFY2(r.exitCode == (failed ? OmbrelAdminReportsScheduler::ExportFailed
                                           : OmbrelAdminReportsScheduler::TaskCompleted),
                     qPrintable(describe(r)));
            if (fails) {
                QVERIFY2(!r.out.contains(QStringLiteral("File Created")), qPrintable(describe(r)));
                QVERIFY2(!r.out.contains(QStringLiteral("Number of Records Exported")), qPrintable(describe(r)));
            } else {
                QVERIFY2(r.out.contains(QStringLiteral("File Created : ") + path + QLatin1Char('\n')), qPrintable(describe(r)));
                // The line break closes the number, so an expected 2 could not be satisfied by 25.
                QVERIFY2(r.out.contains(QStringLiteral("Number of Records Exported : %1\n").arg(s.rows)),
                         qPrintable(describe(r)));
            }
            if (error.isEmpty()) {
                QVERIFY2(!r.out.contains(QStringLiteral("Error")), qPrintable(describe(r)));
            } else {
                QVERIFY2(r.out.contains(QStringLiteral("Error: ") + error + QLatin1Char('\n')), qPrintable(describe(r)));
                QVERIFY2(r.log.contains(QStringLiteral("|  Error: ") + error), qPrintable(describe(r)));
            }
            // One mail: the file attached when the run succeeded, otherwise the error.
            const QList<QJsonObject> mails = sink.messages();
            QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
            QCOMPARE(mails.first().value("attachments").toArray().size(), failed ? 0 : 1);
            if (failed)
                QVERIFY2(mails.first().value("texts").toArray().first().toString().contains(error),
                         qPrintable(mails.first().value("texts").toArray().first().toString()));
        }

        // Hidden entries are listed too, so a temporary file left behind under a dotted name is
        // found.
        const QStringList beside = QDir(QFileInfo(path).absolutePath())
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(beside, QStringList{QFileInfo(path).fileName()});
        if (fails)
            QCOMPARE(test::fileBytes(path), OLD_FILE);
        else
            QCOMPARE(rowsIn(f.reader, path), s.rows);
    }

    // A file of an export that asks for userPassword is readable by its owner alone (0600),
    // also where it replaces a file others could read; without it the file keeps the old
    // file's mode. On every road and in every format.
    void passwordFilesAreTheOwnersAlone_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("ownerOnly");
        for (const Road road : {Road::Window, Road::Task})
            for (int f = 0; f < int(std::size(formats)); ++f)
                for (const bool secret : {true, false})
                    QTest::addRow("%s, %s, %s", road == Road::Window ? "window" : "ombrel EXPORT", formats[f].tag,
                                  secret ? "uid and userPassword" : "uid")
                        << road << f << (secret ? QStringLiteral("uid,userPassword") : QStringLiteral("uid")) << secret;
    }
    void passwordFilesAreTheOwnersAlone()
    {
        QFETCH(Road, road);
        QFETCH(int, format);
        QFETCH(QString, asked);
        QFETCH(bool, ownerOnly);
        const Format &f = formats[format];
        // The search that runs to its end, so the file is really replaced.
        const Search &s = searches[0];
        const QString path = targetOf(f);
        QVERIFY(!path.isEmpty());
        // Mode 0644, set outright so that the expected result does not depend on the umask under
        // which targetOf() created the file.
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readable));
        attributes = asked;
        // A failing check returns from the function at once; the guard restores the attribute list
        // even then, or later rows would ask for userPassword too.
        const auto reset = qScopeGuard([this] { attributes = QStringLiteral("uid"); });
        if (road == Road::Window) {
            Shown shown;
            QVERIFY(awaitEnd(startInWindow(f, s, path), shown));
            QCOMPARE(shown.outcome, progressmonitor::JobRun::Outcome::Succeeded);
        } else {
            sink.clear();
            QVERIFY(save(task(f, s, path)));
            const TaskRun r = runTask();
            QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        }
        // Without this a run that left the old file alone would pass the 0644 rows.
        QVERIFY(test::fileBytes(path) != OLD_FILE);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type: a regular file's 0100600 becomes 0600.
        QCOMPARE(int(st.st_mode & 0777), ownerOnly ? 0600 : 0644);
    }
};

// Creates the QApplication that the windows need. The moc file is included after it because the
// class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(tst_ExportOutcomeRoads)
#include "tst_ExportOutcomeRoads.moc"
