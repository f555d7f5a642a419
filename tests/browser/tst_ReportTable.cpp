// test-labels: gui
// The report table on the offscreen platform, without a server: cell texts (time values,
// missing cells, numbers), column keys and colours, the DN filter and its hint, the size-limit
// line, row height, and the row menu's copy and export items on the real table.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportDnFilter.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "browser/ui/SpreadsheetRowMenu.h"
#include "connection/ConnectionDO.h"
#include "export/reports/ReportsDO.h"
#include "export/wizards/ui/ExportWizard.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/tableeditor/EditorDescription.h"
#include "util/ui/ColumnFit.h"
#include "util/ui/UserText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::OmbrelBrowser;
using browser::ui::OmbrelBrowserView;
using browser::ui::ReportTable;
using browser::ui::ReportTableModel;
using export_::reports::ReportsDO;
using singletons::ReadWriteFileSingleton;

namespace {

OmbrelAttribute cell(const QString &name, const std::optional<QString> &value, const QString &key,
                     const std::optional<QByteArray> &bytes = std::nullopt)
{
    OmbrelAttribute c(name, value, false, key);
    c.setBinaryValue(bytes);
    return c;
}

ReportsDO reportRow(const QString &dn, QList<OmbrelAttribute> cells, const QString &type, int number)
{
    cells.prepend(cell(QStringLiteral("dn"), dn, ReportTableModel::dnKey));
    return ReportsDO(dn, cells, type, number);
}

const QString annDn = QStringLiteral("CN=Ann Lee,OU=Sales,O=Staff");
const QString bobDn = QStringLiteral("CN=Bob Roe,OU=Works,O=Staff");

} // namespace

