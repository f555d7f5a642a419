// test-labels: ldap gui
// A report run against a real slapd: its rows, progress texts, paging, size limit, Cancel,
// history item, markers that never reach the server, the whole-directory form, the nested
// membership lists and the merge over domain controllers, and its window with the failures it
// shows (reconnect prompt, error dialog, controllers left out on the status line).
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "export/reports/ReportVariants.h"
#include "export/reports/ui/InitializeTreeEntryReportsProgressWindow.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/Interaction.h"
#include "messagebox/Messages.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/HistoryDO.h"

#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ombrel;
using export_::reports::InitializeTreeEntryReportsProgress;
using export_::reports::ui::InitializeTreeEntryReportsProgressWindow;
using ombrel::test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;
using Job = InitializeTreeEntryReportsProgress;

namespace {

const QString bulk = QStringLiteral("ou=Bulk,dc=example,dc=com");

const QString groupsOu = QStringLiteral("ou=Groups,dc=example,dc=com");
const QString people = QStringLiteral(",ou=People,dc=example,dc=com");

class ErrorRecorder : public messagebox::ErrorReport, public messagebox::Messages
{
public:
    void notifyLater(Severity, const QString &title, const QString &text) override
    {
        QMutexLocker lock(&mutex);
        shown << title + QStringLiteral(": ") + text;
    }
    void showError(const QString &title, const std::optional<QString> &message, const messagebox::Status &) override
    {
        QMutexLocker lock(&mutex);
        shown << title + QStringLiteral(": ") + message.value_or(QString());
    }
    void showReconnect() override
    {
        QMutexLocker lock(&mutex);
        shown << QStringLiteral("Connect Error");
    }
    QStringList all() const
    {
        QMutexLocker lock(&mutex);
        return shown;
    }
    mutable QMutex mutex;
    QStringList shown;
};

QStringList valuesOf(const export_::reports::ReportsDO &row, const QString &name)
{
    QStringList out;
    for (const browser::OmbrelAttribute &cell : row.getOmbrelAttributeArray()) {
        if (cell.attribute == name)
            out << cell.value.value_or(QString());
    }
    return out;
}

// A run without a window, on the calling thread, with the step lines it showed.
struct Run
{
    std::shared_ptr<Job> job;
    Job::Result result;
    QStringList steps;
};

} // namespace

