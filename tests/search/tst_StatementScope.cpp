// test-labels: unit
// The scope word of a statement run as a search: only the statement's last word counts, in
// any letter case, after a blank or a closing quote, followed only by blanks and semicolons;
// the same word inside a value is text of the filter.
#include "search/StatementSearch.h"

#include <QtTest>

using namespace ombrel::search;

class tst_StatementScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lastWordOnly_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("filter");
        QTest::newRow("no word: the caller's scope")
            << "select cn from ou=People where objectClass=person" << 2 << "(objectClass=person)";
        QTest::newRow("one level") << "select cn from ou=People where objectClass=person onelevelscope" << 1
                                   << "(objectClass=person)";
        QTest::newRow("letter case and a semicolon")
            << "select cn from ou=People where objectClass=person BaseScope ;" << 0 << "(objectClass=person)";
        QTest::newRow("after a closing quote") << "select cn from ou=People where sn='512'subtreescope" << 2
                                               << "(sn=512)";
        QTest::newRow("a value, not a scope word")
            << "select cn from ou=People where uid=onelevelscope" << 2 << "(uid=onelevelscope)";
    }
    void lastWordOnly()
    {
        QFETCH(QString, statement);
        QFETCH(int, scope);
        QFETCH(QString, filter);
        const StatementSearch::Prepared prepared = StatementSearch::prepare(nullptr, statement, 2, 0);
        QVERIFY2(prepared.error.isEmpty(), qPrintable(prepared.error));
        QCOMPARE(prepared.request.scope, scope);
        QCOMPARE(prepared.request.filter, filter);
        QCOMPARE(prepared.request.base, QStringLiteral("ou=People"));
    }
};

QTEST_GUILESS_MAIN(tst_StatementScope)
#include "tst_StatementScope.moc"
