// The merge of the last-logon report over several domain controllers: which value wins, the
// order and numbers of the merged rows, the controllers left out and named, and the
// not-logged-on filters.
#include "export/reports/LastLogonMerge.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "util/ADTimestamp.h"
#include "util/Clock.h"

#include <QtTest>

using namespace ombrel;
using export_::reports::LastLogonMerge;
using export_::reports::ReportsDO;
using browser::OmbrelAttribute;
using Mode = LastLogonMerge::Mode;
using Rows = LastLogonMerge::Rows;

namespace {

// Heading entry that request() puts ahead of the real names. The run must pass over it: the cancel
// test expects exactly one opened name, dc1, although this text stands first in the list.
const QString caption = QStringLiteral("--Domain Controllers--");

// A row with one attribute per "name=value" ("name" alone: the attribute without a value).
std::shared_ptr<ReportsDO> row(const QString &dn, const QStringList &attributes, int number = 0)
{
    QList<OmbrelAttribute> list;
    for (const QString &a : attributes) {
        // Only the first '=' splits, so a value may hold more of them: "memberOf=cn=g1" has eq 8
        // and gives the name memberOf with the value cn=g1.
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // Without '=' the value is nullopt, which differs from the empty string that "name=" would
        // give.
        if (eq < 0)
            list.append(OmbrelAttribute(a, std::nullopt));
        else
            list.append(OmbrelAttribute(a.left(eq), a.mid(eq + 1)));
    }
    return std::make_shared<ReportsDO>(dn, list, QStringLiteral("user"), number);
}

// The first value stored under exactly this name, case included. A missing attribute and one
// without a value both come back as nullopt, so comparing with std::optional(expected) fails for
// either.
std::optional<QString> valueOf(const ReportsDO &r, const QString &name)
{
    for (const OmbrelAttribute &a : r.ombrelAttributeArray) {
        if (a.attribute == name)
            return a.value;
    }
    return std::nullopt;
}

// Keeps the row order, so comparing the result checks the order of a report as well as its
// content.
QStringList dns(const Rows &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r->dn;
    return out;
}

QList<int> numbers(const Rows &rows)
{
    QList<int> out;
    for (const auto &r : rows)
        out << r->number;
    return out;
}

// Controllers that answer from a table of rows; each open gives a fresh (unconnected)
// session object, remembered by controller so the search knows whom it asks.
struct FakeForest
{
    // A controller without an entry here answers with no rows, not with an error, because value()
    // falls back to an empty list.
    QHash<QString, Rows> rowsOf;
    QHash<QString, int> failWith;  // controller -> result code of its connect
    // Thrown by the search, once the session was opened, so such a controller still appears in
    // opened.
    QHash<QString, int> searchFailsWith;
    // Each attempt to connect, in order, repeats and failures included.
    QStringList opened;
    // Keyed by the bare pointer, which keeps no session alive. If a later session gets the address
    // of a freed one, insert() replaces the old entry, so the lookup names the newer controller.
    QHash<ldap::LDAPConnection *, QString> sessions;

    // Both callbacks hold this object's address, so the forest has to outlive the request and each
    // run made with it. Tests adjust the returned request (statusError, cancel, tabSession, a
    // wrapped search) before they run it.
    LastLogonMerge::Request request(Mode mode, const QStringList &controllers)
    {
        LastLogonMerge::Request r;
        r.mode = mode;
        r.controllers = QStringList{caption} + controllers;
        r.openSession = [this](const QString &controller) {
            // Noted before the throw below; otherwise a refused connect would leave no trace and
            // the tests could not count how often an unreachable controller was asked.
            opened << controller;
            if (failWith.contains(controller))
                throw ldap::LDAPException(failWith.value(controller));
            auto s = std::make_shared<ldap::LDAPConnection>();
            // Has to happen before the session is handed out: search gets nothing but the session
            // and finds its controller through this entry.
            sessions.insert(s.get(), controller);
            return s;
        };
        r.search = [this](const LastLogonMerge::SessionPtr &s) {
            const QString controller = sessions.value(s.get());
            if (searchFailsWith.contains(controller))
                throw ldap::LDAPException(searchFailsWith.value(controller));
            return LastLogonMerge::SearchResult{rowsOf.value(controller), false};
        };
        return r;
    }
};

} // namespace

