// test-labels: unit
// The moves of the back and forward navigation over the two history lists.
#include "shell/HistoryNavigator.h"

#include <QtTest>

using ombrel::shell::HistoryNavigator;
using Item = ombrel::util::history::ItemHistory;
using List = HistoryNavigator::List;

namespace {

List items(const QStringList &labels)
{
    List out;
    for (const QString &l : labels)
        out << Item(l);
    return out;
}

QStringList labels(const List &list)
{
    QStringList out;
    for (const Item &i : list)
        out << i.text;
    return out;
}

} // namespace

class tst_HistoryNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Choosing an entry of the Backward menu: the entries before it go to the front of the
    // forward list (the one just before it first), it and those before it leave the back list.
    void chooseBackward_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("backward");
        QTest::addColumn<QStringList>("forward");
        QTest::addColumn<QString>("current");
        QTest::newRow("first stays") << 0 << QStringList{"a", "b", "c", "d"} << QStringList{"f"} << "a";
        QTest::newRow("third") << 2 << QStringList{"d"} << QStringList{"b", "a", "f"} << "c";
    }

    void chooseBackward()
    {
        QFETCH(int, index);
        QFETCH(QStringList, backward);
        QFETCH(QStringList, forward);
        QFETCH(QString, current);
        List back = items({"a", "b", "c", "d"});
        List fwd = items({"f"});
        std::optional<Item> now = Item("x");
        QStringList shown;
        HistoryNavigator::chooseBackward(back, fwd, now, index, [&shown](const Item &i) {
            shown << i.text;
            return true;
        });
        QCOMPARE(labels(back), backward);
        QCOMPARE(labels(fwd), forward);
        QCOMPARE(now->text, current);
        QCOMPARE(shown, QStringList{current});
    }

    void chooseForwardKeepsTheCurrentPlace()
    {
        List back = items({"a"});
        List fwd = items({"p", "q", "r"});
        std::optional<Item> now = Item("x");
        HistoryNavigator::chooseForward(back, fwd, 1, [](const Item &) { return true; });
        QCOMPARE(labels(fwd), QStringList{"r"});
        QCOMPARE(labels(back), (QStringList{"p", "a"}));
        QCOMPARE(now->text, "x");
    }

    // A step back skips places that are gone and leaves each place passed in the forward list.
    void stepSkipsVanishedPlaces()
    {
        List back = items({"gone", "b", "c"});
        List fwd;
        std::optional<Item> now = Item("x");
        const bool shown = HistoryNavigator::step(back, fwd, now, [](const Item &i) { return i.text != "gone"; });
        QVERIFY(shown);
        QCOMPARE(now->text, "b");
        QCOMPARE(labels(back), QStringList{"c"});
        QCOMPARE(labels(fwd), (QStringList{"gone", "x"}));

        List empty;
        QVERIFY(!HistoryNavigator::step(empty, fwd, now, [](const Item &) { return true; }));
        QCOMPARE(now->text, "b");
    }

    // Equal labels are one place; the back list keeps at most 41 records.
    void recordKeepsOnePerLabelAndAtMost41()
    {
        List back;
        std::optional<Item> now;
        HistoryNavigator::record(back, now, Item("a"));
        QVERIFY(back.isEmpty());
        HistoryNavigator::record(back, now, Item("b"));
        HistoryNavigator::record(back, now, Item("c"));
        HistoryNavigator::record(back, now, Item("a"));
        QCOMPARE(labels(back), (QStringList{"c", "b", "a"}));
        HistoryNavigator::record(back, now, Item("b"));
        QCOMPARE(labels(back), (QStringList{"a", "c", "b"}));

        for (int i = 0; i < 60; ++i)
            HistoryNavigator::record(back, now, Item(QString::number(i)));
        QCOMPARE(back.size(), 41);
        QCOMPARE(back.first().text, "58");
        QCOMPARE(now->text, "59");
    }
};

QTEST_MAIN(tst_HistoryNavigator)
#include "tst_HistoryNavigator.moc"
