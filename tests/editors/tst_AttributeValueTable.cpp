// test-labels: gui
// The attribute value table of the object-class dialog and the new-entry wizard: its columns,
// the proportional widths (with and without the scroll bar), the colour of a required name
// and the order of the Value column.
#include "SettingsHome.h"

#include "editors/add/ui/AttributeValueTable.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using editors::add::ui::AttributeValueModel;
using editors::add::ui::AttributeValueTable;

namespace {

OmbrelAttribute row(const QString &name, const std::optional<QString> &value, bool required)
{
    return OmbrelAttribute(name, value, required, QStringLiteral("Text"), std::nullopt, 0);
}

QStringList columnTexts(const QTableView &table, int column)
{
    QStringList texts;
    for (int r = 0; r < table.model()->rowCount(); ++r)
        texts.append(table.model()->index(r, column).data().toString());
    return texts;
}

} // namespace

class tst_AttributeValueTable : public QObject
{
    Q_OBJECT

    test::SettingsHome home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        home.enter();
    }

    void columns()
    {
        QTableView table;
        AttributeValueModel *model = AttributeValueTable::createMainTable(&table, nullptr);
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers.append(table.model()->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(headers, (QStringList{"Attribute Name", "Value", "Type/Editor", "Size", "Required"}));
        QVERIFY(table.horizontalHeader()->sectionsMovable());
        AttributeValueTable::setRows(&table, {row("cn", QStringLiteral("x"), true), row("mail", std::nullopt, false)});
        QCOMPARE(columnTexts(table, 4), (QStringList{"Y", "N"}));
        QCOMPARE(columnTexts(table, 3), (QStringList{"0", "0"}));
        QVERIFY(table.model()->flags(table.model()->index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(table.model()->flags(table.model()->index(0, 0)) & Qt::ItemIsEditable));
        // New columns stay closed until the width rule opens them.
        QCOMPARE(table.columnWidth(3), 0);
    }

    void widths_data()
    {
        QTest::addColumn<bool>("threeColumns");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("three") << true << QList<int>{200, 235, 66};
        QTest::newRow("two") << false << QList<int>{250, 250};
    }
    // W = 501 shared out by the composite's resize; the other columns keep their width.
    void widths()
    {
        QFETCH(bool, threeColumns);
        QFETCH(QList<int>, expected);
        QCOMPARE(AttributeValueTable::columnWidths(501, threeColumns), expected);

        QWidget composite;
        auto *table = new QTableView(&composite);
        AttributeValueTable::createMainTable(table, nullptr);
        AttributeValueTable::setTableColumnWidth(&composite, table, threeColumns);
        composite.resize(501 + 2 * table->frameWidth(), 400);
        composite.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composite));
        QList<int> widths;
        for (int c = 0; c < expected.size(); ++c)
            widths.append(table->columnWidth(c));
        QCOMPARE(widths, expected);
        QCOMPARE(table->columnWidth(4), 0);
        QCOMPARE(table->geometry(), composite.contentsRect());
    }

    // Rows that overflow the area take the scroll bar's width off W before it is divided.
    void scrollBarTakenOff()
    {
        QWidget composite;
        auto *table = new QTableView(&composite);
        AttributeValueTable::createMainTable(table, nullptr);
        QList<OmbrelAttribute> rows;
        for (int i = 0; i < 60; ++i)
            rows.append(row(QStringLiteral("a%1").arg(i), QStringLiteral("v"), false));
        AttributeValueTable::setRows(table, rows);
        composite.resize(501 + 2 * table->frameWidth(), 120);
        AttributeValueTable::controlResized2(&composite, table, true);
        const int w = 501 - table->verticalScrollBar()->sizeHint().width();
        QCOMPARE(table->columnWidth(0), w * 40 / 100);
        QCOMPARE(table->columnWidth(1), w * 47 / 100);
    }

    // A required row without a value shows its name in red; once a value is typed it takes
    // the colour of required names.
    void requiredColour()
    {
        QTableView table;
        AttributeValueModel *model = AttributeValueTable::createMainTable(&table, nullptr);
        AttributeValueTable::setRows(&table, {row("sn", std::nullopt, true)});
        QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(model->setData(model->index(0, 1), QStringLiteral("Smith")));
        QCOMPARE(model->row(0).value, std::optional<QString>(QStringLiteral("Smith")));
        QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(),
                 singletons::ReadWriteFileSingleton::getAttributeColorArray().at(1));
    }

    // Sorting by Value puts rows without a value first and ignores case; a second click turns
    // the order round.
    void sortByValue()
    {
        QTableView table;
        AttributeValueTable::createMainTable(&table, nullptr);
        AttributeValueTable::setRows(&table, {row("a", QStringLiteral("b"), false), row("b", std::nullopt, false),
                                              row("c", QStringLiteral("A"), false), row("d", std::nullopt, false)});
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        Q_EMIT table.horizontalHeader()->sectionClicked(1);
        const QStringList ascending = columnTexts(table, 0);
        QCOMPARE(ascending.mid(2), (QStringList{"c", "a"}));
        QCOMPARE(QSet<QString>(ascending.begin(), ascending.begin() + 2), (QSet<QString>{"b", "d"}));
        Q_EMIT table.horizontalHeader()->sectionClicked(1);
        QCOMPARE(columnTexts(table, 0).mid(0, 2), (QStringList{"a", "c"}));
    }
};

QTEST_MAIN(tst_AttributeValueTable)
#include "tst_AttributeValueTable.moc"
