// test-labels: unit
// Whether a view's search (its base and scope) still reaches an entry after a rename or move:
// decided by the DN's structure, never by its text, so an escaped comma or another letter case
// does not fool it; a search of the whole server reaches every entry.
#include "search/SearchRun.h"

#include <QtTest>

using namespace ombrel::search;

class tst_SearchReach : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reaches_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<bool>("reached");
        const QString m = QStringLiteral("ou=M,dc=example,dc=com");
        QTest::newRow("base: the base itself, other case and blanks")
            << m << 0 << QStringLiteral("OU=m, dc=Example,dc=com") << true;
        QTest::newRow("base: an entry below") << m << 0 << QStringLiteral("uid=a,") + m << false;
        QTest::newRow("one level: a child") << m << 1 << QStringLiteral("uid=a,") + m << true;
        QTest::newRow("one level: the base") << m << 1 << m << false;
        QTest::newRow("one level: a grandchild") << m << 1 << QStringLiteral("uid=a,ou=x,") + m << false;
        QTest::newRow("one level: moved to a sibling") << m << 1 << QStringLiteral("uid=a,ou=N,dc=example,dc=com")
                                                       << false;
        QTest::newRow("one level: an escaped comma is no parent")
            << m << 1 << QStringLiteral("cn=a\\,ou=M,dc=example,dc=com") << false;
        QTest::newRow("subtree: deep below") << m << 2 << QStringLiteral("uid=a,ou=x,ou=y,") + m << true;
        QTest::newRow("subtree: the base") << m << 2 << m << true;
        QTest::newRow("subtree: text that only ends alike")
            << m << 2 << QStringLiteral("uid=a,ou=AM,dc=example,dc=com") << false;
        QTest::newRow("subtree: an escaped comma is no parent")
            << m << 2 << QStringLiteral("cn=a\\,ou=M,dc=example,dc=com") << false;
        QTest::newRow("whole server, subtree") << QString() << 2 << QStringLiteral("uid=a,o=other") << true;
        QTest::newRow("RootDSE, one level") << QStringLiteral("RootDSE") << 1 << QStringLiteral("uid=a,") + m << true;
        QTest::newRow("root DSE alone") << QString() << 0 << m << false;
        QTest::newRow("no DN") << m << 2 << QString() << false;
    }
    void reaches()
    {
        QFETCH(QString, base);
        QFETCH(int, scope);
        QFETCH(QString, dn);
        QFETCH(bool, reached);
        QCOMPARE(SearchRun::reaches(base, scope, dn), reached);
    }
};

QTEST_GUILESS_MAIN(tst_SearchReach)
#include "tst_SearchReach.moc"