class tst_ReportTable : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<OmbrelBrowser> browser;
    std::unique_ptr<OmbrelBrowserView> view;

    QList<ReportsDO> rows() const
    {
        return {reportRow(annDn,
                          {cell("cn", "Ann Lee", "cn"), cell("mail", std::nullopt, "mail"),
                           cell("member", "cn=a", "member"), cell("member", "cn=b", "member_$%$_1"),
                           cell("createTimeStamp", "20240102030405Z", "createTimeStamp", QByteArray("2 Jan 2024"))},
                          QStringLiteral("user"), 1),
                reportRow(bobDn, {cell("cn", "Bob Roe", "cn")}, QStringLiteral("group"), 2)};
    }

    std::unique_ptr<ReportTable> makeTable(bool sizeLimited = false)
    {
        ReportTable::Input input;
        input.rows = rows();
        input.columnCount = 7;
        input.attributes = {QStringLiteral("CN"), QStringLiteral("objectClass"), QStringLiteral("*")};
        input.sizeLimitExceeded = sizeLimited;
        input.connection = browser->getConnectionDO();
        auto table = std::make_unique<ReportTable>(view.get(), input);
        table->resize(900, 400);
        table->show();
        return table;
    }

    static QString textAt(const ReportTable &table, int row, const QString &key)
    {
        const int column = table.rowsModel()->columnKeys().indexOf(key);
        return table.tableView()->model()->index(row, column).data().toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        ReadWriteFileSingleton::resetForTesting();
        interaction = test::ScriptedInteraction::install();
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("reports"));
        browser = std::make_shared<OmbrelBrowser>(definition, nullptr, false, false);
        view = std::make_unique<OmbrelBrowserView>(browser);
    }
    void cleanupTestCase()
    {
        view.reset();
        browser.reset();
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
        ReadWriteFileSingleton::resetForTesting();
    }

    // Fixed keys first, an asked name in another case takes the rows' spelling (one column),
    // "*" is no column, the asked objectClass stays (empty) and every carried key follows.
    void columnKeys()
    {
        const auto table = makeTable();
        QCOMPARE(table->rowsModel()->columnKeys(),
                 (QStringList{"AAAB#", "AAAAentry", "AAACdn", "cn", "objectClass", "createTimeStamp", "mail",
                              "member", "member_$%$_1"}));
        const QAbstractItemModel *model = table->tableView()->model();
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"", "", "dn", "cn", "objectClass", "createTimeStamp", "mail", "member",
                                       "member"}));
    }

    void cellTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << 1 << "AAAB#" << "2";
        QTest::newRow("icon column has no text") << 0 << "AAAAentry" << "";
        QTest::newRow("dn") << 0 << "AAACdn" << annDn;
        QTest::newRow("missing cell") << 1 << "mail" << "";
        QTest::newRow("cell without value") << 0 << "mail" << "";
        QTest::newRow("second value") << 0 << "member_$%$_1" << "cn=b";
        QTest::newRow("timestamp shows its date") << 0 << "createTimeStamp" << "2 Jan 2024";
    }
    void cellTexts()
    {
        QFETCH(int, row);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const auto table = makeTable();
        QCOMPARE(textAt(*table, row, key), text);
    }

    // The date text is shown for an attribute bound to a time editor and for the two
    // timestamps in any case; another attribute with bytes, or an empty date text, shows the
    // raw value.
    void timeValues_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("time editor") << "shiftStart" << QByteArray("3 Mar 2024") << "3 Mar 2024";
        QTest::newRow("MODIFYTIMESTAMP") << "MODIFYTIMESTAMP" << QByteArray("4 Apr 2024") << "4 Apr 2024";
        QTest::newRow("no time editor") << "objectGUID" << QByteArray("\x01\x02", 2) << "raw";
        QTest::newRow("empty date text") << "createTimeStamp" << QByteArray() << "raw";
    }
    void timeValues()
    {
        QFETCH(QString, attribute);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ReadWriteFileSingleton::putAttributeEditor(
            QStringLiteral("shiftstart"),
            util::tableeditor::EditorDescription(QStringLiteral("Generalized Time"), QStringLiteral("shiftStart"),
                                                 QStringLiteral("Generalized Time Editor"), true));
        ReportTableModel model(ReportTableModel::editorsOf(browser), browser->connectionName());
        const ReportsDO row = reportRow(annDn, {cell(attribute, "raw", attribute, bytes)}, "user", 1);
        QCOMPARE(model.cellText(row, attribute), text);
        ReadWriteFileSingleton::removeAttributeEditor(QStringLiteral("shiftstart"));
    }

    // Object class in any case, a listed operational name in any case (further value columns
    // too), everything else optional.
    void colours()
    {
        const QList<QColor> colours = ReadWriteFileSingleton::getAttributeColorArray();
        QVERIFY(colours.size() >= 4);
        const auto table = makeTable();
        const QStringList keys = table->rowsModel()->columnKeys();
        QCOMPARE(table->rowsModel()->columnColour(keys.indexOf("objectClass")), colours.at(0));
        QVERIFY(ReadWriteFileSingleton::getAllOperationalAttr(browser->connectionName())
                    .contains(QStringLiteral("createTimestamp"), Qt::CaseInsensitive));
        QCOMPARE(table->rowsModel()->columnColour(keys.indexOf("createTimeStamp")), colours.at(3));
        QCOMPARE(table->rowsModel()->columnColour(keys.indexOf("cn")), colours.at(2));
        QCOMPARE(table->rowsModel()->columnColour(keys.indexOf("member_$%$_1")),
                 table->rowsModel()->columnColour(keys.indexOf("member")));
        QCOMPARE(table->tableView()->model()->index(0, keys.indexOf("objectClass")).data(Qt::ForegroundRole).value<QColor>(),
                 colours.at(0));
    }

    // The hint clears on a press; a typed DN part keeps matching lines, ignoring case.
    void dnFilter()
    {
        const auto table = makeTable();
        QLineEdit *box = table->filterBox();
        QCOMPARE(box->text(), OmbrelBrowserView::filterHint);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QTest::keyClicks(box, QStringLiteral("ou=sales"));
        QCOMPARE(table->tableView()->model()->rowCount(), 1);
        QCOMPARE(table->rowAtViewRow(0)->getDn(), annDn);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("ou=sales"));
        box->clear();
        QCOMPARE(table->tableView()->model()->rowCount(), 2);
    }

    void countsAndSizeLimit()
    {
        const auto plain = makeTable(false);
        QCOMPARE(plain->countsLabel()->text(), QStringLiteral("  Rows Returned:2   Columns Returned:7"));
        QVERIFY(!plain->sizeLimitLabel()->isVisible());
        const auto limited = makeTable(true);
        QVERIFY(limited->sizeLimitLabel()->isVisible());
        QCOMPARE(limited->sizeLimitLabel()->text(), QStringLiteral("Displaying first 2 Items - Size Limit Exceeded"));
        QCOMPARE(limited->sizeLimitLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    void rowHeight()
    {
        const auto table = makeTable();
        QCOMPARE(table->tableView()->rowHeight(0), QFontMetrics(table->tableView()->font()).height() * 8 / 6);
    }

    // A value holding a blank (a DN wider than its cell) runs on in its one-line row to the
    // cell's edge: wrapped at its blank, the row showed only "cn=Newbie …".
    void valueWithABlankShownInOneLine()
    {
        const QString dn = QStringLiteral("cn=Newbie User,ou=People,ou=Staff,ou=Departments,ou=Somewhere,dc=example,dc=com");
        ReportTable::Input input;
        input.rows = {reportRow(dn, {cell("cn", "Newbie", "cn")}, QStringLiteral("user"), 1)};
        input.columnCount = 3;
        input.attributes = {QStringLiteral("cn")};
        input.connection = browser->getConnectionDO();
        ReportTable table(view.get(), input);
        table.resize(900, 400);
        table.show();
        QTableView *tableView = table.tableView();
        const int column = table.rowsModel()->columnKeys().indexOf(ReportTableModel::dnKey);
        QVERIFY(column >= 0);
        tableView->setColumnWidth(column, 250);
        tableView->clearSelection();
        tableView->setCurrentIndex({});
        QApplication::processEvents();
        const QRect rect = tableView->visualRect(tableView->model()->index(0, column));
        const QFontMetrics metrics = tableView->fontMetrics();
        QVERIFY(metrics.horizontalAdvance(dn) > rect.width());
        const QImage image = tableView->viewport()->grab(rect).toImage();
        const int cut = metrics.horizontalAdvance(QStringLiteral("cn=Newbie \u2026")) + 16;
        QVERIFY(cut < image.width() - 8);
        bool ink = false;
        for (int x = cut; x < image.width() - 8 && !ink; ++x) {
            for (int y = 2; y < image.height() - 3 && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 110;
        }
        QVERIFY2(ink, "the value stops at its blank");
    }

    // The DN column shows DNs whole where the table is wide enough and takes the spare width;
    // the other columns fit their values. A width the user chose is kept for the session, by a
    // later table too.
    void dnColumnShowsWholeDns()
    {
        util::ui::ColumnFit::resetSessionWidths();
        {
            const auto table = makeTable();
            QTableView *view = table->tableView();
            QHeaderView *header = view->horizontalHeader();
            const QStringList keys = table->rowsModel()->columnKeys();
            const int dn = int(keys.indexOf(ReportTableModel::dnKey));
            QVERIFY(dn >= 0);
            const int dnText = view->fontMetrics().horizontalAdvance(annDn);
            QTRY_VERIFY_WITH_TIMEOUT(header->sectionSize(dn) >= dnText, 5000);
            const auto total = [header] {
                int sum = 0;
                for (int c = 0; c < header->count(); ++c)
                    sum += header->sectionSize(c);
                return sum;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(total() >= view->viewport()->width(),
                                      qPrintable(QStringLiteral("%1 < %2").arg(total()).arg(view->viewport()->width())),
                                      5000);
            const int cn = int(keys.indexOf(QStringLiteral("cn")));
            QVERIFY(cn >= 0);
            QVERIFY(header->sectionSize(cn) >= view->fontMetrics().horizontalAdvance(QStringLiteral("Ann Lee")));
            QCOMPARE(header->sectionResizeMode(dn), QHeaderView::Interactive);
            header->resizeSection(cn, 250);
        }
        const auto again = makeTable();
        const int cn = int(again->rowsModel()->columnKeys().indexOf(QStringLiteral("cn")));
        QTRY_COMPARE_WITH_TIMEOUT(again->tableView()->horizontalHeader()->sectionSize(cn), 250, 5000);
        util::ui::ColumnFit::resetSessionWidths();
    }

    // The keyboard moves a focused cell through the table: the arrows to the neighbouring
    // cell, Tab to the next cell and from a row's last cell to the next row, and Tab stays in
    // the table. The focused cell is drawn apart from the rest of its selected row.
    void cellNavigation()
    {
        const auto table = makeTable();
        QTableView *view = table->tableView();
        QVERIFY(QTest::qWaitForWindowExposed(table.get()));
        const QAbstractItemModel *model = view->model();
        const int last = model->columnCount() - 1;

        // A click makes its cell the focused one: its row is selected as a whole, the cell
        // itself has a colour of its own, also while the keyboard focus is elsewhere (the
        // filter box), where the style alone draws no focus frame.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(0, 3)).center());
        QCOMPARE(view->currentIndex(), model->index(0, 3));
        QVERIFY(view->selectionModel()->isRowSelected(0, QModelIndex()));
        table->filterBox()->setFocus();
        QTRY_VERIFY(!view->hasFocus());
        const QImage shot = view->viewport()->grab().toImage();
        const auto corner = [&](int column) {
            const QRect cell = view->visualRect(model->index(0, column));
            return shot.pixelColor(cell.left() + 1, cell.bottom() - 1);
        };
        QVERIFY(corner(3) != corner(4));
        QCOMPARE(corner(2), corner(4));

        view->setFocus();
        view->setCurrentIndex(model->index(0, 2));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex(), model->index(0, 3));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex(), model->index(1, 3));
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->currentIndex(), model->index(1, 2));
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->currentIndex(), model->index(0, 2));
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->currentIndex(), model->index(0, 3));
        QVERIFY(view->hasFocus());
        view->setCurrentIndex(model->index(0, last));
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->currentIndex(), model->index(1, 0));
        QVERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Backtab);
        QCOMPARE(view->currentIndex(), model->index(0, last));
    }

    // A re-read row takes the place of the line of its DN and keeps the line's number.
    void replaceKeepsNumber()
    {
        const auto table = makeTable();
        ReportsDO again = reportRow(bobDn, {cell("cn", "Robert Roe", "cn")}, "group", 99);
        QVERIFY(table->rowsModel()->replaceRow(again));
        QCOMPARE(textAt(*table, 1, "cn"), QStringLiteral("Robert Roe"));
        QCOMPARE(textAt(*table, 1, "AAAB#"), QStringLiteral("2"));
        QVERIFY(!table->rowsModel()->replaceRow(reportRow("cn=none", {}, "user", 1)));
    }

    // The row menu on the real table: Copy DN and Copy Text on the selected line (a cell
    // without a value gives "null"), and an export item opens its wizard for the selected line's entry only.
    void rowMenuCommands()
    {
        const auto table = makeTable();
        browser::ui::SpreadsheetRowMenu *menu = table->rowMenu();
        QVERIFY(menu);
        table->tableView()->selectRow(0);
        menu->updateItems();
        menu->action(QStringLiteral("Copy DN"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), annDn);
        menu->action(QStringLiteral("Copy Text"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 annDn + "\t" + annDn + "\tAnn Lee\tnull\tcn=a\tcn=b\t20240102030405Z");
        QCOMPARE(table->currentReportsDO()->getDn(), annDn);

        table->tableView()->selectRow(1);
        menu->updateItems();
        menu->action(QStringLiteral("CSV Format"))->trigger();
        export_::wizards::ui::ExportWizard *wizard = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<export_::wizards::ui::ExportWizard *>(w); shown && shown->isVisible())
                wizard = shown;
        QVERIFY(wizard);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("Export Data in Csv format"));
        QCOMPARE(wizard->page1()->searchBase()->currentText(), bobDn);
        wizard->close();
    }

    // The row menu acts on the entry of the line it was opened on: when a line above it goes
    // while the menu is open (a delete's late answer), the counts follow and "Edit this entry"
    // still opens the editor of that entry.
    void rowMenuKeepsItsEntryWhenLinesMove()
    {
        const auto table = makeTable();
        browser::ui::SpreadsheetRowMenu *menu = table->rowMenu();
        table->tableView()->selectRow(1);
        Q_EMIT menu->menu()->aboutToShow();
        QCOMPARE(menu->currentRow()->getDn(), bobDn);
        table->removeRowOfDn(annDn);
        QCOMPARE(table->countsLabel()->text(), QStringLiteral("  Rows Returned:1   Columns Returned:7"));
        menu->action(QStringLiteral("Edit this entry"))->trigger();
        QWidget *editor = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits("ombrel::export_::reports::ui::EditEntryInTableViewDialog"))
                editor = w;
        }
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), util::ui::dnTitle(bobDn));
        editor->close();
    }
};

QTEST_MAIN(tst_ReportTable)
#include "tst_ReportTable.moc"