class tst_ReportRunner : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::shared_ptr<ErrorRecorder> errors;

    std::shared_ptr<browser::OmbrelBrowser> browserWithBase(const QString &baseDn,
                                                            std::shared_ptr<ldap::LDAPConnection> conn) const
    {
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("slapd"));
        definition->setBaseDn(baseDn);
        definition->setBindDN(SlapdFixture::rootDn());
        return std::make_shared<browser::OmbrelBrowser>(definition, std::move(conn), false, true);
    }

    // A tab whose definition can open sessions of its own (the merge's controllers).
    std::shared_ptr<browser::OmbrelBrowser> connectableBrowser() const
    {
        auto definition = test::administratorDefinitionOf(slapd);
        return std::make_shared<browser::OmbrelBrowser>(definition, session, false, true);
    }

    static Job::Request request(const QString &base, int scope = 1, const QStringList &attributes = {"uid", "mail"})
    {
        Job::Request r;
        r.searchBase = base;
        r.scope = scope;
        r.searchFilter = QStringLiteral("(objectClass=*)");
        r.attributes = attributes;
        r.originalSql = QStringLiteral("  select uid, mail from '") + base + QStringLiteral("'  ");
        return r;
    }

    static Run run(std::shared_ptr<browser::OmbrelBrowser> on, const Job::Request &r,
                   std::function<void(const QString &, progressmonitor::JobMonitor &)> onStep = {})
    {
        Run out;
        out.job = std::make_shared<Job>(std::move(on), r);
        auto monitor = std::make_shared<progressmonitor::JobMonitor>();
        auto steps = std::make_shared<QStringList>();
        Job::Listener listener;
        listener.step = [steps, monitor, onStep](const QString &text) {
            steps->append(text);
            if (onStep)
                onStep(text, *monitor);
        };
        out.job->setListener(listener);
        progressmonitor::JobRunner::runHere(out.job, monitor);
        out.result = out.job->result();
        out.steps = *steps;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        SlapdFixture::Options options;
        options.data = SlapdFixture::largeTree(120);
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        browser = browserWithBase(SlapdFixture::baseDn(), session);
        // Beside the groups nested three deep (everyone > staff > admins, users), two groups
        // that contain each other.
        const QByteArray ou = groupsOu.toUtf8();
        const auto added = slapd.ldapadd("dn: cn=cycA," + ou + "\nobjectClass: groupOfNames\ncn: cycA\n"
                                         "member: uid=user05,ou=People,dc=example,dc=com\n\n"
                                         "dn: cn=cycB," + ou + "\nobjectClass: groupOfNames\ncn: cycB\n"
                                         "member: cn=cycA," + ou + "\n\n");
        QVERIFY2(added.exitCode == 0, added.err.constData());
        const auto closed = slapd.ldapmodify("dn: cn=cycA," + ou + "\nchangetype: modify\nadd: member\n"
                                             "member: cn=cycB," + ou + "\n\n");
        QVERIFY2(closed.exitCode == 0, closed.err.constData());
        Store::preferences().variable_5 = true;  // paged results
        Store::preferences().string_variable_4 = QStringLiteral("50");
    }
    void init()
    {
        errors = std::make_shared<ErrorRecorder>();
        messagebox::installInteraction(errors);
    }
    void cleanup()
    {
        messagebox::resetInteraction();
    }

    // 120 entries over three pages of 50: every row numbered, keyed and typed; the step line
    // changes at the entries counted 0, 1, 51 and 101; one history item.
    void rowsProgressAndHistory()
    {
        const Run r = run(browser, request(bulk));
        QVERIFY(!r.result.failed());
        QVERIFY(!r.result.cancelled && !r.result.sizeLimitExceeded);
        QVERIFY(r.result.readErrors.isEmpty());
        QCOMPARE(r.result.rows.size(), 120);
        for (int i = 0; i < 120; ++i)
            QCOMPARE(r.result.rows[i].getNumber(), i + 1);
        const export_::reports::ReportsDO &first = r.result.rows.first();
        QCOMPARE(first.getDn(), QStringLiteral("uid=bulk00000,ou=Bulk,dc=example,dc=com"));
        QVERIFY(!first.getEntryType().isEmpty());
        QStringList keys;
        for (const browser::OmbrelAttribute &cell : first.getOmbrelAttributeArray())
            keys << cell.reportingAttribute;
        // objectclass was asked for the entry type only: it is no cell.
        QCOMPARE(keys, QStringList({"AAACdn", "mail", "uid"}));
        QCOMPARE(r.result.columnCount, 3);
        QStringList counts;
        for (const QString &step : r.steps)
            counts << step.section(QLatin1Char(' '), 3, 3);
        QCOMPARE(counts, QStringList({"0", "1", "51", "101"}));
        QCOMPARE(r.steps.at(2), QStringLiteral("Reading Entry #: 51 DN:uid=bulk00051,ou=Bulk,dc=example,dc=com"));

        const sql::HistoryDO item = Store::getSqlHistoryList().first();
        QCOMPARE(item.getResults(), QStringLiteral("120 item(s) displayed"));
        QCOMPARE(item.getSqlText(), QStringLiteral("select uid, mail from 'ou=Bulk,dc=example,dc=com'"));
        QCOMPARE(item.getConnectionName(), QStringLiteral("slapd"));
        QCOMPARE(item.getStatus(), QStringLiteral("Working"));
    }

    // The size limit keeps the rows read and says so; paging below the limit changes nothing.
    void sizeLimitKeepsRows_data()
    {
        QTest::addColumn<QString>("pageSize");
        QTest::newRow("one page") << "50";
        QTest::newRow("pages of 2") << "2";
    }
    void sizeLimitKeepsRows()
    {
        QFETCH(QString, pageSize);
        Store::preferences().string_variable_4 = pageSize;
        Job::Request r = request(bulk);
        r.sizeLimit = 4;
        const Run limited = run(browser, r);
        Store::preferences().string_variable_4 = QStringLiteral("50");
        QVERIFY(!limited.result.failed());
        QCOMPARE(limited.result.rows.size(), 4);
        QVERIFY(limited.result.sizeLimitExceeded);
        QCOMPARE(limited.result.sizeLimitMessage(), QStringLiteral("Displaying first 4 Items - Size Limit Exceeded"));
        QCOMPARE(Store::getSqlHistoryList().first().getResults(), QStringLiteral("4 item(s) displayed"));
    }

    // Cancel keeps what was read, and the history counts those rows as a cancelled run.
    void cancelKeepsRows()
    {
        const Run r = run(browser, request(bulk), [](const QString &step, progressmonitor::JobMonitor &monitor) {
            if (step.startsWith(QLatin1String("Reading Entry #: 51 ")))
                monitor.cancel();
        });
        QVERIFY(!r.result.failed());
        QVERIFY(r.result.cancelled);
        QVERIFY2(r.result.rows.size() >= 51 && r.result.rows.size() < 120, qPrintable(QString::number(r.result.rows.size())));
        QCOMPARE(Store::getSqlHistoryList().first().getResults(),
                 QString::number(r.result.rows.size()) + QStringLiteral(" item(s) displayed (cancelled)"));
        QCOMPARE(Store::getSqlHistoryList().first().getStatus(), QStringLiteral("Cancelled"));
        // The session stays usable for the next report.
        QCOMPARE(run(browser, request(bulk)).result.rows.size(), 120);
    }

    // Markers choose the variant and never reach the server: slapd refuses any critical
    // control it does not know, so a marker sent by mistake would leave the report empty.
    void markersNeverReachTheServer()
    {
        Job::Request unknownControl = request(bulk);
        unknownControl.additionalControls = QStringList{QStringLiteral("1.2.3.4.5.6")};
        const Run refused = run(browser, unknownControl);
        QVERIFY(refused.result.rows.isEmpty());
        QCOMPARE(refused.result.readErrors.size(), 1);
        QCOMPARE(refused.result.readErrors.first().getResultCode(), 12);

        // Without a controller list the merge reads the tab's own session once.
        Job::Request twoMarkers = request(bulk);
        twoMarkers.additionalControls = QStringList{QStringLiteral("1.2.940.113558"), QStringLiteral("1.2.940.113568")};
        const Run merged = run(browser, twoMarkers);
        QVERIFY(merged.job->flags().showHighest && !merged.job->flags().showGroupNestedMembers);
        QCOMPARE(merged.job->additionalControls(), std::optional(QStringList{QStringLiteral("1.2.940.113568")}));
        QVERIFY(merged.result.readErrors.isEmpty());
        QCOMPARE(merged.result.rows.size(), 120);
        QCOMPARE(merged.result.rows.last().getNumber(), 120);
        QVERIFY(merged.result.statusLines().isEmpty());
    }

    // The nested members of groups through the runner: the walk goes three levels deep, ends
    // at a cycle, and the table gets the keys of the expanded values. slapd refuses the marker
    // as an unknown critical control, so rows at all show that it never reached the server,
    // neither with the report search nor with the group reads.
    void nestedMembers()
    {
        Job::Request r = request(groupsOu, 1, {"cn", "member"});
        r.searchFilter = QStringLiteral("(objectClass=groupOfNames)");
        r.additionalControls = QStringList{QStringLiteral("1.2.940.113568")};
        const Run nested = run(browser, r);
        QVERIFY(!nested.result.failed());
        QVERIFY(nested.result.readErrors.isEmpty());
        QVERIFY(nested.job->additionalControls()->isEmpty());
        QHash<QString, QStringList> membersByCn;
        for (const export_::reports::ReportsDO &row : nested.result.rows)
            membersByCn.insert(valuesOf(row, QStringLiteral("cn")).value(0), valuesOf(row, QStringLiteral("member")));
        QCOMPARE(membersByCn.size(), 6);

        const QStringList everyone = membersByCn.value(QStringLiteral("everyone"));
        const QString throughAdmins = QStringLiteral("  (Inherited From: cn=staff --> cn=admins)");
        const QString throughUsers = QStringLiteral("  (Inherited From: cn=staff --> cn=users)");
        const QString throughStaff = QStringLiteral("  (Inherited From: cn=staff)");
        QCOMPARE(QSet<QString>(everyone.cbegin(), everyone.cend()),
                 (QSet<QString>{QStringLiteral("cn=staff,") + groupsOu,
                                QStringLiteral("uid=user12") + people,
                                QStringLiteral("cn=admins,") + groupsOu + throughStaff,
                                QStringLiteral("cn=users,") + groupsOu + throughStaff,
                                QStringLiteral("uid=user01") + people + throughAdmins,
                                QStringLiteral("uid=user02") + people + throughAdmins,
                                QStringLiteral("uid=user03") + people + throughUsers,
                                QStringLiteral("uid=user04") + people + throughUsers,
                                QStringLiteral("cn=Smith\\2C John") + people + throughUsers}));
        QCOMPARE(everyone.size(), 9);
        QCOMPARE(membersByCn.value(QStringLiteral("cycA")),
                 (QStringList{QStringLiteral("cn=cycB,") + groupsOu, QStringLiteral("uid=user05") + people}));
        QCOMPARE(membersByCn.value(QStringLiteral("cycB")),
                 (QStringList{QStringLiteral("cn=cycA,") + groupsOu,
                              QStringLiteral("uid=user05") + people + QStringLiteral("  (Inherited From: cn=cycA)")}));

        // The columns: the fixed keys, the row keys, one member key per value of the widest row.
        QVERIFY(nested.result.reportingList.has_value());
        const QStringList keys = *nested.result.reportingList;
        QCOMPARE(keys.mid(0, 3), QStringList({"AAAB#", "AAAAentry", "AAACdn"}));
        QVERIFY(keys.contains(QStringLiteral("cn")));
        QCOMPARE(keys.count(QStringLiteral("member")), 1);
        QCOMPARE(int(std::count_if(keys.cbegin(), keys.cend(),
                                   [](const QString &k) { return k.startsWith(QLatin1String("member")); })),
                 9);
        QCOMPARE(nested.result.columnCount, int(keys.size()) - 2);
        QVERIFY(nested.steps.contains(QStringLiteral("Searching for Nested Members of : cn=everyone,") + groupsOu));
        QCOMPARE(Store::getSqlHistoryList().first().getResults(), QStringLiteral("6 item(s) displayed"));
    }

    // The merge over two domain controllers, one of which cannot be reached: the rows are
    // those of the other, read on a session of its own; the one left out is named on the
    // status line in red; the tab's session and definition stay. The day filter runs after
    // the merge: slapd's entries carry no lastLogon, and both filters drop a row without one.
    void mergeOverControllers_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("rows");
        QTest::newRow("newest") << "1.2.940.113558" << 120;
        QTest::newRow("oldest") << "1.2.940.113559" << 120;
        QTest::newRow("not in 90 days") << "1.2.840.113609" << 0;
        QTest::newRow("never logged on") << "1.2.840.113649" << 0;
    }
    void mergeOverControllers()
    {
        QFETCH(QString, marker);
        QFETCH(int, rows);
        const auto tab = connectableBrowser();
        // Nothing listens on 127.0.0.2: its connect is refused (91).
        const QString down = QStringLiteral("127.0.0.2");
        Job::Request r = request(bulk);
        r.additionalControls = QStringList{marker};
        r.dcListForAD = QStringList{QStringLiteral("--Domain Controllers--"), down, SlapdFixture::host()};
        auto job = std::make_shared<Job>(tab, r);
        QStringList status;
        std::optional<Job::Result> shown;
        InitializeTreeEntryReportsProgressWindow::Hooks hooks;
        hooks.display = [&shown](const Job::Result &result, const Job &) { shown = result; };
        hooks.status = [&status](const QString &text, bool red) { status << text + (red ? " (red)" : ""); };
        auto *window = new InitializeTreeEntryReportsProgressWindow(nullptr, job, hooks, 0);
        QCOMPARE(window->progressBar()->maximum(), 4);
        QStringList steps;
        connect(window, &InitializeTreeEntryReportsProgressWindow::ended, this, [&steps, window] { steps = window->stepTexts(); });
        QSignalSpy ended(window, &InitializeTreeEntryReportsProgressWindow::ended);
        window->start();
        QVERIFY(ended.wait(30000));
        QVERIFY(shown.has_value());
        QVERIFY2(!shown->failed(), qPrintable(shown->otherError));
        QCOMPARE(shown->rows.size(), rows);
        if (rows > 0) {
            QCOMPARE(shown->rows.first().getNumber(), 1);
            QCOMPARE(shown->rows.last().getNumber(), rows);
        }
        QCOMPARE(status.size(), 1);
        QVERIFY2(status.first().startsWith(down + QStringLiteral(": ")) && status.first().endsWith(QLatin1String(" (red)")),
                 qPrintable(status.first()));
        QVERIFY(steps.contains(QStringLiteral("Connecting to: 127.0.0.2....")));
        QVERIFY(steps.contains(QStringLiteral("Connecting to: 127.0.0.1....")));
        QVERIFY(errors->all().isEmpty());
        QCOMPARE(tab->getConn(), session);
        QCOMPARE(tab->getConnectionDO()->getHostName(), SlapdFixture::host());
        QVERIFY(session->isConnected());
    }

    // No controller answers: no rows, and the user is told which controllers failed.
    void mergeWithoutAnyController()
    {
        Job::Request r = request(bulk);
        r.additionalControls = QStringList{QStringLiteral("1.2.940.113558")};
        r.dcListForAD = QStringList{QStringLiteral("--Domain Controllers--"), QStringLiteral("127.0.0.2"),
                                    QStringLiteral("127.0.0.3")};
        auto job = std::make_shared<Job>(connectableBrowser(), r);
        QStringList status;
        InitializeTreeEntryReportsProgressWindow::Hooks hooks;
        hooks.status = [&status](const QString &text, bool) { status << text; };
        auto *window = new InitializeTreeEntryReportsProgressWindow(nullptr, job, hooks, 0);
        QSignalSpy ended(window, &InitializeTreeEntryReportsProgressWindow::ended);
        window->start();
        QVERIFY(ended.wait(30000));
        QVERIFY(job->result().rows.isEmpty());
        QCOMPARE(status.size(), 2);
        QCOMPARE(errors->all().size(), 1);
        const QString told = errors->all().first();
        QVERIFY2(told.startsWith(QLatin1String("Error Occured: No domain controller answered:")), qPrintable(told));
        QVERIFY(told.contains(QLatin1String("127.0.0.2: ")) && told.contains(QLatin1String("127.0.0.3: ")));
    }

    // "RootDSE" on a connection with its own base DN shows nothing (and counts 0 items); on
    // one without, every naming context is searched.
    void wholeDirectory()
    {
        const Run withBase = run(browser, request(QStringLiteral("RootDSE"), 0));
        QVERIFY(!withBase.result.failed());
        QVERIFY(withBase.result.rows.isEmpty());
        QCOMPARE(Store::getSqlHistoryList().first().getResults(), QStringLiteral("0 item(s) displayed"));

        const auto noBase = browserWithBase(QString(), session);
        const Run contexts = run(noBase, request(QString(), 0, {"dc"}));
        QVERIFY(!contexts.result.failed());
        QCOMPARE(contexts.result.rows.size(), 1);
        QCOMPARE(contexts.result.rows.first().getDn(), SlapdFixture::baseDn());
        QVERIFY(noBase->rootDSEList().has_value());
    }

    // The window: its texts, the step lines, the rendering stage, the tab title of a first
    // run and the red size-limit notice.
    void windowTexts()
    {
        QWidget parent;
        auto job = std::make_shared<Job>(browser, [] {
            Job::Request r = request(bulk);
            r.sizeLimit = 110;
            return r;
        }());
        QString title = QStringLiteral("Users");
        QStringList status;
        int displayed = -1;
        InitializeTreeEntryReportsProgressWindow::Hooks hooks;
        hooks.display = [&displayed](const Job::Result &result, const Job &) { displayed = int(result.rows.size()); };
        hooks.tabTitle = [] { return QStringLiteral("Users"); };
        hooks.setTabTitle = [&title](const QString &t) { title = t; };
        hooks.status = [&status](const QString &text, bool red) { status << text + (red ? " (red)" : ""); };
        auto *window = new InitializeTreeEntryReportsProgressWindow(&parent, job, hooks, 0);
        QCOMPARE(window->windowTitle(), QStringLiteral("Reading Entries.."));
        QCOMPARE(window->size(), QSize(480, 290));
        QCOMPARE(window->messageLabel()->text(), InitializeTreeEntryReportsProgressWindow::plainMessage);
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("   Cancel   "));
        QCOMPARE(window->progressBar()->maximum(), 5);
        QStringList steps;
        connect(window, &InitializeTreeEntryReportsProgressWindow::ended, this, [&steps, window] { steps = window->stepTexts(); });
        QSignalSpy ended(window, &InitializeTreeEntryReportsProgressWindow::ended);
        window->start();
        QVERIFY(ended.wait(20000));
        QCOMPARE(displayed, 110);
        QCOMPARE(title, QStringLiteral("  Users (110)  "));
        QCOMPARE(status, QStringList({"Displaying first 110 Items - Size Limit Exceeded (red)"}));
        QCOMPARE(steps.first(), QStringLiteral("Reading Entry #: 0 DN:uid=bulk00000,ou=Bulk,dc=example,dc=com"));
        QCOMPARE(steps.last(), Job::renderingText);
        QVERIFY(errors->all().isEmpty());

        // A run again into the same tab that finds nothing: the caption says 0, not the
        // count of the run before. The nested variants' window says more.
        Job::Request again = request(bulk);
        again.refreshAll = true;
        again.searchFilter = QStringLiteral("(uid=nobody-here)");
        auto *second = new InitializeTreeEntryReportsProgressWindow(&parent, std::make_shared<Job>(browser, again), hooks, 0);
        QSignalSpy secondEnded(second, &InitializeTreeEntryReportsProgressWindow::ended);
        second->start();
        QVERIFY(secondEnded.wait(20000));
        QCOMPARE(title, QStringLiteral("  Users (0)  "));
        Job::Request nested = request(bulk);
        nested.additionalControls = QStringList{QStringLiteral("1.2.940.113569")};
        InitializeTreeEntryReportsProgressWindow nestedWindow(&parent, std::make_shared<Job>(browser, nested), {}, 0);
        QCOMPARE(nestedWindow.messageLabel()->text(), InitializeTreeEntryReportsProgressWindow::nestedMessage);
    }

    // A server that cannot be reached: the window closes and the reconnect prompt opens, no
    // table and no history. A failure of the request itself opens "Error Occured".
    void failuresCloseTheWindow()
    {
        SlapdFixture gone;
        QString error;
        QVERIFY2(gone.start(&error), qPrintable(error));
        auto lost = std::make_shared<ldap::LDAPConnection>();
        lost->connect(gone.host(), gone.port());
        lost->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        gone.stop();
        const auto lostBrowser = browserWithBase(SlapdFixture::baseDn(), lost);

        const int before = int(Store::getSqlHistoryList().size());
        bool displayed = false;
        InitializeTreeEntryReportsProgressWindow::Hooks hooks;
        hooks.display = [&displayed](const Job::Result &, const Job &) { displayed = true; };
        auto job = std::make_shared<Job>(lostBrowser, request(SlapdFixture::baseDn()));
        auto *window = new InitializeTreeEntryReportsProgressWindow(nullptr, job, hooks, 0);
        QSignalSpy ended(window, &InitializeTreeEntryReportsProgressWindow::ended);
        window->start();
        QVERIFY(ended.wait(20000));
        QVERIFY(!displayed);
        QCOMPARE(job->result().failure->getResultCode(), 91);
        QTRY_COMPARE(errors->all(), QStringList({"Connect Error"}));
        QCOMPARE(int(Store::getSqlHistoryList().size()), before);

        Job::Request badFilter = request(bulk);
        badFilter.searchFilter = QStringLiteral("(((");
        auto *second = new InitializeTreeEntryReportsProgressWindow(nullptr, std::make_shared<Job>(browser, badFilter), hooks, 0);
        QSignalSpy secondEnded(second, &InitializeTreeEntryReportsProgressWindow::ended);
        second->start();
        QVERIFY(secondEnded.wait(20000));
        QVERIFY(!displayed);
        QTRY_COMPARE(errors->all().size(), 2);
        QVERIFY2(errors->all().at(1).startsWith(QLatin1String("Error Occured: ")), qPrintable(errors->all().at(1)));
    }
};

QTEST_MAIN(tst_ReportRunner)
#include "tst_ReportRunner.moc"
