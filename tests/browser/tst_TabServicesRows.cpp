// test-labels: unit gui
// Services of a connection's tab that need no server: the colouring of message panes
// (partitions and words), the domain suffix of a configuration naming context, the
// reporting row's equality, the controllers of the logged-on user's domain, and a column
// narrowed by a worker.
#include "browser/OmbrelBrowser.h"
#include "browser/maintable/OmbrelAttributeForReporting.h"
#include "browser/ui/ShrinkThread.h"
#include "sql/colouring/CColorManager.h"
#include "sql/colouring/CTextTools.h"
#include "sql/colouring/FastCPartitionScanner.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <stdexcept>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::OmbrelBrowser;
using browser::maintable::OmbrelAttributeForReporting;
using sql::colouring::FastCPartitionScanner;
using State = FastCPartitionScanner::State;

namespace {

// "text@state" per partition of the lines, each line starting where the last one ended.
QStringList partitions(const QStringList &lines)
{
    QStringList out;
    State state = State::CCode;
    for (const QString &line : lines) {
        State next = State::CCode;
        for (const auto &p : FastCPartitionScanner::scanLine(line, state, &next))
            out << line.mid(p.offset, p.length) + QLatin1Char('@') + QString::number(int(p.state));
        state = next;
    }
    return out;
}

// The format the highlighter gave the character at `offset` of the first line.
QTextCharFormat formatAt(const QTextDocument &document, int line, int offset)
{
    const QTextBlock block = document.findBlockByNumber(line);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            return range.format;
    }
    return {};
}

} // namespace

