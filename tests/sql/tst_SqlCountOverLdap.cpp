// test-labels: gui ldap
// A count(*) statement run from a connection tab's statement runner over slapd: the count in
// "SQL count(*)" (every naming context summed for an empty or "RootDSE" base), no result
// tab, and the history record with the count; a failing count says why; a count that waits on
// a frozen server waits in its progress window, which answers and cancels.
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/HistoryDO.h"
#include "sql/SqlStatementRunner.h"
#include "sql/ui/SqlRunnerWindows.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace ombrel;
using test::SlapdFixture;

// Drives the statement runner through its real windows against one slapd shared by the slots. Each
// slot builds its own runner on the same browser and parent window, installs a handler for the
// window it expects, and then calls runSql, which comes back once the count has ended. The
// expected numbers come from ldapsearch, not from the program. The history list is shared too, so
// a slot looks at the newest record or at the change in length.
class tst_SqlCountOverLdap : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Members are destroyed in reverse order, so the window and the browser go before the settings
    // home and the server they were using.
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::unique_ptr<QWidget> window;

    // Counts entries under a base with ldapsearch's default scope, the whole subtree. The
    // attribute "1.1" asks for no attributes, so the output has one "dn:" per entry and no values
    // that could add matches; the base64 form "dn::" is counted as well.
    int ldapsearchCount(const QString &base, const QString &filter)
    {
        const auto r = slapd.ldapsearch({"-LLL", "-b", base, filter, "1.1"});
        return QString::fromUtf8(r.out).count(QStringLiteral("dn:"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The settings home comes first, before the server, session and browser are built.
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(slapd.host(), slapd.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Count"));
        // The limit is kept small so that a count cut off at it can be told from the full one.
        definition->setEntryCountLimit(QStringLiteral("5"));
        browser = std::make_shared<browser::OmbrelBrowser>(definition, session, false, true);
        window = std::make_unique<QWidget>();
        window->show();
    }

    void counts_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("filter");
        QTest::newRow("under a base")
            << "select count(*) from ou=People,dc=example,dc=com where objectClass=inetOrgPerson"
            << "ou=People,dc=example,dc=com"
            << "(objectClass=inetOrgPerson)";
        // RootDSE as the base stands for the naming contexts, here compared with a subtree search
        // from dc=example,dc=com. The capitals and the blanks inside the brackets also have to be
        // accepted.
        QTest::newRow("whole directory") << "SELECT COUNT( * ) FROM RootDSE WHERE objectClass=organizationalUnit"
                                         << "dc=example,dc=com"
                                         << "(objectClass=organizationalUnit)";
        // The filter column stays empty because counts() runs its own one-level ldapsearch for
        // this row.
        QTest::newRow("one level") << "select count(*) from dc=example,dc=com where objectClass=* onelevelscope"
                                   << "dc=example,dc=com"
                                   << "";
    }

    // The count is the server's whole count, past the connection's entry limit of 5.
    void counts()
    {
        QFETCH(QString, statement);
        QFETCH(QString, base);
        QFETCH(QString, filter);
        const int expected =
            QTest::currentDataTag() == QByteArray("one level")
                ? QString::fromUtf8(slapd.ldapsearch({"-LLL", "-s", "one", "-b", base, "(objectClass=*)", "1.1"}).out)
                      .count(QStringLiteral("dn:"))
                : ldapsearchCount(base, filter);
        // Without this, a server lacking the data would let 0 match 0.
        QVERIFY(expected > 0);
        // More than five entries must match, or the row would not show that the entry limit of 5
        // is left out of a count.
        if (QTest::currentDataTag() == QByteArray("under a base"))
            QVERIFY(expected > 5);
        sql::SqlStatementRunner runner(browser, sql::ui::windowPorts(window.get(), browser));
        QString title;
        QString text;
        int boxes = 0;
        // The handler is installed before runSql because the box appears during that call;
        // accepting it there lets the call return.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            ++boxes;
            box->accept();
        });
        // The number of top-level widgets is compared before and after, so a result window or a
        // box left behind is noticed.
        const int topLevels = int(QApplication::topLevelWidgets().size());
        runner.runSql(statement, QStringLiteral("Count"), false, false);
        QCOMPARE(boxes, 1);
        QCOMPARE(title, QStringLiteral("SQL count(*)"));
        QCOMPARE(text, QStringLiteral("Total item(s) found: %1       ").arg(expected));
        QCOMPARE(int(QApplication::topLevelWidgets().size()), topLevels);
        // The newest record comes first in the list.
        const auto history = singletons::ReadWriteFileSingleton::getSqlHistoryList();
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().getResults(), QStringLiteral("%1 item(s) displayed").arg(expected));
        QCOMPARE(history.first().getConnectionName(), QStringLiteral("Count"));
    }

    // A count over a base the server does not hold is told, not counted as 0.
    void aFailingCountSaysWhy()
    {
        sql::SqlStatementRunner runner(browser, sql::ui::windowPorts(window.get(), browser));
        QString title;
        QString text;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        const int before = int(singletons::ReadWriteFileSingleton::getSqlHistoryList().size());
        runner.runSql(QStringLiteral("select count(*) from ou=Nowhere,dc=example,dc=com where objectClass=*"),
                      QStringLiteral("Count"), false, false);
        QCOMPARE(title, QStringLiteral("SQL count(*)"));
        QVERIFY2(!text.startsWith(QLatin1String("Total item(s) found")), qPrintable(text));
        // The server's own words or the LDAP result code 32 (noSuchObject) will do, as the test
        // does not fix the full wording.
        QVERIFY2(text.contains(QLatin1String("No such object"), Qt::CaseInsensitive)
                     || text.contains(QLatin1String("32")),
                 qPrintable(text));
        QCOMPARE(int(singletons::ReadWriteFileSingleton::getSqlHistoryList().size()), before);
    }

    // The count waits for a frozen server in the "SQL count(*)" progress window while the event
    // loop keeps running; its Cancel ends the count within a second, with no count box and no
    // history record.
    void aCountOnAFrozenServerWaitsInItsWindow()
    {
        sql::SqlStatementRunner runner(browser, sql::ui::windowPorts(window.get(), browser));
        const int before = int(singletons::ReadWriteFileSingleton::getSqlHistoryList().size());
        const pid_t pid = test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
        // Held in an optional so that the guard can be ended before the checks. The 20 seconds are
        // a ceiling on the stop; resumedByCeiling() later tells whether it was reached.
        std::optional<test::StoppedProcess> stopped(std::in_place, pid, std::chrono::seconds(20));
        QVERIFY(stopped->stopped());
        int ticks = 0;
        // Stays -1 if the progress window never showed, and the check for at least 20 ticks then
        // fails.
        int ticksWhenCancelled = -1;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        int boxes = 0;
        // No box is expected, so this polls instead of waiting for one. A box that does appear is
        // counted and closed, and cannot hold up the test.
        QTimer boxWatch;
        boxWatch.setInterval(20);
        connect(&boxWatch, &QTimer::timeout, this, [&boxes] {
            if (auto *box = test::shownWindow<QMessageBox>()) {
                ++boxes;
                box->accept();
            }
        });
        QString title;
        QString message;
        QElapsedTimer sinceCancel;
        test::whenShown<progressmonitor::ProgressOperation>([&](progressmonitor::ProgressOperation *progress) {
            title = progress->windowTitle();
            message = progress->messageLabel()->text();
            // Half a second at a 10 ms interval leaves room for about 50 ticks. Asking for 20
            // allows for a slow machine but still fails if the loop was blocked. With the window
            // as context, the shot is dropped if the window goes first.
            QTimer::singleShot(500, progress, [&, progress] {
                ticksWhenCancelled = ticks;
                sinceCancel.start();
                QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
            });
        });
        ticker.start();
        boxWatch.start();
        runner.runSql(
            QStringLiteral("select count(*) from ou=People,dc=example,dc=com where objectClass=inetOrgPerson"),
            QStringLiteral("Count"), false, false);
        // Taken straight after runSql returns, so it measures from just before the Cancel click to
        // the end of the count; -1 means that Cancel was not reached.
        const qint64 afterCancel = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
        const bool fired = stopped->resumedByCeiling();
        // Gives a late message box time to appear and be counted while boxWatch still runs.
        QTest::qWait(100);
        stopped.reset();
        QVERIFY2(!fired, "the count held the event loop until the server went on");
        QCOMPARE(title, QStringLiteral("SQL count(*)"));
        QCOMPARE(message, QStringLiteral("Counting entries..."));
        QVERIFY2(ticksWhenCancelled >= 20, qPrintable(QString::number(ticksWhenCancelled)));
        QVERIFY2(afterCancel >= 0 && afterCancel < 1500, qPrintable(QString::number(afterCancel)));
        QCOMPARE(boxes, 0);
        QCOMPARE(int(singletons::ReadWriteFileSingleton::getSqlHistoryList().size()), before);
    }
};

// The windows need a QApplication, which this main creates.
QTEST_MAIN(tst_SqlCountOverLdap)
#include "tst_SqlCountOverLdap.moc"
