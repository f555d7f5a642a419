#include "SqlTokens.h"

#include "sql/SqlText.h"

namespace ombrel::sql {

namespace {

bool isTokenSymbol(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(';');
}

bool isQuoteChar(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

bool isDescriptionChar(QChar c)
{
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('-');
}

// Whether `word` is an attribute description without its last option: a name (a letter, then
// letters, digits and hyphens) or a numeric OID, each option before it after a ";".
bool isAttributeDescription(QStringView word)
{
    if (word.isEmpty())
        return false;
    const bool numeric = word.front().isDigit();
    if (!numeric && !(word.front().unicode() < 0x80 && word.front().isLetter()))
        return false;
    bool inOption = false;
    bool emptyPart = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c == QLatin1Char(';')) {
            if (emptyPart)
                return false;
            inOption = true;
            emptyPart = true;
            continue;
        }
        if (!isDescriptionChar(c) && !(numeric && !inOption && c == QLatin1Char('.')))
            return false;
        emptyPart = false;
    }
    return !emptyPart;
}

bool isStatementWord(QStringView word)
{
    for (const char *kind : {"select", "insert", "update", "updateadd", "updatereplace", "delete"}) {
        if (word.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether the ";" at `semicolon` joins an attribute description to its option
// ("userCertificate;binary", "description;lang-en"): it touches a word that is an attribute
// description (not a scope name: "subTreeScope;ou=x" is the engine's scope prefix) and an
// option touches it after, which ends where a name ends (a blank, "=", a comparison sign, a
// list symbol, another option). The option is no statement's first word: "cn;select ..." is
// two statements.
bool joinsOption(const QString &text, qsizetype wordStart, qsizetype semicolon)
{
    const QStringView before = QStringView(text).mid(wordStart, semicolon - wordStart);
    if (!isAttributeDescription(before) || SqlText::scopeOfName(before.toString()) >= 0)
        return false;
    // The scope name as the description's first part ("basescope;x") is the prefix form too.
    if (SqlText::scopeOfName(before.left(before.indexOf(QLatin1Char(';'))).toString()) >= 0)
        return false;
    qsizetype end = semicolon + 1;
    while (end < text.size() && isDescriptionChar(text.at(end)))
        ++end;
    if (end == semicolon + 1)
        return false;
    const QStringView option = QStringView(text).mid(semicolon + 1, end - semicolon - 1);
    if (isStatementWord(option) || SqlText::scopeOfName(option.toString()) >= 0)
        return false;
    if (end == text.size())
        return true;
    const QChar after = text.at(end);
    return after.isSpace() || after == QLatin1Char('=') || after == QLatin1Char('<') || after == QLatin1Char('>')
           || after == QLatin1Char('~') || after == QLatin1Char('!') || after == QLatin1Char(',')
           || after == QLatin1Char(')') || after == QLatin1Char(';');
}

} // namespace

bool SqlToken::isWord(QLatin1String word) const
{
    return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(char c) const
{
    return kind == Kind::Symbol && text.size() == 1 && text.front() == QLatin1Char(c);
}

SqlTokens::SqlTokens(const QString &text) : m_text(text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        SqlToken token;
        token.at = i;
        if (isTokenSymbol(c)) {
            token.kind = SqlToken::Kind::Symbol;
            ++i;
        } else if (isQuoteChar(c) && SqlText::quoteMayOpenAfter(text, i)) {
            token.kind = SqlToken::Kind::Quoted;
            token.closed = false;
            ++i;
            while (i < n) {
                const QChar d = text.at(i);
                if (d == QLatin1Char('\\') && i + 1 < n) {
                    token.value += d;
                    token.value += text.at(i + 1);
                    i += 2;
                    continue;
                }
                if (d == c) {
                    if (i + 1 < n && text.at(i + 1) == c) {
                        token.value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    token.closed = true;
                    break;
                }
                token.value += d;
                ++i;
            }
        } else {
            token.kind = SqlToken::Kind::Word;
            while (i < n) {
                const QChar d = text.at(i);
                if (d == QLatin1Char('\\')) {
                    i += i + 1 < n ? 2 : 1;
                    continue;
                }
                if (d == QLatin1Char(';') && joinsOption(text, token.at, i)) {
                    ++i;
                    continue;
                }
                if (d.isSpace() || isTokenSymbol(d) || (isQuoteChar(d) && SqlText::quoteMayOpenAfter(text, i)))
                    break;
                ++i;
            }
        }
        token.end = i;
        token.text = text.mid(token.at, token.end - token.at);
        if (token.kind != SqlToken::Kind::Quoted)
            token.value = token.text;
        m_tokens << token;
    }
}

QString SqlTokens::outsideQuotes() const
{
    QString masked = m_text;
    for (const SqlToken &token : m_tokens) {
        if (token.kind == SqlToken::Kind::Quoted)
            masked.replace(token.at, token.end - token.at, QString(token.end - token.at, QChar(0xFFFD)));
    }
    return masked;
}

} // namespace ombrel::sql
