// test-labels: gui
// The order and the DN filter of a report table, driven through its header and filter box.
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::ui::ReportTable;
using browser::ui::ReportTableModel;
using export_::reports::ReportsDO;

namespace {

// The cn is pasted into the DN as given, so a caller must already have escaped it: "Smith\, John"
// becomes cn=Smith\, John,ou=Staff,dc=example. It gets no cell of its own; a test sees it only
// through the DN.
ReportsDO reportRow(int number, const QString &cn, const QString &sn)
{
    const QString dn = QStringLiteral("cn=%1,ou=Staff,dc=example").arg(cn);
    return ReportsDO(dn,
                     {OmbrelAttribute(QStringLiteral("dn"), dn, false, ReportTableModel::dnKey),
                      OmbrelAttribute(QStringLiteral("sn"), sn, false, QStringLiteral("sn"))},
                     QStringLiteral("user"), number);
}

// The column's texts from top to bottom, as shown.
QStringList shown(const ReportTable &table, int column)
{
    QStringList out;
    const QAbstractItemModel *model = table.tableView()->model();
    // Goes through the view's model, so the texts come in sorted order and without the filtered
    // rows.
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, column).data().toString();
    return out;
}

} // namespace

class tst_ReportTableOrder : public QObject
{
    Q_OBJECT
    std::unique_ptr<ReportTable> table;
    // Both indexes stay -1 when the key is missing, since indexOf() returns -1, and init() fails
    // on that.
    int snColumn = -1;
    int numberColumn = -1;

private Q_SLOTS:
    // Runs before each test function, so every test starts with an unsorted, unfiltered table.
    void init()
    {
        ReportTable::Input input;
        // Capitals and small letters alternate, so a case-sensitive sort would put Wu, Xu, Young
        // and Zorn ahead of baker. Eleven rows are enough to reach two-digit row numbers.
        const QStringList sns{"smith", "Adams", "baker", "Zorn", "clark", "Young", "ellis", "Xu", "green", "Wu", "hill"};
        // The first row alone has an escaped comma in its DN; its sn is plain "smith". Numbers
        // start at 1.
        for (int i = 0; i < sns.size(); ++i)
            input.rows << reportRow(i + 1, i == 0 ? QStringLiteral("Smith\\, John") : sns.at(i), sns.at(i));
        input.attributes = {QStringLiteral("sn")};
        // There is no parent widget, so the unique_ptr is the sole owner and frees the previous
        // test's table here.
        table = std::make_unique<ReportTable>(nullptr, input);
        const QStringList keys = table->rowsModel()->columnKeys();
        snColumn = keys.indexOf(QStringLiteral("sn"));
        numberColumn = keys.indexOf(ReportTableModel::numberKey);
        QVERIFY(snColumn >= 0 && numberColumn >= 0);
    }

    // Up, down, then the order read; letter case ignored.
    void headerCyclesOrder()
    {
        const QStringList read = shown(*table, snColumn);
        table->cycleSort(snColumn);
        QCOMPARE(shown(*table, snColumn).mid(0, 4), (QStringList{"Adams", "baker", "clark", "ellis"}));
        table->cycleSort(snColumn);
        QCOMPARE(shown(*table, snColumn).mid(0, 3), (QStringList{"Zorn", "Young", "Xu"}));
        table->cycleSort(snColumn);
        QCOMPARE(shown(*table, snColumn), read);
        // -1 stands for no sorted column.
        QCOMPARE(table->sortColumn(), -1);
    }

    // The "#" column by number: 9 before 10.
    void numberColumnSortsByNumber()
    {
        // Two cycles give the descending order. Sorted as text it would begin with 9, 8, 7 instead
        // of 11, 10, 9.
        table->cycleSort(numberColumn);
        table->cycleSort(numberColumn);
        QCOMPARE(shown(*table, numberColumn).mid(0, 3), (QStringList{"11", "10", "9"}));
    }

    void tabNames_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("name");
        QTest::newRow("escaped comma") << "cn=Smith\\, John,ou=Staff,dc=example" << "cn=Smith, John";
        QTest::newRow("plain") << "cn=a,o=x" << "cn=a";
        QTest::newRow("no unescaped comma") << "cn=a\\,b" << "cn=a,b";
        // The server's own form of the same DN.
        QTest::newRow("hex-escaped comma") << "cn=Smith\\2C John,ou=People,dc=example" << "cn=Smith, John";
        // The three hex pairs are the UTF-8 bytes of one character, so they have to be decoded
        // together, not pair by pair.
        QTest::newRow("escaped plus and UTF-8") << "cn=a\\+b \\E2\\82\\AC,o=x" << "cn=a+b \u20AC";
        // The DN reads cn=a\\,o=x: the two backslashes are one escaped backslash, which leaves the
        // comma a real separator. Looking only at the character before the comma would get this
        // wrong.
        QTest::newRow("escaped backslash before the separator") << "cn=a\\\\,o=x" << "cn=a\\";
        QTest::newRow("no comma") << "o=x" << "o=x";
        QTest::newRow("empty") << "" << "";
    }
    void tabNames()
    {
        QFETCH(QString, dn);
        QFETCH(QString, name);
        QCOMPARE(ReportTable::tabNameOfDn(dn), name);
    }

    // Typing keeps the rows whose DN holds the text, case ignored; the hint shows all again.
    void filterBoxNarrowsRows()
    {
        QLineEdit *box = table->filterBox();
        QCOMPARE(box->text(), browser::ui::OmbrelBrowserView::filterHint);
        box->setText(QStringLiteral("smith"));
        QCOMPARE(table->tableView()->model()->rowCount(), 1);
        // The hint is set as ordinary text here, and must not be taken for a DN part: no row's DN
        // holds it.
        box->setText(browser::ui::OmbrelBrowserView::filterHint);
        QCOMPARE(table->tableView()->model()->rowCount(), 11);
        box->setText(QString());
        QCOMPARE(table->tableView()->model()->rowCount(), 11);
    }
};

QTEST_MAIN(tst_ReportTableOrder)
#include "tst_ReportTableOrder.moc"
