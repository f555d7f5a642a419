// test-labels: unit
// Catalogue entries turned into statement texts for a connection: search base, attribute
// list, and an edited where-clause put behind the entry's select part.
#include "SettingsHome.h"

#include "shell/PredefinedQueryText.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QtTest>

using ombrel::shell::PredefinedQueryText;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::util::dos::SQLQueryDO;

namespace {

// The defaults describe an ordinary entry of the "Users" tab. Only the last argument changes in
// the "Deleted Users" rows, so it is that field, not the first one, that makes a saved search base
// be ignored.
SQLQueryDO entry(const QString &second, const QString &last, const QString &tab = "Users")
{
    // The blanks belong to the parts: "Select " ends with one and " from" starts with one, so the
    // attribute list goes between them unpadded. The blanks on both sides of the search base are
    // not in the entry and have to come from the code under test.
    return SQLQueryDO("Users", "", "All Users", "Select ", second, " from", last, tab);
}

} // namespace

class tst_PredefinedQueryText : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome home;

private Q_SLOTS:
    // QtTest calls this before every test function and every data row. Without the reset, the
    // "nothing saved" row would find the bases that the two "deleted" rows before it had stored
    // for the same connection "c".
    void init()
    {
        home.enter();
        ReadWriteFileSingleton::resetForTesting();
    }

    void example()
    {
        // Nothing is saved for "demo", so the base falls back to the connection's own DN: "Select
        // " + "cn,mail" + " from", then o=demo, then the where part. A literal list such as
        // "cn,mail" is taken as it stands, even for a report.
        const auto text = PredefinedQueryText::createSQLToSearch(
            entry("cn,mail", "where objectclass=person subtreescope"), true, {"demo", "o=demo"});
        QCOMPARE(text, "Select cn,mail from o=demo where objectclass=person subtreescope");
    }

    // The search base: deleted-object entries and connections without saved bases use the
    // base DN, "RootDSE" only without one; saved bases differ for reports and searches.
    void searchBase_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("baseDn");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("forReports");
        QTest::addColumn<QString>("base");
        // Both "deleted" rows run with saved bases present, which shows that such entries skip
        // them rather than merely lacking them.
        QTest::newRow("deleted, no base DN") << "Deleted Users" << "" << true << true << "RootDSE";
        QTest::newRow("deleted, base DN") << "Deleted Users" << "dc=x" << true << true << "dc=x";
        QTest::newRow("nothing saved") << "Users" << "dc=x" << false << true << "dc=x";
        QTest::newRow("nothing saved, no base DN") << "Users" << "" << false << false << "RootDSE";
        QTest::newRow("saved report base") << "Users" << "dc=x" << true << true << "ou=r,dc=x";
        QTest::newRow("saved search base") << "Users" << "dc=x" << true << false << "ou=p,dc=x";
    }

    void searchBase()
    {
        QFETCH(QString, tab);
        QFETCH(QString, baseDn);
        QFETCH(bool, saved);
        QFETCH(bool, forReports);
        QFETCH(QString, base);
        if (saved) {
            // The two bases differ (ou=r and ou=p), so a mix-up of the report and the search
            // setting would show in the result.
            ReadWriteFileSingleton::setSearchBaseForReports("c", "ou=r,dc=x");
            ReadWriteFileSingleton::setSearchBaseForPredefinedSearch("c", "ou=p,dc=x");
        }
        QCOMPARE(PredefinedQueryText::searchBase(entry("cn", "", tab), forReports, {"c", baseDn}), base);
    }

    void attributeList()
    {
        // The entries below carry "QuerySecondPart" as their second part. That text never reaches
        // the statement: a list from the settings replaces it.
        const PredefinedQueryText::Connection c{"c", "dc=x"};
        // A predefined search takes the connection's attribute list.
        QCOMPARE(PredefinedQueryText::attributeList(entry("QuerySecondPart", ""), false, c),
                 ReadWriteFileSingleton::getAllUserAttr("c").join(','));
        // A report with an empty column choice: nothing between the first and third parts.
        ReadWriteFileSingleton::setSearchBaseForReports("c", "dc=x");
        ReadWriteFileSingleton::setReportAttributeList("c", "Users", "");
        // The two blanks after "Select" are expected: "Select " + "" + " from". An empty choice is
        // kept as empty and does not fall back to another list.
        QCOMPARE(PredefinedQueryText::createSQLToSearch(entry("QuerySecondPart", "where cn=*"), true, c),
                 "Select  from dc=x where cn=*");
        ReadWriteFileSingleton::setReportAttributeList("c", "Users", "cn,sn");
        QCOMPARE(PredefinedQueryText::attributeList(entry("QuerySecondPart", ""), true, c), "cn,sn");
    }

    void editedWhereClause_data()
    {
        QTest::addColumn<QString>("savedBase");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("result");
        // The user's text counts only from its "where" on: outer blanks and "select cn from dc=x"
        // are dropped, and "where sn=b" goes behind the select part built from the entry, with "
        // subTreeScope" added.
        QTest::newRow("replaced")
            << "dc=x" << "  select cn from dc=x where sn=b  " << "Select cn from dc=x where sn=b subTreeScope";
        QTest::newRow("scope appended even after one")
            << "dc=x" << "x where sn=b subtreescope" << "Select cn from dc=x where sn=b subtreescope subTreeScope";
        // The search for the keyword is case-sensitive. When none is found, the user's text comes
        // back untouched, leading blank included.
        QTest::newRow("capital Where is no keyword") << "dc=x" << " a Where sn=b" << " a Where sn=b";
        QTest::newRow("no where in the user's text") << "dc=x" << "select *" << "select *";
        // A DN holding the letters is no keyword: the statement is cut at its own where.
        QTest::newRow("where inside a DN")
            << "ou=Nowhere,dc=x" << "select cn from ou=Nowhere,dc=x where sn=b"
            << "Select cn from ou=Nowhere,dc=x where sn=b subTreeScope";
        // The built statement is "Select cn from ou=where,dc=x where objectClass=user
        // subtreescope". Cutting it at the first "where" would leave "Select cn from ou=", so the
        // cut has to be at the keyword behind the base.
        QTest::newRow("where as a DN value")
            << "ou=where,dc=x" << "q where sn=b" << "Select cn from ou=where,dc=x where sn=b subTreeScope";
    }

    void editedWhereClause()
    {
        QFETCH(QString, savedBase);
        QFETCH(QString, user);
        QFETCH(QString, result);
        // The base in the result comes from this report setting, not from the connection's "dc=x";
        // the two DN rows depend on that.
        ReadWriteFileSingleton::setSearchBaseForReports("c", savedBase);
        QCOMPARE(PredefinedQueryText::returnStringForQuery(entry("cn", "where objectClass=user subtreescope"), user,
                                                           {"c", "dc=x"}),
                 result);
    }

    void statementWithoutWhereReturnsTheUsersText()
    {
        ReadWriteFileSingleton::setSearchBaseForReports("c", "dc=x");
        // Here the entry's own statement has no "where" to cut at, so the user's text is returned
        // as typed, blanks included, although it does hold one.
        QCOMPARE(PredefinedQueryText::returnStringForQuery(entry("cn", "subtreescope"), " x where a=1 ", {"c", ""}),
                 " x where a=1 ");
    }
};

QTEST_MAIN(tst_PredefinedQueryText)
#include "tst_PredefinedQueryText.moc"
