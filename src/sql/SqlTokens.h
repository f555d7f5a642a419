#pragma once

#include <QList>
#include <QString>

namespace ombrel::sql {

// One token of a statement's text.
struct SqlToken
{
    enum class Kind {
        Word,    // a run of characters up to a blank, a quote that opens a value, or a symbol
        Quoted,  // a quoted value, from its opening quote to its closing one
        Symbol,  // one of "," "(" ")" ";"
    };
    Kind kind = Kind::Word;
    qsizetype at = 0;   // where it starts in the text
    qsizetype end = 0;  // one past its last character
    QString text;       // as written; a quoted value with its quotes
    QString value;      // a quoted value without its quotes, a doubled quote read as one; else `text`
    bool closed = true; // false: a quoted value that runs to the end of the text

    bool isWord(QLatin1String word) const;  // a word equal to `word`, ignoring case
    bool isSymbol(char c) const;
};

// A statement's text read once into tokens. Blanks separate words; ",", "(", ")" and ";" are
// tokens of their own, except a ";" between an attribute name and its option
// ("userCertificate;binary", "description;lang-en"): an attribute description is one word,
// options included, and a ";" ends a statement only where a statement may end. A backslash
// escapes the next character anywhere. A single or double
// quote opens a quoted value only where a value starts (SqlText::quoteMayOpenAfter: at the
// start, after "=", ",", "(", a comparison sign or LIKE), so an apostrophe inside a name
// (O'Brien) is a letter of its word; the value ends at its closing quote, a doubled quote
// inside it being one quote character. Whatever stands inside a quoted value is that value:
// the scope words, the count column, operators and the dialect's other words are read from
// the tokens outside quotes only.
class SqlTokens
{
public:
    explicit SqlTokens(const QString &text);

    const QString &text() const { return m_text; }
    const QList<SqlToken> &tokens() const { return m_tokens; }
    qsizetype size() const { return m_tokens.size(); }
    const SqlToken &at(qsizetype i) const { return m_tokens.at(i); }
    // Whether the text ends inside a quoted value.
    bool unclosed() const { return !m_tokens.isEmpty() && !m_tokens.last().closed; }
    // Whether token i touches the token before it (no blank between them).
    bool touchesPrevious(qsizetype i) const { return i > 0 && m_tokens.at(i - 1).end == m_tokens.at(i).at; }
    // The text with every character of a quoted value (its quotes included) replaced by
    // U+FFFD: patterns matched on it find nothing inside quotes, at the positions of the text.
    QString outsideQuotes() const;

private:
    QString m_text;
    QList<SqlToken> m_tokens;
};

} // namespace ombrel::sql
