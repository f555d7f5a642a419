// The report markers of a statement's control list, the attribute list a report search asks
// for, the report tab's title and the report row's identity.
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "export/reports/ReportMarkers.h"
#include "export/reports/ReportsDO.h"

#include <QtTest>

using namespace ombrel::export_::reports;
using ombrel::browser::OmbrelAttribute;

// The data tables of removeSortControls carry this type, so an absent control list and an empty
// one stay two different values in a row.
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Builds the expected flags from words separated by blanks: "highest 90" sets showHighest and
// notLoggedIn90Days and leaves the rest at their defaults. An empty string gives default flags,
// which is what the rows without a marker expect.
ReportFlags flagsFrom(const QString &names)
{
    ReportFlags f;
    for (const QString &n : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool *flag = n == "highest" ? &f.showHighest : n == "lowest" ? &f.showLowest
                   : n == "members" ? &f.showGroupNestedMembers : n == "memberOf" ? &f.showUserMemberOf
                   : n == "7" ? &f.notLoggedIn7Days : n == "30" ? &f.notLoggedIn30Days
                   : n == "60" ? &f.notLoggedIn60Days : n == "90" ? &f.notLoggedIn90Days
                   : n == "120" ? &f.notLoggedIn120Days : n == "150" ? &f.notLoggedIn150Days
                   : n == "180" ? &f.notLoggedIn180Days : n == "never" ? &f.neverLoggedIn : nullptr;
        // A word outside the chain above leaves the pointer null, so a new flag needs its word
        // there before a table row can use it.
        Q_ASSERT(flag);
        *flag = true;
    }
    return f;
}

} // namespace

