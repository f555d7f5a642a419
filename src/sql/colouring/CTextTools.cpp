/*
 * Colours a document one line at a time as Qt calls highlightBlock. FastCPartitionScanner first
 * cuts the line into comments, quoted texts and default text; comments and quoted texts get their
 * format at once, and default text goes on to the code scanner of the pane's variant. The
 * partition state at the end of a line is stored as the block state, which is how a comment or
 * string left open reaches the next line. Formats are built from the colour manager's keys for
 * each token.
 */
#include "sql/colouring/CTextTools.h"

#include "sql/colouring/CCodeScanner.h"
#include "sql/colouring/FastCPartitionScanner.h"
#include "sql/colouring/MessagesCodeScanner.h"

#include <QFont>
#include <QTextDocument>

namespace ombrel::sql::colouring {

using State = FastCPartitionScanner::State;

CTextTools::CTextTools(QTextDocument *document, Variant variant) : QSyntaxHighlighter(document), m_variant(variant) {}

// A key without a bound colour leaves that side of the format unset, so leaving out the background
// keeps the pane's own. Weight and slant are likewise touched only when asked for.
QTextCharFormat CTextTools::format(const QString &foreground, const QString &background, bool bold, bool italic) const
{
    QTextCharFormat f;
    if (const QColor c = m_colors.getColor(foreground); c.isValid())
        f.setForeground(c);
    if (const QColor c = m_colors.getColor(background); c.isValid())
        f.setBackground(c);
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    return f;
}

void CTextTools::highlightBlock(const QString &text)
{
    // Qt reports -1 when there is no previous block or it has no state yet; such a line starts as
    // default text. Other values are State numbers stored below, so the State values must stay
    // non-negative.
    const int previous = previousBlockState();
    const State start = previous < 0 ? State::CCode : static_cast<State>(previous);
    State next = State::CCode;
    for (const auto &part : FastCPartitionScanner::scanLine(text, start, &next)) {
        switch (part.state) {
        case State::SingleLineComment:
            setFormat(part.offset, part.length, format(QStringLiteral("c_single_line_comment")));
            break;
        case State::MultiLineComment:
            setFormat(part.offset, part.length, format(QStringLiteral("c_multi_line_comment")));
            break;
        case State::Character:
        case State::String:
            setFormat(part.offset, part.length,
                      format(QStringLiteral("c_string"), QStringLiteral("c_string_background")));
            break;
        case State::CCode:
            // Both helpers take the whole line with a range, because setFormat counts from the
            // start of the line.
            if (m_variant == Variant::Sql)
                colourSqlText(text, part.offset, part.length);
            else
                colourMessageText(text, part.offset, part.length);
            break;
        }
    }
    setCurrentBlockState(static_cast<int>(next));
}

void CTextTools::colourMessageText(const QString &text, int offset, int length)
{
    using Kind = MessagesCodeScanner::Kind;
    for (const auto &token : MessagesCodeScanner::scan(QStringView(text).mid(offset, length))) {
        QTextCharFormat f;
        switch (token.kind) {
        case Kind::Default:
            f = format(QStringLiteral("c_default"));
            break;
        case Kind::DashComment:
            f = format(QStringLiteral("c_single_line_comment"), QString(), true, true);
            break;
        case Kind::SuccessWord:
            f = format(QStringLiteral("successfull_color"), QString(), true);
            break;
        case Kind::ErrorWord:
            f = format(QStringLiteral("error_color"), QString(), true);
            break;
        case Kind::WarningWord:
            f = format(QStringLiteral("warning_color"), QString(), true);
            break;
        // This key has the same RGB value as "successfull_color" and both are bold, so operation
        // words look like success words until one of the two colours is changed.
        case Kind::OperationWord:
            f = format(QStringLiteral("c_multi_line_comment"), QString(), true);
            break;
        }
        // Token offsets count from the start of the slice. In "'ab' error" the default text starts
        // at 4 and the error word is at 1 within it, so it is formatted from 5.
        setFormat(offset + token.offset, token.length, f);
    }
}

void CTextTools::colourSqlText(const QString &text, int offset, int length)
{
    using Kind = CCodeScanner::Kind;
    // A block is one line, so the slice's offset is also its column. The scanner needs it to tell
    // whether a directive comes first on the line.
    for (const auto &token : CCodeScanner::scan(QStringView(text).mid(offset, length), offset)) {
        QTextCharFormat f;
        switch (token.kind) {
        case Kind::Default:
            f = format(QStringLiteral("c_default"));
            break;
        case Kind::DashComment:
            f = format(QStringLiteral("c_single_line_comment"), QString(), true, true);
            break;
        case Kind::Keyword:
            f = format(QStringLiteral("c_keyword"), QString(), true);
            break;
        // Types and directives share one colour and, unlike keywords, are not bold.
        case Kind::Type:
        case Kind::Directive:
            f = format(QStringLiteral("c_type"));
            break;
        case Kind::SuccessWord:
            f = format(QStringLiteral("successfull_color"), QString(), true);
            break;
        case Kind::ErrorWord:
            f = format(QStringLiteral("error_color"), QString(), true);
            break;
        case Kind::WarningWord:
            f = format(QStringLiteral("warning_color"), QString(), true);
            break;
        case Kind::Number:
            f = format(QStringLiteral("c_numbers"), QStringLiteral("c_number_background"));
            break;
        case Kind::Operator:
            f = format(QStringLiteral("c_operators"));
            break;
        case Kind::Brace:
            f = format(QStringLiteral("c_braces"));
            break;
        }
        setFormat(offset + token.offset, token.length, f);
    }
}

} // namespace ombrel::sql::colouring
