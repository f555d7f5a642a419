// test-labels: gui ldap
// A directory server that takes connections and requests and then never answers (a stopped
// slapd; a firewall that drops, an overloaded controller): with more reads and jobs stuck on
// it than the machine has cores, the window still paints and its event loop still answers,
// and Cancel ends every one of them while the server still says nothing.
#include "KeyStoreHome.h"
#include "LdapRelay.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"
#include "StoppedProcess.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/LevelLoadOperation.h"
#include "connection/ConnectionDO.h"
#include "export/CsvExportProgress.h"
#include "export/LdifExportProgress.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "ldap/UiThreadGuard.h"
#include "progressmonitor/EntryTreePort.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/LdapCopyPasteEntryProgress.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/WorkerPool.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::LevelLoadOperation;
using progressmonitor::Job;
using progressmonitor::JobMonitor;
using progressmonitor::JobRun;
using progressmonitor::JobRunner;
using test::SlapdFixture;
using test::StoppedProcess;

namespace {

// Lets a stopped server go on after a ceiling, so that a window frozen by the fault fails the
// test instead of hanging it (the frozen UI thread waits for the stuck reads' threads).
class ContinueAfter
{
public:
    ContinueAfter(pid_t pid, std::chrono::seconds ceiling)
        : m_thread([this, pid, ceiling] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_wake.wait_for(lock, ceiling, [this] { return m_done; })) {
                  m_fired = true;
                  ::kill(pid, SIGCONT);
              }
          })
    {
    }
    ~ContinueAfter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    bool fired() const { return m_fired.load(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;  // last: starts once the rest is set up
};

// An entry tree that is not shown: the jobs here are cancelled before they touch it.
class UnseenTree : public progressmonitor::EntryTreePort
{
public:
    bool isExpanded(const QString &) override { return false; }
    void appendChild(const QString &, const util::misc::LdapItem &) override {}
    void markForReload(const QString &, bool) override {}
    void removeItem(const QString &) override {}
    void selectItems(const QStringList &) override {}
    void showEntry(const QString &) override {}
};

} // namespace