// Exercises the merge at two levels: returnComparedList and applyDayFilter are called directly on
// rows, while the other tests go through run() with a FakeForest in place of the network.
class tst_LastLogonMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the lastLogon of one user on two controllers and the value that must survive.
    // The mode travels as an int and is cast back in the test.
    void valueOfTwoControllers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("first");   // "-": the attribute is missing on that controller
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        const int newest = int(Mode::Newest), oldest = int(Mode::Oldest);
        QTest::newRow("newest of 5 and 7") << newest << "5" << "7" << "7";
        QTest::newRow("oldest of 5 and 7") << oldest << "5" << "7" << "5";
        // As texts "9" sorts after "10", since '9' is greater than '1'; a comparison of strings
        // would pick 9 here and 10 in the next row.
        QTest::newRow("newest compares numbers, not texts") << newest << "9" << "10" << "10";
        QTest::newRow("oldest compares numbers, not texts") << oldest << "10" << "9" << "9";
        QTest::newRow("a number is newer than 0") << newest << "0" << "132500000000000000" << "132500000000000000";
        // A stored 0 takes part in the comparison and wins as the oldest, unlike a missing
        // attribute, which in the rows below loses to a value in either mode.
        QTest::newRow("0 is the oldest number") << oldest << "132500000000000000" << "0" << "0";
        QTest::newRow("missing on the first, newest") << newest << "-" << "7" << "7";
        QTest::newRow("missing on the first, oldest") << oldest << "-" << "7" << "7";
        QTest::newRow("missing on the second, oldest") << oldest << "5" << "-" << "5";
        // These values are no plain integers because of the ".0Z" ending. They share one layout
        // from year down to second, so the later time is also the greater text.
        QTest::newRow("generalized times, newest") << newest << "20230101000000.0Z" << "20240101000000.0Z"
                                                   << "20240101000000.0Z";
        QTest::newRow("generalized times, oldest") << oldest << "20240101000000.0Z" << "20230101000000.0Z"
                                                   << "20230101000000.0Z";
        QTest::newRow("a text is newer than 0") << newest << "0" << "never" << "never";
    }
    void valueOfTwoControllers()
    {
        QFETCH(int, mode);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        const QString dn = QStringLiteral("cn=u,dc=x");
        // "-" leaves lastLogon out of the row altogether, so that row carries cn alone. cn is on
        // both sides to show that a shared attribute is not doubled.
        const auto attrs = [](const QString &v) {
            QStringList l{QStringLiteral("cn=u")};
            if (v != QLatin1String("-"))
                l << QStringLiteral("lastLogon=") + v;
            return l;
        };
        const Rows merged =
            LastLogonMerge::returnComparedList(Mode(mode), Rows{row(dn, attrs(first))}, Rows{row(dn, attrs(second))});
        // Guards the first() calls below, which need a non-empty list: a failed QCOMPARE returns
        // from the test.
        QCOMPARE(merged.size(), 1);
        QCOMPARE(valueOf(*merged.first(), QStringLiteral("lastLogon")), std::optional(expected));
        QCOMPARE(valueOf(*merged.first(), QStringLiteral("cn")), std::optional(QStringLiteral("u")));
        // One attribute per name, whichever controller had it.
        QCOMPARE(merged.first()->ombrelAttributeArray.size(), 2);
    }

    void rowsOfTheSecondControllerOnlyComeFirst()
    {
        FakeForest forest;
        forest.rowsOf[QStringLiteral("dc1")] = {row(QStringLiteral("cn=a"), {QStringLiteral("lastLogon=5")}, 1),
                                                row(QStringLiteral("cn=b"), {QStringLiteral("lastLogon=1")}, 2)};
        forest.rowsOf[QStringLiteral("dc2")] = {row(QStringLiteral("cn=b"), {QStringLiteral("lastLogon=3")}, 3),
                                                row(QStringLiteral("cn=c"), {QStringLiteral("lastLogon=9")}, 4),
                                                row(QStringLiteral("cn=a"), {QStringLiteral("lastLogon=7")}, 5)};
        // cn=c is known to dc2 alone and goes to the top. cn=a and cn=b follow in the order of
        // dc1, although dc2 lists cn=b before cn=a.
        const auto out = LastLogonMerge::run(forest.request(Mode::Newest, {QStringLiteral("dc1"), QStringLiteral("dc2")}));
        QCOMPARE(dns(out.rows), (QStringList{QStringLiteral("cn=c"), QStringLiteral("cn=a"), QStringLiteral("cn=b")}));
        // The rows came in numbered 1, 2 and 3, 4, 5; the merged report counts afresh from 1 in
        // its final order.
        QCOMPARE(numbers(out.rows), (QList<int>{1, 2, 3}));
        // cn=a has 5 on dc1 and 7 on dc2, cn=b has 1 and 3, so Newest takes the value of dc2 for
        // both.
        QCOMPARE(valueOf(*out.rows.at(1), QStringLiteral("lastLogon")), std::optional(QStringLiteral("7")));
        QCOMPARE(valueOf(*out.rows.at(2), QStringLiteral("lastLogon")), std::optional(QStringLiteral("3")));
        QVERIFY(out.failed.isEmpty());
        QVERIFY(!out.reason);
    }

    // An attribute with several values on either controller keeps the union of both
    // controllers' values, whichever controller was read first; single values still merge.
    void severalValuesOfOneAttributeAreUnited_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("united");
        QTest::newRow("second has one more") << QStringList{"cn=g1", "cn=g2"} << QStringList{"cn=g1", "cn=g2", "cn=g3"}
                                             << QStringList{"cn=g1", "cn=g2", "cn=g3"};
        QTest::newRow("first has one more") << QStringList{"cn=g1", "cn=g2", "cn=g3"} << QStringList{"cn=g1", "cn=g2"}
                                            << QStringList{"cn=g1", "cn=g2", "cn=g3"};
        QTest::newRow("disjoint") << QStringList{"cn=g1", "cn=g2"} << QStringList{"cn=g3", "cn=g4"}
                                  << QStringList{"cn=g1", "cn=g2", "cn=g3", "cn=g4"};
        // One side with several values is enough for a union; picking a single winner, as for
        // lastLogon, would lose a group.
        QTest::newRow("one value against two") << QStringList{"cn=g1"} << QStringList{"cn=g2", "cn=g3"}
                                               << QStringList{"cn=g1", "cn=g2", "cn=g3"};
        // The same two groups in reverse order must stay two, so the union goes by value and not
        // by position.
        QTest::newRow("same values") << QStringList{"cn=g1", "cn=g2"} << QStringList{"cn=g2", "cn=g1"}
                                     << QStringList{"cn=g1", "cn=g2"};
    }
    // The expected lists are written in sorted order because the groups found are sorted before
    // the comparison; the order in which the merge leaves them is not checked. lastLogon rides
    // along with 1 and 2 to show that a single value is still decided by the mode.
    void severalValuesOfOneAttributeAreUnited()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, united);
        const QString dn = QStringLiteral("cn=u");
        const auto withGroups = [&dn](const QStringList &groups, const QString &lastLogon) {
            QStringList attributes;
            for (const QString &g : groups)
                attributes << QStringLiteral("memberOf=") + g;
            // The group part may be a whole "cn=g1", since row() splits at the first '=' only.
            return row(dn, attributes + QStringList{QStringLiteral("lastLogon=") + lastLogon});
        };
        FakeForest forest;
        forest.rowsOf[QStringLiteral("dc1")] = {withGroups(first, QStringLiteral("1"))};
        forest.rowsOf[QStringLiteral("dc2")] = {withGroups(second, QStringLiteral("2"))};
        const auto out = LastLogonMerge::run(forest.request(Mode::Newest, {QStringLiteral("dc1"), QStringLiteral("dc2")}));
        QCOMPARE(out.rows.size(), 1);
        QStringList groups;
        for (const OmbrelAttribute &a : out.rows.first()->ombrelAttributeArray) {
            if (a.attribute == QLatin1String("memberOf"))
                groups << a.value.value_or(QString());
        }
        groups.sort();
        QCOMPARE(groups, united);
        QCOMPARE(valueOf(*out.rows.first(), QStringLiteral("lastLogon")), std::optional(QStringLiteral("2")));
    }

    // Three kinds of failure surround one working controller: no connection, a refused bind and a
    // failing search. The rows of dc1 must survive all of them, whether the failure comes before
    // or after it.
    void controllersThatFailAreSkippedAndNamed()
    {
        FakeForest forest;
        forest.rowsOf[QStringLiteral("dc1")] = {row(QStringLiteral("cn=a"), {QStringLiteral("lastLogon=5")})};
        forest.failWith[QStringLiteral("down")] = ldap::LDAPException::CONNECT_ERROR;
        forest.failWith[QStringLiteral("refuses")] = ldap::LDAPException::INVALID_CREDENTIALS;
        forest.searchFailsWith[QStringLiteral("unwilling")] = ldap::LDAPException::UNWILLING_TO_PERFORM;
        QStringList status;
        auto request = forest.request(Mode::Newest, {QStringLiteral("down"), QStringLiteral("refuses"), QStringLiteral("dc1"),
                                                     QStringLiteral("unwilling"), QStringLiteral("down")});
        request.statusError = [&](const QString &text) { status << text; };
        // The caller tells each failure (the status line, an unattended run's error output):
        // the merge writes no warning of its own, which would print it twice there.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(down|refuses|unwilling): ")));
        auto out = LastLogonMerge::run(request);
        QCOMPARE(dns(out.rows), QStringList{QStringLiteral("cn=a")});
        // Only the connect error puts a controller on this list. The refused bind and the failed
        // search count in out.failed, which therefore has three entries against one here.
        QCOMPARE(out.notResponding, QStringList{QStringLiteral("down")});
        // The unreachable controller listed twice is asked once.
        QCOMPARE(forest.opened.count(QStringLiteral("down")), 1);
        QCOMPARE(out.failed.size(), 3);
        QCOMPARE(status.size(), 3);
        // Each named once with its result, the code's name once.
        QCOMPARE(status, (QStringList{QStringLiteral("down: Connect Error (91)"), QStringLiteral("refuses: Invalid Credentials (49)"),
                                      QStringLiteral("unwilling: Unwilling To Perform (53)")}));

        // Each run starts with nobody on the list: the next run asks the controller again.
        forest.opened.clear();
        // The same request is used again and "down" still fails, so a count of 1 after the clear()
        // shows that the skip list does not outlast a run.
        out = LastLogonMerge::run(request);
        QCOMPARE(forest.opened.count(QStringLiteral("down")), 1);
    }

    // With several controllers a total failure is told through reason and an empty report, not by
    // an exception; the single-controller test below expects a throw instead.
    void noControllerAnsweringGivesAnEmptyReportAndAReason()
    {
        FakeForest forest;
        forest.failWith[QStringLiteral("dc1")] = ldap::LDAPException::CONNECT_ERROR;
        forest.failWith[QStringLiteral("dc2")] = ldap::LDAPException::CONNECT_ERROR;
        const auto out = LastLogonMerge::run(forest.request(Mode::Oldest, {QStringLiteral("dc1"), QStringLiteral("dc2")}));
        QVERIFY(out.rows.isEmpty());
        // Has to come before the two lines that dereference reason; on an empty optional it ends
        // the test here.
        QVERIFY(out.reason);
        QVERIFY(out.reason->contains(QStringLiteral("dc1")));
        QVERIFY(out.reason->contains(QStringLiteral("dc2")));
    }

    void cancelAfterTheFirstControllerShowsItsRows()
    {
        FakeForest forest;
        forest.rowsOf[QStringLiteral("dc1")] = {row(QStringLiteral("cn=a"), {QStringLiteral("lastLogon=5")})};
        forest.rowsOf[QStringLiteral("dc2")] = {row(QStringLiteral("cn=b"), {QStringLiteral("lastLogon=7")})};
        // The request keeps only a pointer to this flag, so it is declared in the test's own scope
        // and lives through the run.
        std::atomic<bool> cancel = false;
        auto request = forest.request(Mode::Newest, {QStringLiteral("dc1"), QStringLiteral("dc2")});
        // Copied out before the member is replaced: a wrapper that called request.search would
        // call itself without end.
        const auto search = request.search;
        request.search = [&](const LastLogonMerge::SessionPtr &s) {
            auto result = search(s);
            // Set once the rows of dc1 are already in hand. The run must keep them and notice the
            // flag before it connects to dc2, hence the single entry in opened.
            cancel = true;
            return result;
        };
        request.cancel = &cancel;
        const auto out = LastLogonMerge::run(request);
        QVERIFY(out.cancelled);
        QCOMPARE(dns(out.rows), QStringList{QStringLiteral("cn=a")});
        QCOMPARE(forest.opened, QStringList{QStringLiteral("dc1")});
    }

    // With one controller besides the heading, the run takes its session from tabSession.
    // openSession stays set, so the empty opened list shows that it was not used.
    void oneControllerRunsOnTheTabsOwnSession()
    {
        FakeForest forest;
        auto own = std::make_shared<ldap::LDAPConnection>();
        // This session does not come from openSession, so it is entered by hand; without the
        // entry, search would find no controller name and return no rows.
        forest.sessions.insert(own.get(), QStringLiteral("tab"));
        forest.rowsOf[QStringLiteral("tab")] = {row(QStringLiteral("cn=a"), {}, 7), row(QStringLiteral("cn=b"), {}, 8)};
        auto request = forest.request(Mode::Newest, {QStringLiteral("dc1")});
        int reconnects = 0;
        request.tabSession = [&] {
            ++reconnects;
            return own;
        };
        QStringList status;
        request.statusError = [&](const QString &text) { status << text; };
        const auto search = request.search;
        request.search = [&](const LastLogonMerge::SessionPtr &s) {
            auto result = search(s);
            // The flag must reach the result and also yield a status text, whose 2 is the number
            // of rows shown.
            result.sizeLimitExceeded = true;
            return result;
        };
        const auto out = LastLogonMerge::run(request);
        QVERIFY(forest.opened.isEmpty());
        QCOMPARE(reconnects, 1);
        // A single controller's rows are renumbered too: 7 and 8 become 1 and 2.
        QCOMPARE(numbers(out.rows), (QList<int>{1, 2}));
        QVERIFY(out.sizeLimitExceeded);
        QCOMPARE(status, QStringList{QStringLiteral("Displaying first 2 Items - Size Limit Exceeded")});

        // Without a session to be had the run fails as a report that cannot reach its server.
        request.tabSession = [] { return LastLogonMerge::SessionPtr(); };
        // A null session must end in a connect error. QFAIL records the failure and returns, so it
        // is not caught below.
        try {
            LastLogonMerge::run(request);
            QFAIL("no error");
        } catch (const ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(ldap::LDAPException::CONNECT_ERROR));
        }
    }

    // The day filters keep users whose last logon lies further back than the limit. A value of 0
    // passes them and the never filter alike, while a row without a value passes only None and
    // NeverLoggedIn.
    void dayFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("kept");
        using F = LastLogonMerge::DayFilter;
        QTest::newRow("none") << int(F::None) << QStringList{"cn=today", "cn=40days", "cn=200days", "cn=never", "cn=zero"};
        QTest::newRow("7 days") << int(F::Days7) << QStringList{"cn=40days", "cn=200days", "cn=zero"};
        // 40 days is within 60, so cn=40days drops out here though the 7-day filter keeps it; 200
        // days exceeds both 60 and 180.
        QTest::newRow("60 days") << int(F::Days60) << QStringList{"cn=200days", "cn=zero"};
        QTest::newRow("180 days") << int(F::Days180) << QStringList{"cn=200days", "cn=zero"};
        QTest::newRow("never") << int(F::NeverLoggedIn) << QStringList{"cn=never", "cn=zero"};
    }
    void dayFilters()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, kept);
        // A fixed noon keeps the ages of the rows exact, whatever day the test runs on.
        const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
        util::Clock::setForTesting([now] { return now; });
        // Clears the override on each way out. A failed QCOMPARE returns early, and the fixed time
        // would otherwise stay in force for the tests that follow.
        const auto restore = qScopeGuard([] { util::Clock::setForTesting({}); });
        // Builds a Windows file time: the milliseconds are counted from AD_BOT, and the factor
        // 10000 turns them into units of 100 ns. One day is 864000000000 units, so logon(40) lies
        // 34560000000000 below logon(0).
        const auto logon = [&](int daysAgo) {
            return QStringLiteral("lastLogon=")
                   + QString::number((now.addDays(-daysAgo).toMSecsSinceEpoch() - util::ADTimestamp::AD_BOT) * 10000);
        };
        const Rows rows{row(QStringLiteral("cn=today"), {logon(0)}, 1), row(QStringLiteral("cn=40days"), {logon(40)}, 2),
                        row(QStringLiteral("cn=200days"), {logon(200)}, 3),
                        row(QStringLiteral("cn=never"), {QStringLiteral("lastLogon")}, 4),
                        row(QStringLiteral("cn=zero"), {QStringLiteral("lastLogon=0")}, 5)};
        const Rows out = LastLogonMerge::applyDayFilter(rows, LastLogonMerge::DayFilter(filter));
        QCOMPARE(dns(out), kept);
        // The kept rows must be numbered without gaps: for 60 days the rows numbered 3 and 5
        // remain and become 1 and 2.
        QList<int> expectedNumbers;
        for (int i = 1; i <= kept.size(); ++i)
            expectedNumbers << i;
        QCOMPARE(numbers(out), expectedNumbers);
    }
};

// The guiless main creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_LastLogonMerge)
#include "tst_LastLogonMerge.moc"
