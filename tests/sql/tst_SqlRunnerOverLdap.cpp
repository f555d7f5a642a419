// test-labels: ldap
// INSERT statements run through a connection tab's statement runner against a real slapd,
// their effect read back with ldapsearch.
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/HistoryDO.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SqlStatementRunner.h"

#include <QtTest>

using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::sql::SqlStatementRunner;
using ombrel::test::SlapdFixture;

// Drives the statement runner from end to end: an INSERT goes through the browser's session to the
// server, the runner reports through ports that write to one list, and the entry is then read back
// by a separate ldapsearch process. The server, the browser and that list are shared by all slots.
// initTestCase must succeed first, since it starts the server and builds the browser. Entries
// added by one slot stay in the directory, so each successful insert uses a DN of its own.
class tst_SqlRunnerOverLdap : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    // Members are destroyed in reverse order, so the browser goes first, then this settings home,
    // and the server last.
    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::browser::OmbrelBrowser> browser;
    // All ports append here, so the order of cursor changes and messages can be compared as one
    // sequence. Each test clears it first.
    QStringList calls;

    // Used for the browser's first session and again for the one that replaces it after a
    // disconnect.
    std::shared_ptr<ombrel::ldap::LDAPConnection> newSession()
    {
        auto session = ombrel::test::administratorSession(slapd);
        return session;
    }
    // The callbacks capture this, so a runner using them must not outlive the test object. The
    // severity and the second argument of error are not recorded.
    SqlStatementRunner::Ports ports()
    {
        SqlStatementRunner::Ports p;
        p.message = [this](SqlStatementRunner::Severity, const QString &title, const QString &text) {
            calls << title + QStringLiteral(" | ") + text;
        };
        p.error = [this](const std::exception &e, const QString &) { calls << QStringLiteral("error: ") + QString::fromUtf8(e.what()); };
        p.waitCursor = [this](bool on) { calls << (on ? QStringLiteral("wait") : QStringLiteral("arrow")); };
        return p;
    }
    // Returns the sn value of the entry at the given DN, so "sn: two" gives "two". The base scope
    // limits the search to that one entry. ldapsearch writes values that are not plain text in
    // base64 after a double colon; such a line does not match, and the result is empty, as it is
    // for a missing entry.
    QString cnOf(const QString &dn) const
    {
        const auto r = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), dn, QStringLiteral("-s"),
                                         QStringLiteral("base"), QStringLiteral("(objectClass=*)"), QStringLiteral("sn")});
        for (const QByteArray &line : r.out.split('\n'))
            if (line.startsWith("sn: "))
                return QString::fromUtf8(line.mid(4));
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<ombrel::test::SettingsHome>();
        QString error;
        // A failure here leaves initTestCase early, and QtTest then skips the test slots, so none
        // of them meets a null browser.
        QVERIFY2(slapd.start(&error), qPrintable(error));
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        // This name comes back as the connection name in the history entry checked below.
        definition->setConnectionName(QStringLiteral("slapd"));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setBindDN(SlapdFixture::rootDn());
        browser = std::make_shared<ombrel::browser::OmbrelBrowser>(definition, newSession(), false, true);
    }

    void insertAddsTheEntryAndRecordsIt()
    {
        calls.clear();
        SqlStatementRunner runner(browser, ports());
        const QString statement = QStringLiteral(
            "  insert into cn=Runner One,ou=People,dc=example,dc=com (objectClass, cn, sn) values ('person', "
            "'Runner One', 'CurrentTimeStamp')  ");
        runner.runSql(statement, QStringLiteral("T"), false, false);
        // The cursor is back to the arrow before the message appears, so the user never faces it
        // with a wait cursor.
        QCOMPARE(calls, (QStringList{"wait", "arrow", "Insert Record | 1 Record is Added!!"}));
        // An INSERT runs as written: date keywords are values like any other.
        QCOMPARE(cnOf(QStringLiteral("cn=Runner One,ou=People,dc=example,dc=com")), QStringLiteral("CurrentTimeStamp"));
        const auto history = ReadWriteFileSingleton::getSqlHistoryList();
        QVERIFY(!history.isEmpty());
        // The blanks around the statement are there to show that the history stores it trimmed.
        QCOMPARE(history.first().getSqlText(), statement.trimmed());
        QCOMPARE(history.first().getResults(), QStringLiteral("1 item(s) displayed"));
        QCOMPARE(history.first().getConnectionName(), QStringLiteral("slapd"));
        QCOMPARE(history.first().getStatus(), QStringLiteral("Working"));
    }

    void aRefusedInsertIsAnErrorNotASuccess()
    {
        calls.clear();
        // Comparing sizes keeps this check independent of what earlier slots put in the history.
        const int before = ReadWriteFileSingleton::getSqlHistoryList().size();
        SqlStatementRunner runner(browser, ports());
        runner.runSql(QStringLiteral("insert into uid=user01,ou=People,dc=example,dc=com (objectClass, cn, sn) values "
                                     "('person', 'x', 'y')"),
                      QStringLiteral("T"), false, false);
        // Checked first, because a mismatch ends the slot before at(2) could go past the end of
        // the list.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls.at(0), QStringLiteral("wait"));
        QCOMPARE(calls.at(1), QStringLiteral("arrow"));
        // Only the prefix is fixed; the rest is the exception's own text, which is printed if the
        // check fails.
        QVERIFY2(calls.at(2).startsWith(QLatin1String("error: ")), qPrintable(calls.at(2)));
        QCOMPARE(ReadWriteFileSingleton::getSqlHistoryList().size(), before);
    }

    // After a reconnect the tab's engine connection runs on the browser's new session.
    void theEngineConnectionFollowsANewSession()
    {
        calls.clear();
        SqlStatementRunner runner(browser, ports());
        const auto first = runner.createConnection();
        QVERIFY(first);
        QCOMPARE(first->getConnection(), browser->getConn());
        // The old session is closed before the swap, so a statement still sent through it could
        // not succeed.
        browser->getConn()->disconnect();
        browser->setConn(newSession());
        // The same runner is used on purpose: it already handed out a connection on the old
        // session and must now notice the change.
        runner.runSql(QStringLiteral("insert into cn=Runner Two,ou=People,dc=example,dc=com (objectClass, cn, sn) "
                                     "values ('person', 'Runner Two', 'two')"),
                      QStringLiteral("T"), false, false);
        QCOMPARE(calls.last(), QStringLiteral("Insert Record | 1 Record is Added!!"));
        QCOMPARE(cnOf(QStringLiteral("cn=Runner Two,ou=People,dc=example,dc=com")), QStringLiteral("two"));
        // Pointer comparison: asking again must give a connection on the very session the browser
        // holds now.
        QCOMPARE(runner.createConnection()->getConnection(), browser->getConn());
    }
};

QTEST_GUILESS_MAIN(tst_SqlRunnerOverLdap)
#include "tst_SqlRunnerOverLdap.moc"
