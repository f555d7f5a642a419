// The policies of the per-entry exports without a server: titles by report marker, the first
// columns and their PDF widths, how a repeated attribute fills its cell (joined or the last
// value), an Excel row's height and the progress bar's range.
#include "SettingsHome.h"
#include "export/PdfReportDocument.h"
#include "export/PerEntryExport.h"
#include "export/reports/LastLogonMerge.h"
#include "export/reports/ReportVariants.h"
#include "export/reports/ReportMarkers.h"
#include "export/reports/ReportsDO.h"
#include "export/ui/PerEntryExportWindow.h"
#include "util/ADTimestamp.h"
#include "util/Clock.h"

#include <QtTest>

using namespace ombrel;
using export_::PerEntryExport;
using export_::reports::ReportFlags;
using export_::reports::ReportMarkers;
using export_::reports::ReportsDO;

namespace {

// The flags come out of ReportMarkers::removeSortControls, given a list that holds just the
// marker, so a test that starts from a marker also covers the step from OID to flags. The rest of
// its result is dropped.
ReportFlags flagsOf(const QString &oid)
{
    return ReportMarkers::removeSortControls(QStringList{oid}).flags;
}

browser::OmbrelAttribute cell(const QString &name, const QString &value)
{
    return browser::OmbrelAttribute(name, value);
}

} // namespace

// The slots build policies and rows in memory and check what the static functions return, so no
// session is opened. The settings home is a member: it exists before the first slot runs and lasts
// until the test object is destroyed.
class tst_PerEntryExportPolicy : public QObject
{
    Q_OBJECT
    // The connection settings (the operational-attribute list) come from a home of the test's own.
    test::SettingsHome home;

private Q_SLOTS:
    void titlesByMarker_data()
    {
        QTest::addColumn<QString>("oid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subject");
        // Newest and oldest share one title, so the title alone does not tell which of the two
        // logons was asked for. In the two nested rows title and subject differ; in the others
        // they are the same text.
        QTest::newRow("newest") << "1.2.940.113558" << "True Last Logon" << "True Last Logon";
        QTest::newRow("oldest") << "1.2.940.113559" << "True Last Logon" << "True Last Logon";
        QTest::newRow("7 days") << "1.2.840.113579" << "Not Logged in 7 Days" << "Not Logged in 7 Days";
        QTest::newRow("30 days") << "1.2.840.113589" << "Not Logged in 30 Days" << "Not Logged in 30 Days";
        QTest::newRow("180 days") << "1.2.840.113639" << "Not Logged in 180 Days" << "Not Logged in 180 Days";
        QTest::newRow("never") << "1.2.840.113649" << "Never Logged On" << "Never Logged On";
        QTest::newRow("members") << "1.2.940.113568" << "All Groups & Their Direct And Indirect Members (Nested)"
                                 << "Nested Members";
        QTest::newRow("member of") << "1.2.940.113569" << "All User & Their Direct And Indirect Groups (Nested)"
                                   << "Nested Groups";
    }
    void titlesByMarker()
    {
        QFETCH(QString, oid);
        QFETCH(QString, title);
        QFETCH(QString, subject);
        PerEntryExport::Policy policy;
        policy.flags = flagsOf(oid);
        QCOMPARE(policy.title(), title);
        QCOMPARE(policy.subject(), subject);
    }

    // Three flags that each have a title of their own are set together. The day filter has to win
    // over both "Never Logged On" and "True Last Logon", so the order in which title() tests the
    // flags matters.
    void thirtyDaysWinsOverNever()
    {
        PerEntryExport::Policy policy;
        policy.flags.showHighest = policy.flags.notLoggedIn30Days = policy.flags.neverLoggedIn = true;
        QCOMPARE(policy.title(), QStringLiteral("Not Logged in 30 Days"));
    }

