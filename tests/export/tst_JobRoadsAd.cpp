// test-labels: ad gui
// One report of each catalogue family over the Samba AD domain controller, run on both roads
// that start jobs: the window's (the SQL export wizard driven through its buttons, on a tab
// of a program set up as the window's start-up sets it up) and the saved task's ("ombrel
// EXPORT", a process of its own as cron runs it). With "Format Dates while exporting" on, both
// write the same entries with the same cell texts (read back with python's csv module, xlrd,
// pdftotext and as text), and end alike. The formats: CSV, .xls and PDF for every family,
// LDIF and insert statements where the window offers them (no controls clause), the count as
// a count.
#include "AdTestBed.h"
#include "KeyStoreHome.h"
#include "ReadBack.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/JobSetup.h"
#include "export/ui/ExportProgressWindow.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "search/StatementSearch.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using schedulerjobs::scheduler::OmbrelAdminReportsScheduler;
using schedulerjobs::scheduler::UnAttendedExportDO;

namespace {

// The SQL export wizard's format buttons, and the count, which writes no file.
enum Format { Excel, Csv, Ldif, Pdf, Update, Insert, Delete, Count };

const char *codeOf(Format format)
{
    switch (format) {
    case Excel: return "SQL Export in Excel Format";
    case Csv: return "SQL Export in CSV Format";
    case Ldif: return "SQL Export in LDIF Format";
    case Pdf: return "SQL Export in PDF Format";
    case Insert: return "SQL Export as Insert Statements";
    default: return "SQL Export in CSV Format";
    }
}

const char *fileOf(Format format)
{
    switch (format) {
    case Excel: return "report.xls";
    case Pdf: return "report.pdf";
    case Ldif: return "report.ldif";
    case Insert: return "report.sql";
    default: return "report.csv";
    }
}

struct Family
{
    const char *tag;
    // The statement; %1 is the test OU, %2 the domain.
    const char *statement;
    // Whether its cells hold times that are formatted.
    bool dates;
};

const Family families[] = {
    {"created", "select sAMAccountName, whenCreated, whenChanged from %1 where objectClass=user and whenCreated >= "
                "CurrentTimestamp -30 days subtreescope",
     true},
    {"logon", "select sAMAccountName, lastLogon from %1 where objectClass=user and lastlogon >=CurrentTimestamp -7 days "
              "subtreescope",
     true},
    {"logon, all DCs", "select sAMAccountName, lastLogon from %1 where objectClass=user and lastlogon >=CurrentTimestamp "
                       "-7 days add ldapcontrols('1.2.940.113558') subtreescope",
     true},
    {"password and account", "select sAMAccountName, pwdLastSet, accountExpires from %1 where objectClass=user and "
                             "pwdLastSet!=0 and pwdLastSet>= CurrentTimestamp -60 days subtreescope",
     true},
    {"count", "select count(*) from %2 where objectClass=user subtreescope", false},
    {"recently deleted", "select cn, sAMAccountName, whenChanged from %2 where objectClass='user' and isDeleted=TRUE "
                         "add ldapcontrols('1.2.840.113556.1.4.417') subtreescope",
     true},
    {"nested membership", "select sAMAccountName, memberOf, primaryGroupID from %1 where objectClass=user add "
                          "ldapcontrols('1.2.940.113569') subtreescope",
     false},
    {"plain list", "select sAMAccountName, cn, description from %1 where objectClass=user subtreescope", false},
};

// A time as the server writes it: generalized time, or a Windows file time.
const QRegularExpression rawTime(QStringLiteral("^(\\d{14}(\\.\\d+)?Z|\\d{17,19})$"));

} // namespace

