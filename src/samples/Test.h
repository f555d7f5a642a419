#pragma once

#include <QString>

#include <optional>

class QTextStream;

namespace ombrel::samples {

// A developer's try-out of regular expressions and of the characters that cannot stand in a
// file name.
class Test
{
public:
    // The whole first match of the expression in the text; nothing without a match.
    static std::optional<QString> find(const QString &expression, const QString &text);
    // Every "*", "<", ">", "+", "/", ",", ".", ":", ";" and double quote becomes "_".
    static QString replaceRestrictedCharacter(const QString &text);
    // Prints the text after the first full stop of "test" (the word itself: it has none).
    static int main(QTextStream &out);
};

} // namespace ombrel::samples
