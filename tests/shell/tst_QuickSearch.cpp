// test-labels: unit gui
// The quick-search filter (operators, escaping, attribute names) and the text-field guards
// that the Max Results box, the SQL tab's limit field and the delimiter fields use.
#include "ldap/FilterValue.h"
#include "shell/QuickSearch.h"
#include "shell/ui/FieldGuards.h"
#include "shell/ui/TableCellNavigation.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using ombrel::shell::QuickSearch;

class tst_QuickSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("filter");
        QTest::newRow("wildcard") << "cn" << "=" << "ab*" << "(cn=ab*)";
        // LDAP filters have no "not equal" operator, so the equality test is wrapped in a
        // negation.
        QTest::newRow("not equal") << "cn" << "!=" << "ab" << "(!(cn=ab))";
        QTest::newRow("approx") << "cn" << "~=" << "ab" << "(cn~=ab)";
        QTest::newRow("greater") << "uidNumber" << ">=" << "100" << "(uidNumber>=100)";
        QTest::newRow("less") << "uidNumber" << "<=" << "100" << "(uidNumber<=100)";
        // An empty value stays an equality test with nothing behind "=". It does not turn into
        // "(cn=*)", which would match every entry that has the attribute.
        QTest::newRow("empty value") << "cn" << "=" << "" << "(cn=)";
        // Filter syntax in a value is data, never structure: the search cannot be widened.
        QTest::newRow("injection") << "cn" << "=" << "x)(uid=*" << "(cn=x\\29\\28uid=*)";
        // Escapes are a backslash and the character's two hex digits. The C++ literal doubles the
        // backslashes: the value is a\b and the filter holds a\5cb.
        QTest::newRow("backslash") << "cn" << "=" << "a\\b" << "(cn=a\\5cb)";
        // Built from a QChar because a plain literal would end at the NUL and give an empty value.
        QTest::newRow("nul") << "cn" << "=" << QString(QChar(0)) << "(cn=\\00)";
        QTest::newRow("non-ascii stays") << "sn" << "=" << "Müller*" << "(sn=Müller*)";
        QTest::newRow("option") << "cn;lang-de" << "=" << "x" << "(cn;lang-de=x)";
        QTest::newRow("oid") << "2.5.4.3" << "=" << "x" << "(2.5.4.3=x)";
        // Typed stars: a run is one wildcard in "=" and "!="; the ordering and approximate
        // operators have no wildcard, so there a star is data.
        QTest::newRow("run of stars") << "sn" << "=" << "S**" << "(sn=S*)";
        QTest::newRow("stars only") << "sn" << "=" << "***" << "(sn=*)";
        QTest::newRow("not equal stars") << "sn" << "!=" << "a**b" << "(!(sn=a*b))";
        // Under ">=", "<=" and "~=" the star becomes \2a, so the server compares with a real star
        // character.
        QTest::newRow("greater star") << "cn" << ">=" << "a*" << "(cn>=a\\2a)";
        QTest::newRow("less star") << "cn" << "<=" << "*" << "(cn<=\\2a)";
        QTest::newRow("approx star") << "cn" << "~=" << "sm*th" << "(cn~=sm\\2ath)";
        QTest::newRow("greater escapes") << "cn" << ">=" << "a)(" << "(cn>=a\\29\\28)";
    }

    void filter()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, operation);
        QFETCH(QString, value);
        QFETCH(QString, filter);
        // The same expected text is checked twice, from buildFilter() alone and inside the request
        // that build() puts together.
        QCOMPARE(QuickSearch::buildFilter(attribute, operation, value), filter);
        const auto request = QuickSearch::build("conn", "dc=example,dc=com", attribute, operation, value);
        QCOMPARE(request.filter, filter);
        QCOMPARE(request.base, "dc=example,dc=com");
        QCOMPARE(request.scope, 2);
        QCOMPARE(request.title, "Search Results");
        // The request keeps the value as typed beside the escaped filter: for "x)(uid=*" the value
        // is unchanged while the filter holds \29\28.
        QCOMPARE(request.value, value);
        QCOMPARE(request.operation, operation);
        QCOMPARE(request.attribute, attribute);
    }

    void attributeMustBeADescription_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::newRow("empty") << "";
        // Put into a filter unchecked, this name would give "(cn)(uid=x)". Escaping is meant for
        // values, so a bad name is refused instead.
        QTest::newRow("parenthesis") << "cn)(uid";
        QTest::newRow("equals") << "cn=x";
        QTest::newRow("blank") << "common name";
        QTest::newRow("leading digit name") << "1cn";
        QTest::newRow("star") << "*";
    }

    void attributeMustBeADescription()
    {
        QFETCH(QString, attribute);
        QVERIFY(!ombrel::ldap::FilterValue::isAttributeDescription(attribute));
        // build() throws for a bad name, so no request comes out of it and callers have to be
        // ready for the exception.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, QuickSearch::build("c", "", attribute, "=", "x"));
    }

    void operatorImages()
    {
        QCOMPARE(QuickSearch::operators, (QStringList{"=", "!=", ">=", "<=", "~="}));
        QCOMPARE(QuickSearch::operatorImage("!="), "images/Not_Equal_9x9.gif");
        QCOMPARE(QuickSearch::operatorImage(">="), "images/Greater_Equal_9x9.gif");
        QCOMPARE(QuickSearch::operatorImage("<="), "images/Less_Equal_9x9.gif");
        QCOMPARE(QuickSearch::operatorImage("~="), "images/Sum_Equal_9x9.gif");
        // "==" is not one of the operators; an unknown text gets the image for equality.
        QCOMPARE(QuickSearch::operatorImage("=="), "images/Equal_9x9.gif");
    }

    // Digits only: a typed or pasted text with another character is refused whole; emptied,
    // the field shows the default at once and the listener sees it.
    void integerField()
    {
        QLineEdit field;
        QStringList seen;
        // The 0 is the default that returns when the field is emptied. The listener collects each
        // text it is told about, for the checks at the end.
        ombrel::shell::ui::addIntegerFieldListener(&field, 0, [&seen](const QString &t) { seen << t; });
        field.setText("1000");
        // With everything selected, a paste would replace the number. Refusing "12a" must
        // therefore also keep the selected "1000", not just leave out the new text.
        field.selectAll();
        QGuiApplication::clipboard()->setText("12a");
        field.paste();
        QCOMPARE(field.text(), "1000");
        QGuiApplication::clipboard()->setText("120");
        field.selectAll();
        field.paste();
        QCOMPARE(field.text(), "120");
        // The minus sign is refused like a letter, so a negative number cannot be typed.
        QTest::keyClicks(&field, "x-");
        QCOMPARE(field.text(), "120");
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Delete);
        QCOMPARE(field.text(), "0");
        QCOMPARE(seen.last(), "0");
        // The listener must never be told of the empty text in between; code that turns the text
        // into a number can count on finding digits.
        QVERIFY(!seen.contains(""));
    }

    void oneCharacterField()
    {
        QLineEdit field;
        ombrel::shell::ui::addCsvListener(&field);
        QTest::keyClicks(&field, "1");
        QTest::keyClicks(&field, "2");
        // The newest character wins: "2" replaces "1" instead of being refused because the field
        // is full. For the pasted ";|," the last character stays.
        QCOMPARE(field.text(), "2");
        field.selectAll();
        QGuiApplication::clipboard()->setText(";|,");
        field.paste();
        QCOMPARE(field.text(), ",");
    }

    // An editable table: Enter opens the current cell's editor; Tab from a row's last cell
    // moves the editor to the first editable cell of the next row.
    void tableCellNavigation()
    {
        QStandardItemModel model(2, 3);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(r).arg(c)));
        // Makes the first cell of the second row read-only, so that Tab from (0,2) has to pass
        // over (1,0) and stop at (1,1).
        model.item(1, 0)->setEditable(false);
        QTableView table;
        table.setModel(&model);
        ombrel::shell::ui::makeTableColumnBrowsable(&table);
        table.show();
        // Keyboard focus, which the editing() helper reads, needs an active window; without the
        // wait the checks could run too early.
        QVERIFY(QTest::qWaitForWindowActive(&table));
        table.setCurrentIndex(model.index(0, 2));
        // Gives the table's open cell editor, or null when the focus is elsewhere. It is called
        // anew for each step because moving to another cell opens another editor.
        const auto editing = [&table] {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return editor && table.isAncestorOf(editor) ? editor : nullptr;
        };
        // Making the cell current may already have opened its editor. Closing it first ensures
        // that the editor seen after Return was opened by that key.
        if (editing())
            QTest::keyClick(editing(), Qt::Key_Escape);
        QVERIFY(!editing());
        QTest::keyClick(&table, Qt::Key_Return);
        QVERIFY(editing());
        // Cell texts are row and column, so "02" shows that the editor belongs to row 0, column 2.
        QCOMPARE(editing()->text(), "02");
        // The key goes to the editor, not to the table, as the editor has the focus while a cell
        // is being edited.
        QTest::keyClick(editing(), Qt::Key_Tab);
        QCOMPARE(table.currentIndex(), model.index(1, 1));
        QVERIFY(editing());
        QCOMPARE(editing()->text(), "11");
        // Escape closes the editor and leaves the current cell at (1,1). With no editor open, the
        // arrow key moves through the table again, up to (0,1).
        QTest::keyClick(editing(), Qt::Key_Escape);
        QTest::keyClick(&table, Qt::Key_Up);
        QCOMPARE(table.currentIndex(), model.index(0, 1));
    }
};

QTEST_MAIN(tst_QuickSearch)
#include "tst_QuickSearch.moc"