class tst_TabServicesRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void partitions_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("slash alone") << QStringList{"a/b"} << QStringList{"a/b@0"};
        QTest::newRow("line comment") << QStringList{"a//b"} << QStringList{"a@0", "//b@1"};
        QTest::newRow("string in text") << QStringList{"x\"ab\"y"} << QStringList{"x@0", "\"ab\"@4", "y@0"};
        QTest::newRow("string first") << QStringList{"\"ab\"y"} << QStringList{"\"ab\"@4", "y@0"};
        QTest::newRow("escaped quote") << QStringList{"'it\\'s'"} << QStringList{"'it\\'s'@3"};
        QTest::newRow("empty block comment") << QStringList{"/**/x"} << QStringList{"/**/@2", "x@0"};
        QTest::newRow("slash star slash stays open") << QStringList{"/*/", "still */ out"}
                                                     << QStringList{"/*/@2", "still */@2", " out@0"};
        QTest::newRow("quote ends with its line") << QStringList{"'abc", "def"} << QStringList{"'abc@3", "def@0"};
        QTest::newRow("unclosed string runs on") << QStringList{"a\"b", "c"} << QStringList{"a@0", "\"b@4", "c@4"};
        QTest::newRow("backslash continues a comment") << QStringList{"// a\\", "b"} << QStringList{"// a\\@1", "b@1"};
        QTest::newRow("apostrophe in a dash comment") << QStringList{"--note it's"}
                                                      << QStringList{"--note it@0", "'s@3"};
        QTest::newRow("empty") << QStringList{""} << QStringList{};
    }
    void partitions()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(::partitions(lines), expected);
    }

    // Message panes: success, error, warning and operation words in their colours, whole
    // words only, letter case ignored; "--" comments bold italic; quoted text on yellow.
    void messageColouring()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("Entry Copied successfully\nERROR: Warning skipping 'q' errors\n"
                                             "-- note\n/* c */ Exception"));
        auto *colouring = new sql::colouring::CTextTools(&document);
        colouring->rehighlight();  // the text was there before the colouring
        const QColor green(63, 127, 95), red(255, 0, 0), orange(255, 190, 34), black(0, 0, 0);
        const auto check = [&](int line, int offset, const QColor &colour, bool bold, bool italic = false) {
            const QTextCharFormat f = formatAt(document, line, offset);
            QCOMPARE(f.foreground().color(), colour);
            QCOMPARE(f.fontWeight() == QFont::Bold, bold);
            QCOMPARE(f.fontItalic(), italic);
        };
        check(0, 0, black, false);    // Entry
        check(0, 6, green, true);     // Copied: operation word
        check(0, 13, green, true);    // successfully
        check(1, 0, red, true);       // ERROR
        check(1, 7, orange, true);    // Warning
        check(1, 15, orange, true);   // skipping
        check(1, 28, black, false);   // "errors" is not the word "error"
        QCOMPARE(formatAt(document, 1, 24).background().color(), QColor(255, 255, 204));  // 'q'
        QCOMPARE(formatAt(document, 1, 24).foreground().color(), QColor(153, 0, 0));
        check(2, 3, green, true, true);  // -- note
        check(3, 1, green, false);       // /* c */ plain
        check(3, 8, red, true);          // Exception
        QCOMPARE(document.toPlainText().left(5), QStringLiteral("Entry"));  // colouring changes no text

        sql::colouring::CColorManager colours;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, colours.bindColor(QStringLiteral("c_string"), Qt::blue));
        QCOMPARE(colours.getColor(QStringLiteral("c_string")), QColor(153, 0, 0));
    }

    void domainSuffix_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three dc") << "CN=Configuration,DC=Corp,DC=Example,DC=Com" << "" << "dc1.corp.example.com"
                                  << ".corp.example.com";
        QTest::newRow("no comma") << "Configuration" << "" << "" << "Configuration";
        QTest::newRow("same domain as the controller")
            << "CN=Configuration,DC=other,DC=test" << "DC1.Example.Test" << "ldap.example.test" << ".Example.Test";
        QTest::newRow("other domain") << "CN=Configuration,DC=a,DC=b" << "dc1.x.test" << "ldap.y.test" << ".a.b";
        QTest::newRow("host without dot skips the controller")
            << "CN=Configuration,DC=a,DC=b" << "dc1.a.b" << "localhost" << ".a.b";
        QTest::newRow("controller without dot") << "CN=Configuration,DC=a" << "dc1" << "dc1" << ".a";
    }
    void domainSuffix()
    {
        QFETCH(QString, dn);
        QFETCH(QString, controller);
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QCOMPARE(OmbrelBrowser::domainSuffixFromConf(dn, controller, host), expected);
    }

    // Its own copy of the fields decides equality with another reporting row; against a plain
    // row only the empty inherited fields count.
    void reportingRowEquality()
    {
        const OmbrelAttributeForReporting a(QStringLiteral("cn"), QStringLiteral("Smith"), true, QStringLiteral("cn"));
        OmbrelAttributeForReporting b = a.clone();
        b.setValue(QStringLiteral("SMITH"));
        QVERIFY(a.equals(b));
        b.setValue(QStringLiteral("Jones"));
        QVERIFY(!a.equals(b));
        QCOMPARE(a.getAttribute(), QStringLiteral("cn"));
        QVERIFY(a.attribute.isEmpty());  // the inherited field stays empty
        QVERIFY(!a.equals(OmbrelAttribute(QStringLiteral("cn"), QStringLiteral("Smith"))));
        QVERIFY(a.equals(OmbrelAttribute()));
        const OmbrelAttributeForReporting required(QStringLiteral("b"), QStringLiteral("x"), true, QString(),
                                                   std::nullopt, 1);
        const OmbrelAttributeForReporting optional(QStringLiteral("a"), QStringLiteral("x"), false, QString(),
                                                   std::nullopt, 1, false, false, QString());
        QVERIFY(required.compareTo(optional) < 0);
    }

    // The host names of the logged-on user's controllers: the server of each settings
    // object with the logged-on controller's domain, lower-cased.
    void controllersOfTheLoggedOnDomain()
    {
        QVERIFY(OmbrelBrowser::getDomainControllersName().isEmpty());
        OmbrelBrowser::setDomainControllerSource([] {
            return OmbrelBrowser::DomainControllerPaths{
                QStringLiteral("DC1.Corp.Example"),
                {{QStringLiteral("LDAP://CN=NTDS Settings,CN=DC2,CN=Servers,CN=Site,CN=Sites,CN=Configuration,DC=corp")},
                 {QStringLiteral("LDAP://CN=NTDS Settings,CN=Odd\\, One,CN=Servers,DC=corp")}}};
        });
        QCOMPARE(OmbrelBrowser::getDomainControllersName(),
                 (QStringList{"dc2.corp.example", "odd, one.corp.example"}));
        OmbrelBrowser::setDomainControllerSource({});
    }

    // The column keeps its width under "restoredWidth" and ends at 0.
    void shrinkThread()
    {
        QTableWidget table(1, 2);
        table.horizontalHeader()->setMinimumSectionSize(0);
        table.horizontalHeader()->resizeSection(1, 30);
        browser::ui::ShrinkThread shrink(30, table.horizontalHeader(), 1);
        shrink.start();
        QTRY_VERIFY(shrink.isFinished());
        QCOMPARE(browser::ui::ShrinkThread::restoredWidth(table.horizontalHeader(), 1), 30);
        QCOMPARE(table.horizontalHeader()->sectionSize(1), 0);
        QCOMPARE(browser::ui::ShrinkThread::restoredWidth(table.horizontalHeader(), 0), -1);
    }
};

QTEST_MAIN(tst_TabServicesRows)
#include "tst_TabServicesRows.moc"
