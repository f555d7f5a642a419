// test-labels: ldap
// The exports of an audit run against a real slapd: the run's bars and labels, the files read
// back with xlrd, pdftotext and pdfinfo, the connect error and the closed dialog.
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/AuditExportRun.h"
#include "export/ExcelExportProgressAudit.h"
#include "export/PdfExportProgressAudit.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using namespace std::chrono_literals;
using export_::AuditExportJob;
using export_::AuditExportRun;
using ombrel::test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

namespace {

// What a dialog attached to the run would have shown: every label and list label in order,
// the final status and how often the status area was removed.
struct Recorder
{
    QMutex mutex;
    QStringList labels;
    QStringList listLabels;
    QStringList statuses;
    int removed = 0;

    void attach(AuditExportRun &run, const std::function<void(const QString &)> &onLabel = {})
    {
        AuditExportRun::Listener listener;
        listener.changed = [this, onLabel](const AuditExportRun::View &view) {
            {
                QMutexLocker lock(&mutex);
                if (labels.isEmpty() || labels.last() != view.label)
                    labels << view.label;
                if (!view.listLabel.isEmpty() && (listLabels.isEmpty() || listLabels.last() != view.listLabel))
                    listLabels << view.listLabel;
            }
            if (onLabel)
                onLabel(view.label);
        };
        listener.finished = [this](const QString &status) {
            QMutexLocker lock(&mutex);
            statuses << status;
        };
        listener.statusRemoved = [this] {
            QMutexLocker lock(&mutex);
            ++removed;
        };
        run.setListener(listener);
    }
};

} // namespace

