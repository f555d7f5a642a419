#include "SqlText.h"

#include "sql/SQLException.h"

#include <QRegularExpression>

#include <functional>

namespace ombrel::sql {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('=')
           || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('.');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Walks the text, calling `visit` with every position outside quotes; stops when it answers
// true. Returns whether the text ended inside a quote.
bool walk(const QString &text, qsizetype from, const std::function<bool(qsizetype)> &visit)
{
    QChar quote;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            escaped = true;
            continue;
        }
        if (!quote.isNull()) {
            // A doubled quote inside a quoted value is one quote character, as in SQL.
            if (c == quote && i + 1 < text.size() && text.at(i + 1) == quote)
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (isQuote(c) && SqlText::quoteMayOpenAfter(text, i)) {
            quote = c;
            continue;
        }
        if (i >= from && visit(i))
            return false;
    }
    return !quote.isNull();
}

} // namespace

bool SqlText::quoteMayOpenAfter(const QString &text, qsizetype position)
{
    qsizetype i = position - 1;
    while (i >= 0 && text.at(i).isSpace())
        --i;
    if (i < 0)
        return true;
    const QChar c = text.at(i);
    if (c == QLatin1Char('=') || c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char('<')
        || c == QLatin1Char('>') || c == QLatin1Char('~'))
        return true;
    return text.left(i + 1).endsWith(QLatin1String(" like"), Qt::CaseInsensitive);
}

qsizetype SqlText::keywordLength(const QString &text, const QString &keyword, qsizetype at)
{
    qsizetype t = at;
    for (qsizetype k = 0; k < keyword.size(); ++k) {
        const QChar kc = keyword.at(k);
        if (kc == QLatin1Char(' ')) {
            if (t >= text.size() || !text.at(t).isSpace())
                return -1;
            while (t < text.size() && text.at(t).isSpace())
                ++t;
            continue;
        }
        if (t >= text.size() || text.at(t).toLower() != kc.toLower())
            return -1;
        ++t;
    }
    return t - at;
}

qsizetype SqlText::findKeyword(const QString &text, const QString &keyword, qsizetype from)
{
    qsizetype found = -1;
    walk(text, from, [&](qsizetype i) {
        if (i > 0 && isWordChar(text.at(i - 1)))
            return false;
        const qsizetype length = keywordLength(text, keyword, i);
        if (length < 0)
            return false;
        if (i + length < text.size() && isWordChar(text.at(i + length)))
            return false;
        found = i;
        return true;
    });
    return found;
}

void SqlText::checkQuotes(const QString &text)
{
    if (walk(text, 0, [](qsizetype) { return false; }))
        throw SQLException(QStringLiteral("Unclosed quote in statement"));
}

qsizetype SqlText::indexOutsideQuotes(const QString &text, QChar c, qsizetype from)
{
    qsizetype found = -1;
    walk(text, from, [&](qsizetype i) {
        if (text.at(i) != c)
            return false;
        found = i;
        return true;
    });
    return found;
}

QStringList SqlText::explodeDN(const QString &text)
{
    QStringList items;
    qsizetype start = 0;
    walk(text, 0, [&](qsizetype i) {
        if (text.at(i) != QLatin1Char(','))
            return false;
        QString item = text.mid(start, i - start).trimmed();
        // An escaped trailing blank ("cn=a\ ,") survives the trimming.
        if (item.endsWith(QLatin1Char('\\')) && i > 0 && text.at(i - 1) == QLatin1Char(' '))
            item += QLatin1Char(' ');
        items << item;
        start = i + 1;
        return false;
    });
    if (start < text.size())
        items << text.mid(start).trimmed();
    return items;
}

bool SqlText::stripQuotes(QString &value)
{
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()) {
        const QChar quote = value.front();
        value = value.mid(1, value.size() - 2);
        value.replace(QString(2, quote), QString(quote));
        return true;
    }
    return false;
}

bool SqlText::standsInQuotes(const QString &value)
{
    return !value.contains(QLatin1Char('\'')) && !value.contains(QLatin1Char('\\'));
}

QString SqlText::emptyValueMessage(const QString &attribute, const QString &statement)
{
    return QStringLiteral("Empty value for %1 in statement: %2").arg(attribute, statement.trimmed());
}

SqlText::ScopeWord SqlText::lastScopeWord(const QString &text)
{
    static const QRegularExpression lastWord(QStringLiteral("(?:^|[\\s'\")])(onelevelscope|subtreescope|basescope)[\\s;]*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = lastWord.match(text);
    if (!match.hasMatch())
        return {};
    const QString word = match.captured(1).toLower();
    const int scope = word == QLatin1String("onelevelscope") ? 1 : word == QLatin1String("subtreescope") ? 2 : 0;
    return {scope, match.capturedStart(1), match.capturedEnd(1)};
}

SqlText::Controls SqlText::splitControls(const QString &statement)
{
    if (!statement.contains(QLatin1String("add ldapcontrols("), Qt::CaseInsensitive))
        return {statement, std::nullopt};
    static const QRegularExpression clause(QStringLiteral("\\badd ldapcontrols\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = statement.split(clause);
    if (parts.size() != 2)
        return {statement, std::nullopt};
    QString rest = parts.at(1);
    rest.remove(QLatin1Char('"'));
    rest.remove(QLatin1Char('\''));
    const qsizetype open = rest.indexOf(QLatin1Char('('));
    const qsizetype close = rest.indexOf(QLatin1Char(')'));
    QStringList identifiers;
    if (open >= 0 && close > open)
        identifiers = rest.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    return {parts.at(0), identifiers};
}

namespace {

// The statement without its last scope word and a semicolon after it; scope -1 and the text
// unchanged when it ends with none.
SqlText::Statement withoutLastScopeWord(const QString &statement)
{
    const SqlText::ScopeWord word = SqlText::lastScopeWord(statement);
    if (word.scope < 0)
        return {statement, -1, std::nullopt};
    QString text = statement.left(word.at) + statement.mid(word.end);
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1Char(';')))
        text = trimmed.left(trimmed.size() - 1);
    return {text, word.scope, std::nullopt};
}

} // namespace

SqlText::Statement SqlText::readStatement(const QString &statement)
{
    const Statement last = withoutLastScopeWord(statement);
    const Controls controls = splitControls(last.text);
    Statement read{controls.statement, last.scope, controls.identifiers};
    if (controls.identifiers) {
        const Statement before = withoutLastScopeWord(controls.statement);
        if (before.scope >= 0) {
            read.text = before.text;
            if (read.scope < 0)
                read.scope = before.scope;
        }
    }
    return read;
}

int SqlText::scopeOfName(const QString &name)
{
    const QString word = name.trimmed().toLower();
    if (word == QLatin1String("objectscope") || word == QLatin1String("basescope"))
        return 0;
    if (word == QLatin1String("onelevelscope"))
        return 1;
    if (word == QLatin1String("subtreescope"))
        return 2;
    return -1;
}

} // namespace ombrel::sql