class tst_FrozenServer : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();

    std::shared_ptr<ldap::LDAPConnection> boundSession()
    {
        auto conn = bed.administratorSession();
        return conn;
    }

    std::shared_ptr<OmbrelBrowser> open(const QString &name)
    {
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(name);
        definition->setHostName(slapd.host());
        definition->setPort(QString::number(slapd.port()));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setEntryCountLimit(QStringLiteral("1000"));
        definition->setTimeout(QStringLiteral("0"));  // no time limit: only a cancel ends a wait
        definition->setFilter(QStringLiteral("(objectClass=*)"));
        definition->setBindDN(SlapdFixture::rootDn());
        return OmbrelBrowser::create(definition, boundSession(), false, false);
    }

    QTemporaryDir out;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInKeyStoreHome(&error), qPrintable(error));
        // A subtree with more entries than the relay lets through whole, and a place to copy
        // it to.
        QByteArray ldif = "dn: ou=Halfway,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Halfway\n\n"
                          "dn: ou=HalfwayCopies,dc=example,dc=com\nobjectClass: organizationalUnit\nou: HalfwayCopies\n\n";
        for (int i = 0; i < 40; ++i)
            ldif += "dn: cn=p" + QByteArray::number(i) + ",ou=Halfway,dc=example,dc=com\nobjectClass: person\ncn: p"
                    + QByteArray::number(i) + "\nsn: p\n\n";
        const auto added = slapd.ldapadd(ldif);
        QVERIFY2(added.exitCode == 0, added.err.constData());
    }
    void cleanupTestCase()
    {
        bed.finish();
        slapd.stop();
    }

    // A server (or the path to it) that stops right after the tag and length of a message,
    // after k whole ones: libldap waits for the body inside a blocking read. Cancel, pressed
    // as the job's window presses it, still ends every kind of job within a second.
    void cancelEndsJobsWhoseReplyStoppedHalfWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("wholeMessages");
        for (const char *kind : {"csv export", "ldif export", "subtree delete", "copy", "tree expansion"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << 3;
    }
    void cancelEndsJobsWhoseReplyStoppedHalfWay()
    {
        QFETCH(QString, kind);
        QFETCH(int, wholeMessages);
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay.host(), relay.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const QString subtree = QStringLiteral("ou=Halfway,dc=example,dc=com");
        progressmonitor::EntryOperationTarget target;
        target.session = session;
        target.hostName = relay.host();
        target.port = relay.port();
        export_::ExportSearch search;
        search.base = subtree;
        search.scope = 2;

        std::shared_ptr<JobRun> run;
        QPointer<LevelLoadOperation> read;
        bool readEnded = false;
        QWidget window;
        if (kind == QLatin1String("tree expansion")) {
            auto definition = std::make_shared<connection::ConnectionDO>();
            definition->setConnectionName(QStringLiteral("Halfway"));
            definition->setHostName(relay.host());
            definition->setPort(QString::number(relay.port()));
            definition->setBaseDn(SlapdFixture::baseDn());
            definition->setEntryCountLimit(QStringLiteral("1000"));
            definition->setTimeout(QStringLiteral("0"));
            definition->setFilter(QStringLiteral("(objectClass=*)"));
            definition->setBindDN(SlapdFixture::rootDn());
            auto browser = OmbrelBrowser::create(definition, session, false, false);
            relay.stopInsideMessageAfter(wholeMessages);
            browser::LevelReader::Request request;
            request.base = subtree;
            request.attributes = OmbrelBrowser::subAttr;
            request.maxResults = 0;
            read = new LevelLoadOperation(&window, browser, nullptr, QModelIndex(), request, 0);
            connect(read, &LevelLoadOperation::finished, this, [&readEnded] { readEnded = true; });
            read->start();
        } else {
            std::shared_ptr<Job> job;
            if (kind == QLatin1String("csv export"))
                job = std::make_shared<export_::CsvExportProgress>(out.filePath(QStringLiteral("halfway.csv")), search,
                                                                   export_::ExportSource::forSession(session, QStringLiteral("Halfway")),
                                                                   export_::CsvExportProgress::Options{});
            else if (kind == QLatin1String("ldif export"))
                job = std::make_shared<export_::LdifExportProgress>(out.filePath(QStringLiteral("halfway.ldif")), search,
                                                                    export_::ExportSource::forSession(session, QStringLiteral("Halfway")));
            else if (kind == QLatin1String("subtree delete"))
                job = std::make_shared<progressmonitor::LdapDeleteEntryProgress>(
                    target, progressmonitor::LdapDeleteEntryProgress::defaultTexts(), QStringList{subtree},
                    std::make_shared<UnseenTree>());
            else
                job = std::make_shared<progressmonitor::LdapCopyPasteEntryProgress>(
                    target, target, progressmonitor::LdapCopyPasteEntryProgress::defaultTexts(),
                    QList<progressmonitor::LdapCopyPasteEntryProgress::Selected>{{subtree, SlapdFixture::baseDn()}},
                    QStringLiteral("ou=HalfwayCopies,dc=example,dc=com"), std::make_shared<UnseenTree>());
            relay.stopInsideMessageAfter(wholeMessages);
            run = JobRunner::start(job);
        }
        const auto running = [&] { return read ? !readEnded : run && run->outcome() == JobRun::Outcome::Running; };
        QTRY_VERIFY_WITH_TIMEOUT(relay.holding(), 20000);
        // Long enough for libldap to be inside the read of the body.
        QTest::qWait(300);
        QVERIFY(running());
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        if (read)
            read->cancelButton()->click();
        else
            run->monitor().cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 30000);
        const qint64 ended = sinceCancel.elapsed();
        QVERIFY(relay.holding());
        if (run)
            QCOMPARE(run->outcome(), JobRun::Outcome::Cancelled);
        // Ended by the cancel while the relay still holds the reply (within a second of it,
        // which is the program's; the bound is a backstop no loaded machine reaches).
        QVERIFY2(ended < 20000, qPrintable(QStringLiteral("ended %1 ms after the cancel").arg(ended)));
        relay.reset();
        QCoreApplication::processEvents();
    }

    void windowAnswersAndCancelEndsTheWaits()
    {
        const int stuck = QThread::idealThreadCount() + 2;

        // A window with a tree that repaints in full (large fills are what Qt's painter
        // spreads over its thread pool).
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *view = new QTreeView;
        auto *model = new QStandardItemModel(&window);
        for (int i = 0; i < 300; ++i)
            model->appendRow(new QStandardItem(QStringLiteral("entry %1").arg(i)));
        view->setModel(model);
        layout->addWidget(view);
        window.resize(1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Sessions bound while the server still answers: tabs for the level reads, and
        // sessions for half of the jobs (the other half connect and bind when stuck).
        QList<std::shared_ptr<OmbrelBrowser>> browsers;
        QList<std::shared_ptr<ldap::LDAPConnection>> jobSessions;
        for (int i = 0; i < stuck; ++i) {
            browsers.append(open(QStringLiteral("Frozen %1").arg(i)));
            jobSessions.append(i % 2 ? boundSession() : nullptr);
        }

        const pid_t pid = StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
        std::optional<StoppedProcess> stopped(std::in_place, pid);
        QVERIFY(stopped->stopped());
        const ContinueAfter safety(pid, std::chrono::seconds(60));

        // The event loop keeps answering while the window (and the reads' own windows) repaint
        // in full: a 10 ms timer that repaints the window every fifth tick and keeps how late
        // each tick came, from before the first read starts until every read and job waits.
        QList<qint64> lateness;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(10);
        int ticks = 0;
        connect(&ticker, &QTimer::timeout, this, [&] {
            lateness.append(std::max<qint64>(0, sinceTick.restart() - ticker.interval()));
            if (++ticks % 5 == 0) {
                view->viewport()->update();
                window.grab();
            }
        });
        sinceTick.start();
        ticker.start();
        const qsizetype faultsBefore = ldap::UiThreadGuard::faultCount();

        // Level reads of the tabs, as an expand or F5 starts them (on the window-task pool).
        QList<QPointer<LevelLoadOperation>> reads;
        int readsEnded = 0;
        for (const auto &browser : browsers) {
            browser::LevelReader::Request request;
            request.base = SlapdFixture::baseDn();
            request.attributes = OmbrelBrowser::subAttr;
            request.maxResults = 0;
            auto *read = new LevelLoadOperation(&window, browser, nullptr, QModelIndex(), request, 0);
            connect(read, &LevelLoadOperation::finished, this, [&readsEnded] { ++readsEnded; });
            read->start();
            reads.append(read);
        }
        // Jobs on the job layer that wait on the server with no cancel listener of their own:
        // a bind on a new session (the kernel still takes the connection) and a search.
        QList<std::shared_ptr<JobRun>> runs;
        std::atomic<int> jobsWaiting{0};
        for (int i = 0; i < stuck; ++i) {
            const auto session = jobSessions.at(i);
            const QString host = slapd.host();
            const int port = slapd.port();
            runs.append(JobRunner::start(Job::fromFunction(QStringLiteral("Stuck job %1").arg(i), [=, &jobsWaiting](JobMonitor &) {
                ++jobsWaiting;
                if (session) {
                    auto results = session->search(SlapdFixture::baseDn(), ldap::LDAPConnection::SCOPE_SUB, {}, {}, false);
                    while (results->hasMore())
                        results->next();
                } else {
                    ldap::LDAPConnection conn;
                    conn.connect(host, port);
                    conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
                }
            })));
        }
        QTRY_COMPARE_WITH_TIMEOUT(jobsWaiting.load(), stuck, 30000);
        // Every read waits on a thread of its own (checked below, after the window's answer).
        const bool readsWaiting =
            QTest::qWaitFor([stuck] { return util::windowTaskPool().activeThreadCount() >= stuck; }, 30000);

        // With everything waiting, the window keeps answering: fifty more ticks of the timer,
        // ten full repaints among them, while the server is still stopped. A window that waits
        // for the server answers only when the server goes on (a minute here), and its worst
        // tick shows that; the bound on it is a backstop no loaded machine reaches.
        const int ticksWhenWaiting = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= ticksWhenWaiting + 50, 120000);
        ticker.stop();
        QVERIFY(!safety.fired());
        std::sort(lateness.begin(), lateness.end());
        const qint64 worst = lateness.last();
        QVERIFY2(worst < 20000, qPrintable(QStringLiteral("timer late by %1 ms (worst)").arg(worst)));
        QCOMPARE(ldap::UiThreadGuard::faultCount(), faultsBefore);
        QVERIFY(readsWaiting);
        // Qt's own pool is free: work handed to it runs at once.
        const auto qtPoolRan = std::make_shared<std::atomic<bool>>(false);
        QThreadPool::globalInstance()->start([qtPoolRan] { *qtPoolRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(qtPoolRan->load(), 30000);

        // Cancel ends everything while the server is still stopped.
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        for (const auto &read : std::as_const(reads)) {
            QVERIFY(read);
            read->cancelButton()->click();
        }
        for (const auto &run : std::as_const(runs))
            run->monitor().cancel();
        QTRY_COMPARE_WITH_TIMEOUT(readsEnded, stuck, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(runs.cbegin(), runs.cend(),
                                             [](const auto &run) { return run->outcome() != JobRun::Outcome::Running; }),
                                 20000);
        const qint64 ended = sinceCancel.elapsed();
        QVERIFY(!safety.fired());
        QVERIFY(stopped->stopped());
        for (const auto &run : std::as_const(runs))
            QCOMPARE(run->outcome(), JobRun::Outcome::Cancelled);
        // Ended by the cancel while the server still said nothing (each wait ends within a second
        // of it); the bound is a backstop no loaded machine reaches, far below the silence of the
        // server.
        QVERIFY2(ended < 30000, qPrintable(QStringLiteral("ended %1 ms after the cancel").arg(ended)));

        // The server goes on and is stopped cleanly by the fixture.
        stopped.reset();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(tst_FrozenServer)
#include "tst_FrozenServer.moc"
