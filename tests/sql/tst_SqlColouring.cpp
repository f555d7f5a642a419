// test-labels: unit
// The SQL variant of the text colouring: its word sets, the number rule, and the formats the
// highlighter leaves in a document.
#include "sql/colouring/CCodeScanner.h"
#include "sql/colouring/CTextTools.h"
#include "sql/colouring/KeywordSets.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace ombrel::sql::colouring;

namespace {

// Looks up the format the highlighter laid over one character. Such formats live in the block's
// layout, not in the text's own character format. The line is a zero-based block number and must
// exist, since an invalid block has no layout. An offset outside all ranges gives a default
// format, whose colour reads as black and whose weight is not bold, so plain text compares the
// same whether or not it was formatted.
QTextCharFormat formatAt(const QTextDocument &document, int line, int offset)
{
    const QTextBlock block = document.findBlockByNumber(line);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // A range is half open: one with start 15 and length 6 covers offsets 15 to 20, and 21
        // belongs to the next.
        if (offset >= range.start && offset < range.start + range.length)
            return range.format;
    }
    return {};
}

// "text@kind" of every token of a stretch of default SQL text.
QStringList tokens(const QString &text, int column = 0)
{
    // The kind is written as its enum number, and the expected lists are built with the same
    // conversion, so both sides follow if the enum is renumbered. The column is handed to the
    // scanner as the position at which the text starts in its line.
    QStringList out;
    for (const auto &t : CCodeScanner::scan(text, column))
        out << text.mid(t.offset, t.length) + QLatin1Char('@') + QString::number(int(t.kind));
    return out;
}

const QColor keywordBlue(0, 0, 153), stringRed(153, 0, 0), stringBack(255, 255, 204), typeOrange(255, 128, 64),
    warning(255, 190, 34), numberRed(204, 0, 51), black(0, 0, 0), green(63, 127, 95), errorRed(255, 0, 0);

} // namespace