class tst_AuditExports : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::unique_ptr<QTemporaryDir> out;

    QString path(const QString &name) const { return out->filePath(name); }
    QStringList files() const { return QDir(out->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // One ticked export: a SELECT of cn and sn under `base` with `filter`.
    AuditExportJob::Arguments exportOf(const QString &title, const QString &file, const QString &base,
                                       const QString &filter, int position, bool last,
                                       const std::shared_ptr<browser::OmbrelBrowser> &tab) const
    {
        AuditExportJob::Arguments a;
        a.pageObject.setSearchBase(base);
        a.pageObject.setSearchScope(2);
        a.pageObject.setFilter(filter);
        a.pageObject.setSearchAttribs({QStringLiteral("cn"), QStringLiteral("sn")});
        a.connectionDO.setEntryCountLimit(QStringLiteral("0"));
        a.connectionDO.setExportFileName(path(file));
        a.connectionDO.setExportDN(true);
        a.ombrelBrowser = tab;
        a.originalSqlString = QStringLiteral("select cn, sn from '%1' where %2").arg(base, filter);
        a.lastElement = last;
        a.processedCount = position;
        a.processName = title;
        return a;
    }

    static std::shared_ptr<AuditExportJob> make(bool pdf, const AuditExportJob::Arguments &a,
                                                const std::shared_ptr<AuditExportRun> &run)
    {
        if (pdf)
            return std::make_shared<export_::PdfExportProgressAudit>(a, run);
        return std::make_shared<export_::ExcelExportProgressAudit>(a, run);
    }

    static bool waitFor(AuditExportRun &run, int jobs)
    {
        // The jobs reconnect on this thread: keep its events running while they work.
        QDeadlineTimer deadline(60000);
        while (!run.waitForJobs(jobs, 10ms)) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

    void addPeople(const QString &ou, int users)
    {
        QByteArray ldif = "dn: ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: organizationalUnit\nou: "
                          + ou.toUtf8() + "\n\n";
        for (int i = 0; i < users; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=p" + n + ",ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: person\ncn: p" + n
                    + "\nsn: s" + n + "\n\n";
        }
        const auto r = slapd.ldapadd(ldif);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(SlapdFixture::Options(), &error), qPrintable(error));
        auto session = ombrel::test::administratorSession(slapd);
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("slapd"));
        d->setBaseDn(SlapdFixture::baseDn());
        d->setBindDN(SlapdFixture::rootDn());
        browser = std::make_shared<browser::OmbrelBrowser>(d, session, false, true);
        Store::preferences().variable_5 = true;  // paged results, 50 entries a page
        Store::preferences().string_variable_4 = QStringLiteral("50");
        interaction = test::ScriptedInteraction::install();
        addPeople(QStringLiteral("Ten"), 10);
        addPeople(QStringLiteral("Big"), 700);
    }

    void init()
    {
        out = std::make_unique<QTemporaryDir>();
        QVERIFY(out->isValid());
        interaction->clear();
    }

    void cleanupTestCase()
    {
        shell::OmbrelMainApp::setReconnector({});
        test::ScriptedInteraction::uninstall();
    }

    void runOfThree_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << true;
        QTest::newRow("excel") << false;
    }
    // Three exports, started one after the other as the lock hands out the turns: the list
    // label counts them, the last one has the run show its final status, and each file holds
    // its export (one that finds nothing included).
    void runOfThree()
    {
        QFETCH(bool, pdf);
        const QString ext = pdf ? QStringLiteral(".pdf") : QStringLiteral(".xls");
        // A title far longer than a shortened page heading would keep.
        const QString longTitle = QStringLiteral("Users whose accounts are in the ten-person unit, listed with their "
                                                 "common names and surnames for the yearly review");
        auto run = std::make_shared<AuditExportRun>(3);
        Recorder seen;
        seen.attach(*run);
        const QString ten = QStringLiteral("ou=Ten,dc=example,dc=com");
        const QList<AuditExportJob::Arguments> exports = {
            exportOf(longTitle, QStringLiteral("a") + ext, ten, QStringLiteral("(cn=p*)"), 1, false, browser),
            exportOf(QStringLiteral("Nobody"), QStringLiteral("b") + ext, ten, QStringLiteral("(cn=nobody)"), 2, false,
                     browser),
            exportOf(QStringLiteral("Two"), QStringLiteral("c") + ext, ten, QStringLiteral("(|(cn=p1)(cn=p2))"), 3, true,
                     browser),
        };
        for (int i = 0; i < exports.size(); ++i) {
            make(pdf, exports.at(i), run)->start();
            QVERIFY(waitFor(*run, i + 1));
        }
        QCOMPARE(seen.listLabels, QStringList({"Processing 1 of 3", "Processed 1 of 3", "Processing 2 of 3",
                                               "Processed 2 of 3", "Processing 3 of 3", "Processed 3 of 3"}));
        QCOMPARE(seen.statuses, QStringList({"Export Finished - Number of Files Created: 3"}));
        QVERIFY(seen.labels.contains(QStringLiteral("Processing: ") + longTitle));
        QVERIFY(seen.labels.contains(QStringLiteral("Processing Entry #1 : cn=p0,ou=Ten,dc=example,dc=com")));
        QCOMPARE(run->view().listSelection, 3);
        QCOMPARE(files(), QStringList({"a" + ext, "b" + ext, "c" + ext}));
        QVERIFY(interaction->notes().isEmpty());

        if (pdf) {
            QCOMPARE(run->view().label, QStringLiteral("File Created ") + path(QStringLiteral("c.pdf"))
                                            + QStringLiteral(" ... No of records exported : 2"));
            QVERIFY(seen.labels.contains(QStringLiteral("File Created ") + path(QStringLiteral("b.pdf"))
                                         + QStringLiteral(" ... No of records exported : 0")));
            QCOMPARE(run->view().barSelection, run->view().barMaximum);
            const QString text = test::programOutput(QStringLiteral("pdftotext"), {path(QStringLiteral("a.pdf")), QStringLiteral("-")});
            QVERIFY2(text.simplified().contains(longTitle), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("cn=p9,ou=Ten,dc=example,dc=com")));
            const QString info = test::programOutput(QStringLiteral("pdfinfo"), {path(QStringLiteral("a.pdf"))});
            const auto field = [&info](const QString &name) {
                return QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(name), QRegularExpression::MultilineOption)
                    .match(info)
                    .captured(1);
            };
            QCOMPARE(field(QStringLiteral("Title")), longTitle);
            QCOMPARE(field(QStringLiteral("Subject")), longTitle);
            QCOMPARE(field(QStringLiteral("Keywords")), exports.at(0).originalSqlString);
        } else {
            // No result line: the label stays at the finalizing line, the bar where it put it.
            QCOMPARE(run->view().label, QString::fromLatin1(AuditExportJob::FINALIZING_TEXT));
            QCOMPARE(run->view().barSelection, 6);
            const auto rows = test::xlrdRows(path(QStringLiteral("a.xls")));
            QCOMPARE(rows.size(), 11);
            QCOMPARE(rows.at(0), QStringList({"dn", "cn", "sn"}));
            QCOMPARE(test::xlrdRows(path(QStringLiteral("b.xls"))), QList<QStringList>({{"dn", "cn", "sn"}}));
            QCOMPARE(test::xlrdRows(path(QStringLiteral("c.xls"))).size(), 3);
        }
    }

    void connectErrorCancelsTheRun_data() { runOfThree_data(); }
    // The second export finds its tab without a session and the reconnect gives none: one
    // reconnect prompt, the run cancelled with the connect error as its final status, and no
    // file from the second or third export.
    void connectErrorCancelsTheRun()
    {
        QFETCH(bool, pdf);
        const QString ext = pdf ? QStringLiteral(".pdf") : QStringLiteral(".xls");
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("gone"));
        auto closedTab = std::make_shared<browser::OmbrelBrowser>(d, nullptr, false, true);
        shell::OmbrelMainApp::setReconnector([](const auto &) {});

        auto run = std::make_shared<AuditExportRun>(3);
        Recorder seen;
        seen.attach(*run);
        const QString ten = QStringLiteral("ou=Ten,dc=example,dc=com");
        make(pdf, exportOf(QStringLiteral("One"), "a" + ext, ten, QStringLiteral("(cn=p*)"), 1, false, browser), run)->start();
        QVERIFY(waitFor(*run, 1));
        make(pdf, exportOf(QStringLiteral("Two"), "b" + ext, ten, QStringLiteral("(cn=p*)"), 2, false, closedTab), run)->start();
        make(pdf, exportOf(QStringLiteral("Three"), "c" + ext, ten, QStringLiteral("(cn=p*)"), 3, true, closedTab), run)->start();
        QVERIFY(waitFor(*run, 3));
        shell::OmbrelMainApp::setReconnector({});

        QCOMPARE(interaction->reconnectPrompts(), 1);
        QCOMPARE(files(), QStringList({"a" + ext}));
        QVERIFY(run->isCancelled());
        QVERIFY(run->errorOccured());
        QCOMPARE(seen.removed, 1);
        QCOMPARE(seen.statuses, QStringList({"Connect Error, Please Try Again!!"}));
        // The export that met the error counted itself as started, never as processed.
        QCOMPARE(seen.listLabels.last(), QStringLiteral("Processing 2 of 3"));
    }

    // The session is lost while the export reads its results: the same end as a connect error,
    // and the unfinished file is removed.
    void sessionLostWhileSearching()
    {
        auto session = ombrel::test::administratorSession(slapd);
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("lost"));
        auto tab = std::make_shared<browser::OmbrelBrowser>(d, session, false, true);
        auto run = std::make_shared<AuditExportRun>(1);
        Recorder seen;
        seen.attach(*run, [session](const QString &label) {
            if (label.startsWith(QLatin1String("Processing Entry #301 ")))
                session->disconnect();
        });
        make(true, exportOf(QStringLiteral("One"), "a.pdf", QStringLiteral("ou=Big,dc=example,dc=com"),
                            QStringLiteral("(cn=p*)"), 1, true, tab),
             run)
            ->start();
        QVERIFY(waitFor(*run, 1));
        QCOMPARE(files(), QStringList());
        QCOMPARE(interaction->reconnectPrompts(), 1);
        QCOMPARE(seen.statuses, QStringList({"Connect Error, Please Try Again!!"}));
    }

    // The dialog closed while an export searches: the search stops, its unfinished file is
    // removed, and the export still waiting writes nothing.
    void closedDialogStopsTheRun()
    {
        auto run = std::make_shared<AuditExportRun>(2);
        Recorder seen;
        std::weak_ptr<AuditExportRun> weak = run;
        seen.attach(*run, [weak](const QString &label) {
            if (label.startsWith(QLatin1String("Processing Entry #301 ")))
                if (const auto r = weak.lock())
                    r->cancel();
        });
        const QString big = QStringLiteral("ou=Big,dc=example,dc=com");
        // Both start at once; whichever gets the turn first is cancelled part-way.
        make(true, exportOf(QStringLiteral("One"), "a.pdf", big, QStringLiteral("(cn=p*)"), 1, false, browser), run)->start();
        make(false, exportOf(QStringLiteral("Two"), "b.xls", big, QStringLiteral("(cn=p*)"), 2, true, browser), run)->start();
        QVERIFY(waitFor(*run, 2));
        QVERIFY(run->isCancelled());
        const auto reached = [&](const QString &prefix) {
            return std::any_of(seen.labels.cbegin(), seen.labels.cend(),
                               [&](const QString &label) { return label.startsWith(prefix); });
        };
        QVERIFY(reached(QStringLiteral("Processing Entry #301 ")));
        QVERIFY(!reached(QStringLiteral("Processing Entry #601 ")));
        QCOMPARE(files(), QStringList());
        QVERIFY(!seen.listLabels.contains(QStringLiteral("Processed 1 of 2")));
        // The last ticked export's clean-up ends the run's busy state.
        QCOMPARE(seen.statuses.size(), 1);
    }
};

QTEST_MAIN(tst_AuditExports)
#include "tst_AuditExports.moc"