class tst_JobRoadsAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    QTemporaryDir out;
    std::shared_ptr<browser::OmbrelBrowser> tab;
    std::shared_ptr<test::ScriptedInteraction> interaction;

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"); }

    QString statementOf(const Family &family) const
    {
        return QString::fromLatin1(family.statement)
            .replace(QLatin1String("%1"), ad.ouDn())
            .replace(QLatin1String("%2"), ad.baseDn());
    }

    std::shared_ptr<connection::ConnectionDO> definition() const
    {
        auto c = ad.adminOverLdaps(QStringLiteral("AD"));
        c->setSimpleAuthentication(true);
        c->setSavePassword(true);
        c->setPassword(ad.adminPassword());
        c->setNever(true);
        c->setEntryCountLimit(QStringLiteral("0"));
        return c;
    }

    static void press(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
    }

    // The SQL export wizard as a user fills it in and presses Finish; true when the export
    // window ended with success.
    bool runInWindow(Format format, const QString &statement, const QString &path)
    {
        QPointer<sql::ui::SQLExportWizard> wizard =
            sql::ui::openSqlExportWizard(tab, QString::fromLatin1(codeOf(format)), statement, QString(), 0, nullptr);
        sql::ui::SQLExportPage *page = wizard->page1();
        if (!page->formatRadio(format)->isEnabled())
            return false;
        press(page->formatRadio(format));
        QLineEdit *name = page->fileNameCombo()->lineEdit();
        name->clear();
        QTest::keyClicks(name, path);
        for (QCheckBox *box : {page->exportDnButton(), page->operationalButton()})
            if (box->isEnabled() && box->isChecked())
                press(box);
        if (!page->replaceFileButton()->isChecked())
            press(page->replaceFileButton());
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        QPointer<export_::ui::ExportProgressWindow> window;
        const bool shown = QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<export_::ui::ExportProgressWindow *>(w); found && found->isVisible())
                    window = found;
            return !window.isNull();
        }, 30000);
        if (!shown)
            return false;
        bool ended = false;
        progressmonitor::JobRun::Outcome outcome = progressmonitor::JobRun::Outcome::Running;
        QObject::connect(window.data(), &export_::ui::ExportProgressWindow::exportEnded, window.data(), [&] {
            ended = true;
            outcome = window->run()->outcome();
        });
        if (!QTest::qWaitFor([&] { return ended; }, 60000))
            return false;
        if (window && window->cancelButton()->text() == QLatin1String("Close"))
            QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return window.isNull(); }, 10000)
               && outcome == progressmonitor::JobRun::Outcome::Succeeded;
    }

    struct TaskRun
    {
        int exitCode = -1;
        QString out;
    };

    TaskRun runAsTask(Format format, const QString &statement, const QString &path) const
    {
        auto t = std::make_shared<UnAttendedExportDO>();
        t->setStage3_jobName(QStringLiteral("road"));
        t->exportType = QString::fromLatin1(codeOf(format));
        t->connectionName = QStringLiteral("AD");
        t->setConnectionDO(definition());
        auto e = std::make_shared<connection::ConnectionDO>();
        e->setFilter(statement);
        e->setEntryCountLimit(QStringLiteral("0"));
        e->setTimeout(QStringLiteral("0"));
        e->setHostName(QStringLiteral(","));
        e->setSsl(true);  // quote values, as the wizard's default
        e->setExportDN(false);
        e->setEnableReferals(false);  // no operational attributes
        t->setExportDO(e);
        t->stage1_writeToFile = true;
        t->stage1_directoryName = QFileInfo(path).absolutePath();
        t->stage1_fileName = QFileInfo(path).fileName();
        t->stage1_replaceFile = true;
        auto &store = singletons::UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList = {t};
        QString error;
        if (!store.serializeExportDO(&error))
            return {};
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.home());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
        run.setProcessEnvironment(env);
        run.start(program(), {QStringLiteral("EXPORT"), QStringLiteral("road")});
        TaskRun r;
        if (!run.waitForFinished(120000)) {
            run.kill();
            run.waitForFinished();
            return r;
        }
        r.exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
        r.out = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        return r;
    }

    // The file as an independent reader sees it: rows of cells.
    QList<QStringList> readBack(Format format, const QString &path) const
    {
        switch (format) {
        case Csv: return test::pythonCsvRows(path);
        case Excel: return test::xlrdRows(path);
        case Pdf: {
            // The table's rows (the heading holds the time the document was begun).
            QList<QStringList> rows;
            const QString text = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                                                   QStringLiteral("-")});
            QStringList names = ad.userSams();
            names << ad.deletedUserSam() << ad.computerSam();
            for (const QString &line : text.split(QLatin1Char('\n')))
                for (const QString &name : std::as_const(names))
                    if (line.contains(name, Qt::CaseInsensitive)) {
                        rows << line.simplified().split(QLatin1Char(' '));
                        break;
                    }
            return rows;
        }
        default: {
            // LDIF and statements: a row per line.
            QList<QStringList> lines;
            for (const QString &line : QString::fromUtf8(test::fileBytes(path)).split(QLatin1Char('\n')))
                lines << QStringList{line};
            return lines;
        }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QVERIFY(out.isValid());
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // Unattended runs never ask: the certificate is pinned for the address and for the
        // name a tab gives the controller after its server object.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        home.pinPemFile(ad.certFile(), QStringLiteral("DC1.") + ad.dnsDomain(), ad.ldapsPort());
        singletons::ReadWriteFileSingleton::resetForTesting();
        singletons::UnattendedExportSingleton::resetForTesting();
        QVERIFY(QFile::exists(program()));
        // "Format Dates while exporting" (and in the table view) on, for this process and the
        // runs it starts.
        singletons::ReadWriteFileSingleton::preferences().variable_2 = true;
        singletons::ReadWriteFileSingleton::preferences().variable_4 = true;
        singletons::ReadWriteFileSingleton::serializePreferences();
        // What a job reads of the program, as the window's start-up sets it up.
        export_::JobSetup::install(export_::JobSetup::Road::Window);
        interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);

        // With the domain's lockout threshold, a failed bind and then a good one set lastLogon.
        QVERIFY_THROWS_EXCEPTION(ldap::LDAPException, test::adSession(ad, ad.userDn(), QStringLiteral("wrong")));
        QVERIFY(test::adSession(ad, ad.userDn(), ad.userPassword()));

        const auto d = definition();
        auto session = connection::OmbrelConnection().CreateLdapConnection(d, {});
        QVERIFY(session);
        tab = browser::OmbrelBrowser::create(d, session, false, false);
        tab->loadSchema();
    }

    void cleanupTestCase()
    {
        tab.reset();
        test::ScriptedInteraction::uninstall();
    }

    void sameOnBothRoads_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("format");
        for (int f = 0; f < int(std::size(families)); ++f) {
            const QString statement = QString::fromLatin1(families[f].statement);
            QList<Format> formats{Csv, Excel, Pdf};
            if (statement.contains(QLatin1String("count(*)")))
                formats = {Count};
            else if (families[f].tag == QByteArrayLiteral("created") || families[f].tag == QByteArrayLiteral("plain list"))
                formats << Ldif << Insert;
            for (const Format format : std::as_const(formats)) {
                const char *name = format == Csv     ? "CSV"
                                   : format == Excel ? "xls"
                                   : format == Pdf   ? "PDF"
                                   : format == Ldif  ? "LDIF"
                                   : format == Count ? "count"
                                                     : "insert statements";
                QTest::addRow("%s, %s", families[f].tag, name) << f << int(format);
            }
        }
    }

    void sameOnBothRoads()
    {
        QFETCH(int, family);
        QFETCH(int, format);
        const Family &f = families[family];
        const Format fmt = Format(format);
        const QString statement = statementOf(f);

        if (fmt == Count) {
            // The window counts as its SQL count does; the task prints its total.
            const auto prepared = search::StatementSearch::prepare(tab->getConn(), statement, 2, 0, QStringLiteral("AD"));
            QVERIFY2(prepared.error.isEmpty(), qPrintable(prepared.error));
            const auto result = search::StatementSearch::count(tab->getConn(), prepared.request, false);
            const qint64 counted = result.count;
            QVERIFY2(counted > 0, qPrintable(result.error));
            const TaskRun r = runAsTask(Csv, statement, out.filePath(QStringLiteral("count/never.csv")));
            QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(r.out));
            QVERIFY2(r.out.contains(QStringLiteral("Total Count : %1\n").arg(counted)), qPrintable(r.out));
            return;
        }

        QString folder = QString::fromLatin1(QTest::currentDataTag());
        folder.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        QVERIFY(QDir().mkpath(out.filePath(folder + QStringLiteral("/window"))));
        QVERIFY(QDir().mkpath(out.filePath(folder + QStringLiteral("/task"))));
        const QString inWindow = out.filePath(folder + QStringLiteral("/window/") + QLatin1String(fileOf(fmt)));
        const QString asTask = out.filePath(folder + QStringLiteral("/task/") + QLatin1String(fileOf(fmt)));

        QVERIFY2(runInWindow(fmt, statement, inWindow), qPrintable(interaction->told().join(QLatin1Char('\n'))));
        const TaskRun r = runAsTask(fmt, statement, asTask);
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(r.out));

        const QList<QStringList> window = readBack(fmt, inWindow);
        const QList<QStringList> task = readBack(fmt, asTask);
        QVERIFY2(window.size() > (fmt == Pdf ? 0 : 1), qPrintable(test::fileBytes(inWindow)));
        QCOMPARE(task, window);
        // With the switch on, no time is written as the server sends it.
        if (f.dates && (fmt == Csv || fmt == Excel)) {
            for (const QStringList &row : window)
                for (const QString &cell : row)
                    QVERIFY2(!rawTime.match(cell.trimmed()).hasMatch(), qPrintable(row.join(QLatin1Char(','))));
        }
    }
};

QTEST_MAIN(tst_JobRoadsAd)
#include "tst_JobRoadsAd.moc"