// Tests the colouring in two layers. The word sets, the number rule and the tokens are checked by
// direct calls, without a document; the last two slots then run the highlighter over a document
// and read the formats back through formatAt. A wrong colour with passing token tests therefore
// points at the step from token to format.
class tst_SqlColouring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keywordSets()
    {
        const auto &keywords = KeywordSets::getKeywords(KeywordSets::Key::Keywords);
        // The exact sizes make an added or dropped word show up here, even one that no other check
        // names.
        QCOMPARE(keywords.size(), 327);
        QVERIFY(keywords.contains(QStringLiteral("seconds")));
        // The set holds the word in lower case, while sqlFormats expects "OneLevelScope" to be
        // coloured as a keyword, so the lookup has to ignore case.
        QVERIFY(keywords.contains(QStringLiteral("onelevelscope")));
        QVERIFY(!keywords.contains(QStringLiteral("count")));
        QCOMPARE(KeywordSets::getKeywords(KeywordSets::Key::Types).size(), 12);
        QVERIFY(KeywordSets::getKeywords(KeywordSets::Key::PpDirective).contains(QStringLiteral("_Pragma")));
        QVERIFY(KeywordSets::getKeywords(KeywordSets::Key::Empty, ParserLanguage::CPP).isEmpty());
        QVERIFY(KeywordSets::getKeywords(KeywordSets::Key::Member, ParserLanguage::C).isEmpty());
        QCOMPARE(toString(ParserLanguage::CPP), QStringLiteral("C++"));
        QCOMPARE(toString(ParserLanguage::C), QStringLiteral("C"));
        QVERIFY(isCPP(ParserLanguage::CPP) && !isCPP(ParserLanguage::C));
    }

    // The length is how many characters from position 0 belong to the number; 0 means that no
    // number starts there.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("integer") << "12 " << 2;
        // The sign inside the exponent belongs to the number, so six characters are taken and the
        // semicolon is left.
        QTest::newRow("exponent") << "3.5e-2;" << 6;
        QTest::newRow("leading dot") << ".5" << 2;
        QTest::newRow("signed") << "-7" << 2;
        QTest::newRow("hex") << "0x1Fz" << 4;
        QTest::newRow("sign blank digit") << "- 5" << 3;
        // One character of whatever kind may stand between the sign and its digit: "-x5" is taken
        // whole, just like "- 5".
        QTest::newRow("sign any digit") << "-x5" << 3;
        // The e is taken although no exponent digits follow it, which gives 2 and leaves the x.
        QTest::newRow("e without exponent stays") << "4ex" << 2;
        QTest::newRow("minus alone") << "-" << 0;
        QTest::newRow("dot alone") << "." << 0;
        QTest::newRow("plus letter") << "+a" << 0;
        QTest::newRow("letter") << "a1" << 0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(CCodeScanner::numberLength(text, 0), length);
    }

    void scannerTokens_data()
    {
        using K = CCodeScanner::Kind;
        const auto k = [](K kind) { return QString::number(int(kind)); };
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("minus between words is an operator")
            << "a-b" << 0 << QStringList{"a@" + k(K::Default), "-@" + k(K::Operator), "b@" + k(K::Default)};
        // The number rule is tried before the operator rule would win: "- 5" has a digit behind
        // the blank and becomes one token, while the minus of "a-b" finds no digit and stays an
        // operator.
        QTest::newRow("minus blank five is one number")
            << "a - 5" << 0 << QStringList{"a @" + k(K::Default), "- 5@" + k(K::Number)};
        // The blanks before the hash are part of the directive token, so its offset is 0 and not
        // 2.
        QTest::newRow("directive after blanks at line start")
            << "  #define x" << 0 << QStringList{"  #define@" + k(K::Directive), " x@" + k(K::Default)};
        // Column 2 tells the scanner that the text does not begin its line, and that alone keeps
        // the hash from opening a directive.
        QTest::newRow("hash inside a line is default")
            << "#y" << 2 << QStringList{"#y@" + k(K::Default)};
        QTest::newRow("comma and slash are no operators")
            << "a,b/c" << 0 << QStringList{"a,b/c@" + k(K::Default)};
        QTest::newRow("dash comment to the end")
            << "x -- note" << 0 << QStringList{"x @" + k(K::Default), "-- note@" + k(K::DashComment)};
        QTest::newRow("braces")
            << "(x)" << 0 << QStringList{"(@" + k(K::Brace), "x@" + k(K::Default), ")@" + k(K::Brace)};
    }
    void scannerTokens()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        QCOMPARE(tokens(text, column), expected);
    }

    // Formats read back from the document, the way a user sees them.
    void sqlFormats()
    {
        QTextDocument document;
        // The line breaks make four blocks, numbered 0 to 3, which are the line numbers used by
        // the checks below.
        document.setPlainText(QStringLiteral("select cn from 'ou=x' where cn like 'a%'\n"
                                             "SELECT Select OneLevelScope int char null TRUE False Exception\n"
                                             "-- note\n/* a */ // b"));
        auto *colouring = new CTextTools(&document, CTextTools::Variant::Sql);
        // Colours the document at once. No event loop runs in this slot, so the formats must be
        // there before the first check.
        colouring->rehighlight();
        // A failing comparison returns from this lambda and not from the slot, so the later checks
        // still run and report too.
        const auto check = [&](int line, int offset, const QColor &colour, bool bold, bool italic = false) {
            const QTextCharFormat f = formatAt(document, line, offset);
            QCOMPARE(f.foreground().color(), colour);
            QCOMPARE(f.fontWeight() == QFont::Bold, bold);
            QCOMPARE(f.fontItalic(), italic);
        };
        check(0, 0, keywordBlue, true);   // select
        check(0, 7, black, false);        // cn
        check(0, 10, keywordBlue, true);  // from
        check(0, 15, stringRed, false);   // 'ou=x'
        QCOMPARE(formatAt(document, 0, 15).background().color(), stringBack);
        check(0, 22, keywordBlue, true);  // where
        check(0, 31, keywordBlue, true);  // like
        check(0, 36, stringRed, false);   // 'a%'
        // Offset 38 is the percent sign inside the quotes: the background has to cover the
        // string's inside as well as its opening quote.
        QCOMPARE(formatAt(document, 0, 38).background().color(), stringBack);
        check(1, 0, keywordBlue, true);   // SELECT
        check(1, 7, keywordBlue, true);   // Select
        check(1, 14, keywordBlue, true);  // OneLevelScope
        check(1, 28, typeOrange, false);  // int
        check(1, 32, typeOrange, false);  // char
        check(1, 37, warning, true);      // null
        check(1, 42, warning, true);      // TRUE
        check(1, 47, warning, true);      // False
        check(1, 53, errorRed, true);     // Exception
        check(2, 3, green, true, true);   // -- note
        check(3, 2, green, false);        // /* a */
        check(3, 9, green, false);        // // b

        QTextDocument numbers;
        numbers.setPlainText(QStringLiteral("a - 5"));
        (new CTextTools(&numbers, CTextTools::Variant::Sql))->rehighlight();
        // Offset 2 is the minus and offset 4 the digit. Both carry number formats because "- 5" is
        // a single token.
        QCOMPARE(formatAt(numbers, 0, 2).foreground().color(), numberRed);
        QCOMPARE(formatAt(numbers, 0, 4).background().color(), QColor(240, 240, 255));
    }

    // The same words in a message pane: the constants are default text there.
    void messageVariantLeavesConstantsPlain()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("null TRUE select"));
        (new CTextTools(&document, CTextTools::Variant::Messages))->rehighlight();
        // The offsets are the starts of null, TRUE and select, so the SQL keyword is expected to
        // be plain here as well as the constants.
        for (int offset : {0, 5, 10}) {
            const QTextCharFormat f = formatAt(document, 0, offset);
            QCOMPARE(f.foreground().color(), black);
            QCOMPARE(f.fontWeight() == QFont::Bold, false);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SqlColouring)
#include "tst_SqlColouring.moc"
