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
