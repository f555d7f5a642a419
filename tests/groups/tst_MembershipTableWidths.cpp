// test-labels: gui
// The column shares of the membership tables: fixed columns keep their pixels, percentage
// columns their share, and the column that asks for the rest gets the spare width wherever it
// stands, so that a DN between two other columns is never cut to a few characters.
#include "groups/ui/MembershipTable.h"

#include <QtTest>

using ombrel::groups::ui::MembershipTable;
using ombrel::groups::ui::MembershipTableModel;

class tst_MembershipTableWidths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shares_data()
    {
        QTest::addColumn<QList<int>>("percent");
        QTest::addColumn<QList<int>>("fixed");
        QTest::addColumn<QList<int>>("expected");  // -1: the rest of the width
        // Name 40 %, DN the rest, a 50-pixel action column (the Member Of window).
        QTest::newRow("rest in the middle") << QList<int>{40, -1, 0} << QList<int>{0, 0, 50} << QList<int>{-40, -1, 50};
        QTest::newRow("rest at the end") << QList<int>{33, 33, -1} << QList<int>{} << QList<int>{-33, -33, -1};
        QTest::newRow("shares only") << QList<int>{40, 40, 20} << QList<int>{} << QList<int>{-40, -40, -20};
    }
    void shares()
    {
        QFETCH(QList<int>, percent);
        QFETCH(QList<int>, fixed);
        QFETCH(QList<int>, expected);
        QList<MembershipTableModel::Column> columns;
        for (int i = 0; i < 3; ++i)
            columns << MembershipTableModel::Column{QStringLiteral("c%1").arg(i), {}, {}, {}, false};
        MembershipTable table(columns);
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setColumnShares(percent, fixed);
        const int width = table.viewport()->width();
        int fixedSum = 0;
        for (int f : fixed)
            fixedSum += qMax(f, 0);
        int used = 0;
        int rest = -1;
        for (int c = 0; c < 3; ++c) {
            const int e = expected.at(c);
            if (e == -1) {
                rest = c;
                continue;
            }
            const int want = e < 0 ? (width - fixedSum) * -e / 100 : e;
            QCOMPARE(table.columnWidth(c), want);
            used += want;
        }
        if (rest >= 0)
            QCOMPARE(table.columnWidth(rest), width - used);
    }
};

QTEST_MAIN(tst_MembershipTableWidths)
#include "tst_MembershipTableWidths.moc"
