// test-labels: unit
// Placeholders of catalogue statements and the values the parameter windows put in, under a
// fixed time zone; the controls clause; report markers never sent.
#include "search/QueryParameters.h"
#include "search/SearchRun.h"

#include <QtTest>

#include <ctime>

using namespace ombrel::search;
using Kind = QueryParameters::Kind;

class tst_QueryParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    void placeholderOrder_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        QTest::newRow("none") << "select cn from ou=People" << int(Kind::None);
        QTest::newRow("time before null")
            << "select cn from x where attributeNull$ is null and whenCreated >= 'GeneralizedTimeStampFrom$'"
            << int(Kind::GeneralizedTime);
        QTest::newRow("ad time") << "select cn from x where a >= ADTimeStampFrom$ and a <= ADTimeStampTo$"
                                 << int(Kind::ADTime);
        QTest::newRow("null before logoff") << "select LogOffAttribute$ from x where attributeNull$ is null"
                                            << int(Kind::AttributeNull);
        QTest::newRow("logoff before not null") << "attributeNotNull$ LogOffAttribute$" << int(Kind::LogOff);
        QTest::newRow("not null") << "select cn from x where attributeNotNull$ is not null"
                                  << int(Kind::AttributeNotNull);
    }
    void placeholderOrder()
    {
        QFETCH(QString, statement);
        QFETCH(int, kind);
        QCOMPARE(int(QueryParameters::firstPlaceholder(statement)), kind);
    }

    void timeValues()
    {
        const QDateTime utc(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC);
        QCOMPARE(QueryParameters::adNanoText(utc), QStringLiteral("133497882000000000"));
        // Written in UTC with "Z", the one form every server compares rightly (Active
        // Directory finds nothing for a numeric offset).
        const QDateTime local(QDate(2024, 1, 15), QTime(10, 30), Qt::LocalTime);
        QCOMPARE(QueryParameters::generalizedTimeText(local, false), QStringLiteral("20240115093000Z"));
        QCOMPARE(QueryParameters::generalizedTimeText(local, true), QStringLiteral("20240115093000.0Z"));
        const QDateTime summer(QDate(2024, 7, 1), QTime(1, 15), Qt::LocalTime);
        QCOMPARE(QueryParameters::generalizedTimeText(summer, true), QStringLiteral("20240630231500.0Z"));
        for (int year : {1990, 2200})
            QCOMPARE(QueryParameters::adNanoText(QDateTime(QDate(year, 6, 1), QTime(0, 0), Qt::UTC)).size(), 18);
        QVERIFY(QueryParameters::adDisplayText("x").endsWith("(null)"));
    }

    // The From value goes before the last "and", the To value after it; a second choice
    // replaces the first.
    void replacingAroundAnd()
    {
        const QString s = "select cn from ou=People where whenCreated >= 'GeneralizedTimeStampFrom$' and whenCreated <= "
                          "'GeneralizedTimeStampTo$'";
        QString t = QueryParameters::replaceAroundLastAnd(s, "GeneralizedTimeStampFrom$", "1", true);
        t = QueryParameters::replaceAroundLastAnd(t, "GeneralizedTimeStampTo$", "2", false);
        QCOMPARE(t, QStringLiteral("select cn from ou=People where whenCreated >= '1' and whenCreated <= '2'"));
        t = QueryParameters::replaceAroundLastAnd(t, "1", "3", true);
        QCOMPARE(t, QStringLiteral("select cn from ou=People where whenCreated >= '3' and whenCreated <= '2'"));
        QCOMPARE(QueryParameters::replaceAroundLastAnd("no conjunction", "x", "y", true), QStringLiteral("no conjunction"));
    }

    void attributeStatements()
    {
        const auto split = QueryParameters::splitAt("select cn from ou=People where attributeNull$ is null",
                                                    "attributeNull$");
        QCOMPARE(QueryParameters::attributeStatement(split, "mail"),
                 QStringLiteral("Select mail, cn from ou=People where mail is null"));
        const auto atEnd = QueryParameters::splitAt("select cn from x where LogOffAttribute$", "LogOffAttribute$");
        QCOMPARE(atEnd.after, QString());
    }

    // One test of the clause, in any letter case, for the export pages and the saved task's
    // run alike: the clause as written, or nothing.
    void controlClauseFound_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("clause");
        // Whether the console is told of a clause that is unclosed or has text after it; a
        // scope word and ";" after the clause belong there.
        QTest::addColumn<bool>("warned");
        QTest::newRow("none") << "select cn from ou=People where cn=a" << "" << false;
        QTest::newRow("lower case") << "select cn from x add ldapcontrols('1.2.3') subtreescope;"
                                    << "add ldapcontrols('1.2.3')" << false;
        QTest::newRow("capitals") << "SELECT CN FROM X ADD LDAPCONTROLS(\"1.2.3\")" << "ADD LDAPCONTROLS(\"1.2.3\")"
                                  << false;
        QTest::newRow("mixed case, unclosed") << "select cn from x Add LdapControls('1.2" << "Add LdapControls('1.2"
                                              << true;
        QTest::newRow("text after the clause") << "select cn from x add ldapcontrols(1.2.3) where cn=y"
                                               << "add ldapcontrols(1.2.3)" << true;
        QTest::newRow("no parenthesis") << "select cn from x add ldapcontrols" << "" << false;
    }
    void controlClauseFound()
    {
        QFETCH(QString, statement);
        QFETCH(QString, clause);
        QFETCH(bool, warned);
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, "add ldapcontrols( value must ends with ) and must be at the end before scope");
        else
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(QueryParameters::controlClause(statement), clause);
        QCOMPARE(QueryParameters::splitControls(statement).oids.isEmpty(), clause.isEmpty());
    }

    // The clause's quoted OIDs go out unquoted; report markers never reach a server.
    void controlsClause()
    {
        const auto c = QueryParameters::splitControls(
            "select cn from ou=People add ldapcontrols('1.2.840.113556.1.4.417', \"1.2.840.113556.1.4.529\")");
        QCOMPARE(c.statement, QStringLiteral("select cn from ou=People "));
        QCOMPARE(c.oids, QStringList({"1.2.840.113556.1.4.417", "1.2.840.113556.1.4.529"}));
        QCOMPARE(SearchRun::sendableControls({"1.2.940.113558", "1.2.840.113556.1.4.417", "1.2.840.113649"}),
                 QStringList{"1.2.840.113556.1.4.417"});
        QCOMPARE(QueryParameters::splitControls("select cn from x").oids, QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_QueryParameters)
#include "tst_QueryParameters.moc"