// Checks the report helpers on plain values, with no server and no window. The slots with a _data
// partner run once for each of its rows; the others run once. No slot leaves state behind for
// another.
class tst_ReportMarkers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The whole table, in look-up order.
    void markerTable()
    {
        // Compared by index below, so the order counts as much as the content: when a list holds
        // several markers, the earliest in this table wins.
        const QList<QPair<QString, QString>> expected{
            {"1.2.940.113558", "highest"},        {"1.2.940.113559", "lowest"},
            {"1.2.940.113568", "members"},        {"1.2.940.113569", "memberOf"},
            {"1.2.840.113579", "highest 7"},      {"1.2.840.113589", "highest 30"},
            {"1.2.840.113599", "highest 60"},     {"1.2.840.113609", "highest 90"},
            {"1.2.840.113619", "highest 120"},    {"1.2.840.113629", "highest 150"},
            {"1.2.840.113639", "highest 180"},    {"1.2.840.113649", "highest never"},
        };
        const QList<ReportMarker> &table = ReportMarkers::table();
        // QCOMPARE leaves the function on a mismatch, so the loop can't index past the end of the
        // expected list.
        QCOMPARE(table.size(), expected.size());
        for (qsizetype i = 0; i < table.size(); ++i) {
            QCOMPARE(QString::fromLatin1(table[i].oid), expected[i].first);
            QVERIFY2(table[i].flags == flagsFrom(expected[i].second), table[i].oid);
        }
        // The day count comes from the day flag that is set. "never" is no count: it reads as 0
        // and shows only in neverLoggedIn.
        QCOMPARE(flagsFrom("highest 90").notLoggedInDays(), 90);
        QCOMPARE(flagsFrom("highest never").notLoggedInDays(), 0);
    }

    void removeSortControls_data()
    {
        // "kept" is the list after the chosen marker is taken out; "sent" is what stripMarkers
        // then leaves of it for the server.
        QTest::addColumn<std::optional<QStringList>>("given");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<std::optional<QStringList>>("kept");
        QTest::addColumn<QStringList>("sent");
        // An ordinary control that starts with 1.2.840 like the day markers, so a marker has to be
        // matched by its whole OID.
        const QString ctl = QStringLiteral("1.2.840.113556.1.4.417");
        QTest::newRow("absent list") << std::optional<QStringList>() << "" << std::optional<QStringList>()
                                     << QStringList();
        QTest::newRow("no marker") << std::optional(QStringList{ctl}) << "" << std::optional(QStringList{ctl})
                                   << QStringList{ctl};
        QTest::newRow("90 days and a control")
            << std::optional(QStringList{"1.2.840.113609", ctl}) << "highest 90" << std::optional(QStringList{ctl})
            << QStringList{ctl};
        // The first marker of the table chooses; the second stays in the list but never
        // reaches the server.
        QTest::newRow("two markers") << std::optional(QStringList{"1.2.940.113558", "1.2.940.113568"}) << "highest"
                                     << std::optional(QStringList{"1.2.940.113568"}) << QStringList();
        // 1.2.940.113568 comes first in the list, but 1.2.940.113558 stands earlier in the table,
        // so the result is "highest" and the other marker is kept.
        QTest::newRow("table order, not list order")
            << std::optional(QStringList{"1.2.940.113568", ctl, "1.2.940.113558"}) << "highest"
            << std::optional(QStringList{"1.2.940.113568", ctl}) << QStringList{ctl};
        // Interpretation takes out a single copy of a repeated marker; stripMarkers removes the
        // one left over.
        QTest::newRow("one occurrence removed")
            << std::optional(QStringList{"1.2.840.113649", "1.2.840.113649"}) << "highest never"
            << std::optional(QStringList{"1.2.840.113649"}) << QStringList();
        QTest::newRow("day group: first of the table")
            << std::optional(QStringList{"1.2.840.113639", "1.2.840.113589"}) << "highest 30"
            << std::optional(QStringList{"1.2.840.113639"}) << QStringList();
        // Blanks don't hide a marker. The kept entries stay untrimmed, while the sent list is
        // trimmed and loses the blank entry.
        QTest::newRow("blanks around") << std::optional(QStringList{" 1.2.940.113569 ", " " + ctl, " "})
                                       << "memberOf" << std::optional(QStringList{" " + ctl, " "}) << QStringList{ctl};
    }
    void removeSortControls()
    {
        QFETCH(std::optional<QStringList>, given);
        QFETCH(QString, flags);
        QFETCH(std::optional<QStringList>, kept);
        QFETCH(QStringList, sent);
        const ReportMarkers::Interpretation read = ReportMarkers::removeSortControls(given);
        QVERIFY(read.flags == flagsFrom(flags));
        QCOMPARE(read.additionalControls, kept);
        // An absent list counts as empty here, so nothing is sent for it.
        QCOMPARE(ReportMarkers::stripMarkers(read.additionalControls.value_or(QStringList())), sent);
    }

    void requestAttributes_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("objectClassShown");
        // objectclass is added at the end because the report needs it for the entry type; false
        // records that the user didn't ask for it as a column.
        QTest::newRow("cn, mail") << QStringList{"cn", "mail"} << QStringList{"cn", "mail", "objectclass"} << false;
        QTest::newRow("*") << QStringList{"*"} << QStringList{"*"} << true;
        // The name is matched without regard to case, so no second objectclass is added.
        QTest::newRow("objectClass, cn") << QStringList{"objectClass", "cn"} << QStringList{"objectClass", "cn"} << true;
        // An empty list stays empty instead of becoming a request for objectclass alone.
        QTest::newRow("empty") << QStringList() << QStringList() << false;
        QTest::newRow("* only exactly") << QStringList{"*x"} << QStringList{"*x", "objectclass"} << false;
    }
    void requestAttributes()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, asked);
        QFETCH(bool, objectClassShown);
        // Starts at the opposite of the expected value, so a call that never writes the flag fails
        // the test.
        bool shown = !objectClassShown;
        QCOMPARE(InitializeTreeEntryReportsProgress::requestAttributes(given, &shown), asked);
        QCOMPARE(shown, objectClassShown);
    }

    void textsOfTheRun()
    {
        QCOMPARE(InitializeTreeEntryReportsProgress::tabTitle("Users", 3), QStringLiteral("  Users (3)  "));
        QCOMPARE(InitializeTreeEntryReportsProgress::stepText(51, "cn=a,dc=x"),
                 QStringLiteral("Reading Entry #: 51 DN:cn=a,dc=x"));
        InitializeTreeEntryReportsProgress::Result r;
        // Without the exceeded flag the message is empty, so the count matters only once the flag
        // is set.
        QCOMPARE(r.sizeLimitMessage(), QString());
        r.sizeLimitExceeded = true;
        r.sizeLimitCount = 4;
        QCOMPARE(r.sizeLimitMessage(), QStringLiteral("Displaying first 4 Items - Size Limit Exceeded"));
        QVERIFY(InitializeTreeEntryReportsProgress::isWholeDirectory(""));
        QVERIFY(InitializeTreeEntryReportsProgress::isWholeDirectory("RootDSE"));
        QVERIFY(!InitializeTreeEntryReportsProgress::isWholeDirectory("dc=x"));
    }

    // A row is its DN: other cells, type or number make no difference; the DN's letter case does.
    void rowIdentityIsTheDn()
    {
        const ReportsDO a("cn=a,dc=x", {OmbrelAttribute("dn", "cn=a,dc=x")}, "user", 1);
        const ReportsDO sameDn("cn=a,dc=x", {OmbrelAttribute("mail", "m")}, "group", 7);
        // Takes over the cells of the first row, including a dn cell that still says cn=a:
        // identity follows the constructor's DN, not that cell.
        const ReportsDO otherDn("cn=b,dc=x", a.getOmbrelAttributeArray(), "user", 1);
        const ReportsDO otherCase("CN=a,dc=x", a.getOmbrelAttributeArray(), "user", 1);
        QVERIFY(a.equals(sameDn));
        QVERIFY(!(a == otherDn));
        QVERIFY(!(a == otherCase));
        QList<ReportsDO> rows{a, otherDn};
        // removeAll compares with operator==, so a row with other cells, type and number still
        // removes the one with its DN.
        rows.removeAll(sameDn);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().getDn(), QStringLiteral("cn=b,dc=x"));
        // The constructor's order: DN, cells, type, number.
        QCOMPARE(a.getDn(), QStringLiteral("cn=a,dc=x"));
        QCOMPARE(a.getEntryType(), QStringLiteral("user"));
        QCOMPARE(a.getNumber(), 1);
        QCOMPARE(a.getOmbrelAttributeArray().first().value, std::optional<QString>("cn=a,dc=x"));
    }
};

// Runs without an application object, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(tst_ReportMarkers)
#include "tst_ReportMarkers.moc"
