// test-labels: unit
// The statement pre-processing of the SQL export's Finish: scope word, controls clause,
// report markers and date keywords, and the refusal of a statement without "select".
#include "sql/SQLException.h"
#include "sql/ui/SQLExportPage.h"

#include <QtTest>

using namespace ombrel;
using sql::ui::SQLExportPage;

// Each case calls the static SQLExportPage::prepareStatement() with one statement text, so no page
// is built and no server is asked. A good statement comes back as four things the cases compare:
// the scope number, the flags, the list of controls and the remaining text. A refused one throws
// sql::SQLException, and where its message matters the text is compared whole.
class tst_SqlExportStatement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample()
    {
        // The scope word stands after the clause here and still counts: subtreescope gives 2. The
        // first quoted OID is taken out of the list, so of the two only the second is left in
        // controls.
        const auto p = SQLExportPage::prepareStatement(QStringLiteral(
            "Select cn,lastLogon from ou=People,o=Org where objectClass=user and whenCreated >= CurrentTimestamp -30 "
            "days add ldapcontrols('1.2.840.113589','1.2.840.113556.1.4.417') subtreescope"));
        QCOMPARE(p.scope, 2);
        QVERIFY(p.flags.showHighest);
        QVERIFY(p.flags.notLoggedIn30Days);
        QVERIFY(!p.flags.showLowest && !p.flags.nestedMembership() && !p.flags.notLoggedIn7Days);
        QCOMPARE(p.controls, QStringList{QStringLiteral("1.2.840.113556.1.4.417")});
        // The comparison is case-sensitive, so it also proves that CurrentTimestamp was turned
        // into lower case.
        QVERIFY(p.statement.contains(QLatin1String("currenttimestamp")));
        QVERIFY(!p.statement.contains(QLatin1String("ldapcontrols"), Qt::CaseInsensitive));
        QVERIFY(!p.statement.contains(QLatin1String("subtreescope")));
    }

    void preprocessing_data()
    {
        // In the scope column 0 stands for basescope, 1 for onelevelscope and -1 for a statement
        // that names no scope. The last two columns show where the OIDs went: into controls, into
        // a flag, or nowhere.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("mustContain");     // in the text handed to the engine
        QTest::addColumn<QString>("mustNotContain");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<bool>("showHighest");

        // One scope word written twice is that scope; two different ones are refused (below).
        QTest::newRow("one scope word twice") << "select cn from o=x where cn=a basescope BASESCOPE" << 0
                                              << "cn=a" << "BASESCOPE" << QStringList() << false;
        QTest::newRow("glued scope word") << "select cn from o=x where cn=xsubtreescope" << -1 << "xsubtreescope"
                                          << "" << QStringList() << false;
        QTest::newRow("no scope word") << "select cn from o=x where cn=a" << -1 << "cn=a" << "" << QStringList()
                                       << false;
        QTest::newRow("clause in capitals") << "select cn from o=x where cn=a ADD LDAPCONTROLS('1.2.940.113558')"
                                            << -1 << "cn=a" << "LDAPCONTROLS" << QStringList() << true;
        // With a blank before the parenthesis the text is not taken as a clause: it stays in the
        // statement, and neither a control nor a flag comes of it.
        QTest::newRow("blank before parenthesis")
            << "select cn from o=x where cn=a add ldapcontrols ('1.2.940.113558')" << -1 << "ldapcontrols (" << ""
            << QStringList() << false;
        QTest::newRow("two clauses stay whole")
            << "select cn from o=x add ldapcontrols('1.2.940.113558') add ldapcontrols('1.2.3')" << -1
            << "ldapcontrols('1.2.3')" << "" << QStringList() << false;
        QTest::newRow("text after the clause dropped")
            << "select cn from o=x where cn=a add ldapcontrols('1.2.3') order by cn" << -1 << "cn=a" << "order by"
            << QStringList{QStringLiteral("1.2.3")} << false;
        // A scope word before the clause is the statement's scope, never a part of its filter.
        QTest::newRow("scope word before the clause")
            << "select cn from o=x where cn=a onelevelscope add ldapcontrols('1.2.3')" << 1 << "cn=a"
            << "onelevelscope" << QStringList{QStringLiteral("1.2.3")} << false;
        // The first marker decides; a second one chooses nothing and never reaches the server.
        QTest::newRow("second marker stripped")
            << "select cn from o=x add ldapcontrols('1.2.940.113558','1.2.940.113568', ' 1.2.4')" << -1 << "o=x"
            << "" << QStringList{QStringLiteral("1.2.4")} << true;
    }

    void preprocessing()
    {
        QFETCH(QString, statement);
        const auto p = SQLExportPage::prepareStatement(statement);
        QTEST(p.scope, "scope");
        QFETCH(QString, mustContain);
        QFETCH(QString, mustNotContain);
        QVERIFY2(p.statement.contains(mustContain), qPrintable(p.statement));
        // Every string contains the empty string, so a row with nothing to forbid has to skip this
        // check; an empty mustContain passes by itself.
        if (!mustNotContain.isEmpty())
            QVERIFY2(!p.statement.contains(mustNotContain), qPrintable(p.statement));
        QTEST(p.controls, "controls");
        QTEST(p.flags.showHighest, "showHighest");
        QVERIFY(!p.flags.nestedMembership());
    }

    // Two of the refused statements start with select and fail for what follows, so the first word
    // is not the only thing tested. QFAIL is reached only when nothing was thrown.
    void refusesWhatIsNoSelect()
    {
        try {
            SQLExportPage::prepareStatement(QStringLiteral("delete from o=x where cn=a"));
            QFAIL("no failure");
        } catch (const sql::SQLException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Statemet must be select statement"));
        }
        // The grammar's refusals hold on the export page too, before anything is searched.
        try {
            SQLExportPage::prepareStatement(QStringLiteral("select cn from o=x where cn=a subtreescope basescope"));
            QFAIL("no failure");
        } catch (const sql::SQLException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("The statement names two different scopes, subtreescope and "
                                                    "basescope; write one scope word. The statement was not run."));
        }
        // The quoted value ends at its second quote, so b is left over. The valid scope word
        // behind it is not listed in the message, which names b alone.
        try {
            SQLExportPage::prepareStatement(QStringLiteral("select cn from o=x where sn='a' b onelevelscope"));
            QFAIL("no failure");
        } catch (const sql::SQLException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Text after the quoted value 'a' is no part of the statement; the "
                                                    "statement was not run. Written after it: b"));
        }
        // A clause without its closing parenthesis fails instead of guessing the OIDs.
        QVERIFY_THROWS_EXCEPTION(sql::SQLException,
                                 SQLExportPage::prepareStatement(QStringLiteral("select cn from o=x add ldapcontrols('1.2")));
    }
};

// A main without a GUI is enough because no widget is created, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_SqlExportStatement)
#include "tst_SqlExportStatement.moc"