    void columnsAndPdfWidths_data()
    {
        QTest::addColumn<bool>("exportDN");
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<int>>("widths");
        // Widths match the columns by position, and a column's width depends on how many columns
        // there are: lastlogon gets 20 among three, 15 among four and 10 among six, while dn falls
        // from 40 to 20 once there are four.
        QTest::newRow("four") << true << QStringList{"sAMAccountName", "lastLogon"}
                              << QStringList{"#", "dn", "samaccountname", "lastlogon"} << QList<int>{2, 20, 10, 15};
        QTest::newRow("three") << true << QStringList{"lastLogon"} << QStringList{"#", "dn", "lastlogon"}
                               << QList<int>{3, 40, 20};
        // The "*" asks for all attributes and names none, so it must give no column: "member", "*"
        // leads to three columns, not four.
        QTest::newRow("members") << true << QStringList{"member", "*"} << QStringList{"#", "dn", "member"}
                                 << QList<int>{3, 40, 50};
        QTest::newRow("five") << true << QStringList{"member", "proxyAddresses", "homeMDB"}
                              << QStringList{"#", "dn", "member", "proxyaddresses", "homemdb"}
                              << QList<int>{2, 20, 45, 15, 15};
        QTest::newRow("six") << true << QStringList{"proxyAddresses", "lastLogon", "sAMAccountName", "cn"}
                             << QStringList{"#", "dn", "proxyaddresses", "lastlogon", "samaccountname", "cn"}
                             << QList<int>{3, 20, 30, 10, 10, 10};
        // Names that differ in letter case fall together, so "cn" and "CN" give one column.
        // Leaving out the dn does not remove the "#" column in front.
        QTest::newRow("no dn") << false << QStringList{"cn", "CN"} << QStringList{"#", "cn"} << QList<int>{3, 20};
    }
    void columnsAndPdfWidths()
    {
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, widths);
        QFETCH(bool, exportDN);
        QFETCH(QStringList, requested);
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Pdf;
        policy.exportDN = exportDN;
        policy.requestedAttributes = requested;
        QCOMPARE(policy.seedColumns(), columns);
        // The widths are computed from the expected columns, not from what seedColumns returned,
        // so this check stands apart from the one above it.
        QCOMPARE(export_::PdfReportDocument::columnWidths(columns, export_::PdfReportDocument::Widths::PerEntry), widths);
        // The row number column belongs to the PDF form. The same policy switched to Excel must
        // drop it, which also shows that the columns are worked out from the current format on
        // each call.
        policy.format = PerEntryExport::Format::Excel;
        QVERIFY(!policy.seedColumns().contains(QStringLiteral("#")));
    }

    // "Export Operational Attributes": the connection's operational attributes (written as
    // the list has them) are no seed columns; they come where an entry first carries them.
    void operationalAttributesAreNotSeeded()
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Excel;
        policy.connectionName = QStringLiteral("seeding");
        // Two of the four names differ in letter case alone. With the option off they share one
        // column, so dn and four requested names give four columns.
        policy.requestedAttributes = {QStringLiteral("cn"), QStringLiteral("createTimeStamp"),
                                      QStringLiteral("modifyTimeStamp"), QStringLiteral("CREATETIMESTAMP")};
        QCOMPARE(policy.seedColumns(), (QStringList{"dn", "cn", "createtimestamp", "modifytimestamp"}));
        // The filter has to see the names as they were requested, before they are put in lower
        // case: createTimeStamp and modifyTimeStamp go, CREATETIMESTAMP passes and then becomes
        // the createtimestamp column. Lower-casing first would lose that difference.
        policy.exportOperationalAttributes = true;
        // The name in other letter case is no operational name of the list: it stays.
        QCOMPARE(policy.seedColumns(), (QStringList{"dn", "cn", "createtimestamp"}));
    }

    // A repeated attribute: the nested exports join its values, the merged export keeps the
    // last one; "dn" in any letter case is no cell when it is not exported.
    void repeatedAttributes_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("exportDN");
        QTest::addColumn<bool>("namesOnly");
        QTest::addColumn<QString>("memberOf");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("joined") << "1.2.940.113569" << true << false << "cn=a,o=x|cn=b,o=x  (Inherited From: cn=a)"
                                << QStringList{"dn", "memberof", "lastlogon"};
        // With names only, the first value keeps its full DN and the later one is cut to its first
        // part: "cn=b,o=x  (Inherited From: cn=a)" becomes "cn=b".
        QTest::newRow("names only") << "1.2.940.113569" << true << true << "cn=a,o=x|cn=b"
                                    << QStringList{"dn", "memberof", "lastlogon"};
        QTest::newRow("last wins") << "1.2.940.113558" << false << false << "cn=b,o=x  (Inherited From: cn=a)"
                                   << QStringList{"memberof", "lastlogon"};
    }
    void repeatedAttributes()
    {
        QFETCH(QString, memberOf);
        QFETCH(QStringList, columns);
        QFETCH(QString, marker);
        QFETCH(bool, exportDN);
        QFETCH(bool, namesOnly);
        PerEntryExport::Policy policy;
        policy.flags = flagsOf(marker);
        policy.exportDN = exportDN;
        policy.valueSeparator = QStringLiteral("|");
        // The DN is given twice, as the row's own and as an attribute in capitals, so the
        // attribute is what the exportDN switch has to let through or hold back.
        const ReportsDO row(QStringLiteral("cn=u,o=x"),
                            {cell(QStringLiteral("DN"), QStringLiteral("cn=u,o=x")),
                             cell(QStringLiteral("memberOf"), QStringLiteral("cn=a,o=x")),
                             cell(QStringLiteral("memberOf"), QStringLiteral("cn=b,o=x  (Inherited From: cn=a)")),
                             cell(QStringLiteral("lastLogon"), QStringLiteral("0"))},
                            QString(), 1);
        // Starts empty and is filled by cellsOf with lower-case names in the order they are first
        // met. The second memberOf adds no entry, so three columns are found from four attributes.
        QStringList found;
        // The callback stands for the value formatting and hands back the raw text, so lastLogon
        // stays "0" here. An attribute without a value becomes an empty string.
        const auto cells = PerEntryExport::cellsOf(
            row, policy, [](const browser::OmbrelAttribute &a) { return a.value.value_or(QString()); }, found,
            namesOnly);
        QCOMPARE(cells.value(QStringLiteral("memberof")), memberOf);
        QCOMPARE(found, columns);
        QCOMPARE(cells.contains(QStringLiteral("dn")), policy.exportDN);
        // The height counts the values of the most repeated attribute, here the two of memberOf.
        // It is taken from the row alone, so it is 2 even where the policy keeps just the last
        // value.
        QCOMPARE(PerEntryExport::tallestAttribute(row), 2);
    }

    // The not-logged-on filters at their edges, with a fixed clock: exactly seven calendar
    // days old is kept, one second newer is dropped; a lastLogon that is no number or none at
    // all leaves the row out; "0" and an empty value count as never logged on.
    void dayFilterEdges_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("kept");
        // "0" passes both filters, but an empty value passes just the never filter: the day filter
        // leaves it out along with the garbled one.
        QTest::newRow("7 days") << "1.2.840.113579" << QStringList{"cn=exactly7", "cn=zero"};
        QTest::newRow("never") << "1.2.840.113649" << QStringList{"cn=zero", "cn=empty"};
    }
    void dayFilterEdges()
    {
        QFETCH(QString, marker);
        QFETCH(QStringList, kept);
        using export_::reports::LastLogonMerge;
        // The filter must count calendar days, not blocks of 24 hours. Where the clocks went
        // forward that morning, noon seven days earlier is 167 hours back; subtracting 168 would
        // put the edge at 11:00 and drop the cn=exactly7 row.
        const QDateTime now(QDate(2024, 3, 31), QTime(12, 0), Qt::LocalTime);
        util::Clock::setForTesting([now] { return now; });
        // The guard also runs when a failing QCOMPARE returns early, so the fixed clock cannot
        // leak into the slots that follow.
        const auto restore = qScopeGuard([] { util::Clock::setForTesting({}); });
        // AD times count steps of 100 nanoseconds, 10,000 to the millisecond. The row that is one
        // second newer therefore has a value 10,000,000 higher than the row at the edge.
        const auto adTime = [](const QDateTime &t) {
            return QString::number((t.toMSecsSinceEpoch() - util::ADTimestamp::AD_BOT) * 10000);
        };
        const auto row = [](const QString &dn, const QList<browser::OmbrelAttribute> &cells) {
            return std::make_shared<ReportsDO>(dn, cells, QString(), 0);
        };
        const LastLogonMerge::Rows rows{
            row(QStringLiteral("cn=exactly7"), {cell(QStringLiteral("lastLogon"), adTime(now.addDays(-7)))}),
            row(QStringLiteral("cn=second-newer"),
                {cell(QStringLiteral("lastLogon"), adTime(now.addDays(-7).addSecs(1)))}),
            row(QStringLiteral("cn=zero"), {cell(QStringLiteral("lastLogon"), QStringLiteral("0"))}),
            row(QStringLiteral("cn=empty"), {cell(QStringLiteral("lastLogon"), QString())}),
            row(QStringLiteral("cn=garbled"), {cell(QStringLiteral("lastLogon"), QStringLiteral("yesterday"))}),
            row(QStringLiteral("cn=without"), {cell(QStringLiteral("cn"), QStringLiteral("x"))})};
        QStringList dns;
        for (const auto &r : LastLogonMerge::applyDayFilter(
                 rows, export_::reports::ReportVariants::dayFilter(flagsOf(marker))))
            dns << r->dn;
        // The lists are compared in order, so the filter must also keep the rows in the order they
        // came in.
        QCOMPARE(dns, kept);
    }

    void timeAttributes()
    {
        // The editor's name decides for lastLogon: the AD time editor makes it a time, the integer
        // editor does not. A modifyTimestamp counts as a time without an editor and in any letter
        // case.
        QVERIFY(PerEntryExport::isTimeAttribute(QStringLiteral("lastLogon"), QStringLiteral("AD Time Editor")));
        QVERIFY(PerEntryExport::isTimeAttribute(QStringLiteral("MODIFYTIMESTAMP"), QString()));
        QVERIFY(!PerEntryExport::isTimeAttribute(QStringLiteral("lastLogon"), QStringLiteral("Integer Editor")));
    }

    void barRange()
    {
        using export_::ui::PerEntryExportWindow;
        // The maximum is the entry limit plus 10 plus the second argument: 1000 + 10 + 3 = 1013. A
        // limit that is no number counts as 0, which leaves 10.
        QCOMPARE(PerEntryExportWindow::barMaximumOf(QStringLiteral("1000"), 0), 1010);
        QCOMPARE(PerEntryExportWindow::barMaximumOf(QStringLiteral("1000"), 3), 1013);
        QCOMPARE(PerEntryExportWindow::barMaximumOf(QStringLiteral("many"), 0), 10);
    }
};

// An application without a GUI is enough, since the window class is used through its static
// function and no widget is created.
QTEST_GUILESS_MAIN(tst_PerEntryExportPolicy)
#include "tst_PerEntryExportPolicy.moc"
