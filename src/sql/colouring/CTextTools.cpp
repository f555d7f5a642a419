#include "sql/colouring/CTextTools.h"

#include "sql/colouring/FastCPartitionScanner.h"
#include "sql/colouring/MessagesCodeScanner.h"

#include <QFont>
#include <QTextDocument>

namespace ombrel::sql::colouring {

using State = FastCPartitionScanner::State;
using Kind = MessagesCodeScanner::Kind;

CTextTools::CTextTools(QTextDocument *document, Variant variant) : QSyntaxHighlighter(document), m_variant(variant) {}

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
            for (const auto &token : MessagesCodeScanner::scan(QStringView(text).mid(part.offset, part.length))) {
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
                case Kind::OperationWord:
                    f = format(QStringLiteral("c_multi_line_comment"), QString(), true);
                    break;
                }
                setFormat(part.offset + token.offset, token.length, f);
            }
            break;
        }
    }
    setCurrentBlockState(static_cast<int>(next));
}

} // namespace ombrel::sql::colouring
