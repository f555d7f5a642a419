#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace ombrel::sql::colouring {

// Colours the default text of SQL panes (the SQL editor, the history preview, the export
// statement box). At each position the rules are tried in this order and the first that
// matches gives the token: a "--" comment to the end of the text given; a whole word looked
// up, case ignored, as keyword, type, success, error or warning word (the constants NULL,
// TRUE, FALSE ... take the warning style although they are keywords too); a number (with an
// optional sign, which may be followed by any one character before the digits, so "- 5" is
// one number); one operator character; one bracket; a directive ("#..." as the first thing
// on a line). A character no rule takes is default text.
class CCodeScanner
{
public:
    enum class Kind {
        Default,
        DashComment,
        Keyword,
        Type,
        SuccessWord,
        ErrorWord,
        WarningWord,
        Number,
        Operator,
        Brace,
        Directive
    };

    struct Token
    {
        int offset = 0;
        int length = 0;
        Kind kind = Kind::Default;
        bool operator==(const Token &) const = default;
    };

    // The tokens of one stretch of default text that starts at `column` of its line, in order,
    // covering it. Runs of default characters are merged into one token.
    static QList<Token> scan(QStringView text, int column = 0);

    // The length of the number at `from` (0 when none starts there), read as the number rule
    // reads it: the text's end counts as a character that ends it.
    static int numberLength(QStringView text, int from);
};

} // namespace ombrel::sql::colouring
