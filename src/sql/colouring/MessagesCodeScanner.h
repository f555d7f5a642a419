#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace ombrel::sql::colouring {

// Colours the default text of message panes (operation results and log lines): "--"
// comments to the end of the text given, and whole words found in the success, error,
// warning and operation word sets, case ignored. Everything else is default text; no
// numbers, operators or braces are coloured here.
class MessagesCodeScanner
{
public:
    enum class Kind { Default, DashComment, SuccessWord, ErrorWord, WarningWord, OperationWord };

    struct Token
    {
        int offset = 0;
        int length = 0;
        Kind kind = Kind::Default;
        bool operator==(const Token &) const = default;
    };

    // The tokens of one stretch of default text, in order, covering it. Runs of default
    // characters are merged into one token.
    static QList<Token> scan(QStringView text);

    // Word characters as an identifier has them: a word starts with a letter, "_", a
    // currency sign or connecting punctuation, and goes on with those, digits and marks.
    static bool isWordStart(QChar c);
    static bool isWordPart(QChar c);
};

} // namespace ombrel::sql::colouring
