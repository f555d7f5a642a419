// test-labels: gui
// The column shares of the membership tables: fixed columns keep their pixels, percentage
// columns their share, and the column that asks for the rest gets the spare width wherever it
// stands, so that a DN between two other columns is never cut to a few characters; rows that
// need a vertical scroll bar are painted once, at the width the columns keep.
#include "groups/ui/MembershipTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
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

    // The DN column of the nested-membership windows shows a DN whole, however long: a DN
    // wider than the column's share widens it and the view scrolls sideways; a short one keeps
    // the share, and the rest column after it still fills the view.
    void wholeColumnShowsTheLongestText_data()
    {
        QTest::addColumn<int>("ouCount");
        QTest::newRow("DN wider than the view") << 60;
        QTest::newRow("DN within its share") << 0;
        // Wider than the view only with the rest column's title: without a scroll bar that
        // title was squeezed to a few pixels.
        QTest::newRow("DN filling the view") << 5;
    }
    void wholeColumnShowsTheLongestText()
    {
        QFETCH(int, ouCount);
        using Row = ombrel::groups::util::MemberOfDONested;
        QList<MembershipTableModel::Column> columns{
            {QStringLiteral("Group Name"), [](const Row &r) { return r.groupName; }, {}, {}, false},
            {QStringLiteral("DN"), [](const Row &r) { return r.dn; }, {}, {}, false},
            {QStringLiteral("Inherited From"), [](const Row &) { return QStringLiteral("Direct"); }, {}, {}, false}};
        MembershipTable table(columns);
        table.setColumnShares({33, 33, -1});
        table.setWholeColumn(1);
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QString dn = QStringLiteral("cn=g");
        for (int i = 0; i < ouCount; ++i)
            dn += QStringLiteral(",ou=Unit %1").arg(i);
        dn += QStringLiteral(",dc=example,dc=com");
        table.setRows({std::make_shared<Row>(QStringLiteral("g"), dn), std::make_shared<Row>(QStringLiteral("h"), QStringLiteral("cn=h"))});
        QApplication::processEvents();
        const int share = table.viewport()->width() * 33 / 100;
        const int needed = table.fontMetrics().horizontalAdvance(dn);
        const QRect cell = table.visualRect(table.model()->index(0, 1));
        if (needed < share) {
            QCOMPARE(table.columnWidth(1), share);
            QCOMPARE(table.horizontalHeader()->length(), table.viewport()->width());
        } else {
            QVERIFY2(cell.width() > needed, qPrintable(QStringLiteral("%1 <= %2").arg(cell.width()).arg(needed)));
            QTRY_VERIFY(table.horizontalScrollBar()->isVisible());
        }
        // The rest column beside it keeps at least its title's width: the view scrolls to it.
        const int title = table.horizontalHeader()->sectionSizeHint(2);
        QVERIFY2(table.columnWidth(2) >= title,
                 qPrintable(QStringLiteral("%1 < %2").arg(table.columnWidth(2)).arg(title)));
    }

    // Rows that need a vertical scroll bar (the members of a large group) are painted only at
    // the width the columns keep once they are in: not first beside no scroll bar, then with a
    // horizontal one the shared-out columns no longer need.
    void rowsPaintedAtTheirWidth()
    {
        using Row = ombrel::groups::util::MemberOfDONested;
        QList<MembershipTableModel::Column> columns{
            {QStringLiteral("Entry Name"), [](const Row &r) { return r.groupName; }, {}, {}, false},
            {QStringLiteral("DN"), [](const Row &r) { return r.dn; }, {}, {}, false},
            {QString(), [](const Row &) { return QStringLiteral("Delete"); }, {}, {}, true}};
        MembershipTable table(columns);
        table.setColumnShares({40, 40, 20});
        table.resize(600, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTest::qWait(50);

        struct PaintLog : QObject
        {
            MembershipTable *table = nullptr;
            QStringList paints;  // "<viewport width>, horizontal bar <shown>" for each paint with rows
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && table->model()->rowCount() > 0)
                    paints << QStringLiteral("%1, horizontal bar %2")
                                  .arg(table->viewport()->width())
                                  .arg(table->horizontalScrollBar()->isVisible() ? "shown" : "hidden");
                return false;
            }
        } log;
        log.table = &table;
        table.viewport()->installEventFilter(&log);

        QList<ombrel::groups::ui::RowPtr> rows;
        for (int i = 0; i < 200; ++i)
            rows.append(std::make_shared<Row>(QStringLiteral("uid=u%1").arg(i), QStringLiteral("uid=u%1,ou=People,dc=example,dc=com").arg(i)));
        table.setRows(rows);
        QTest::qWait(200);

        QVERIFY(table.verticalScrollBar()->isVisible());
        QVERIFY(!table.horizontalScrollBar()->isVisible());
        QVERIFY(table.horizontalHeader()->length() <= table.viewport()->width());
        log.paints.removeDuplicates();
        QCOMPARE(log.paints, QStringList{QStringLiteral("%1, horizontal bar hidden").arg(table.viewport()->width())});
    }
};

QTEST_MAIN(tst_MembershipTableWidths)
#include "tst_MembershipTableWidths.moc"
