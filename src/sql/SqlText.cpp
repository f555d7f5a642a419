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

namespace {

// The statement without trailing blanks and semicolons (an escaped semicolon stays: it is part
// of the last DN value).
QString withoutFinalSemicolons(QString text)
{
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (last.isSpace()) {
            text.chop(1);
        } else if (last == QLatin1Char(';')) {
            qsizetype backslashes = 0;
            for (qsizetype i = text.size() - 2; i >= 0 && text.at(i) == QLatin1Char('\\'); --i)
                ++backslashes;
            if (backslashes % 2 == 1)
                break;
            text.chop(1);
        } else {
            break;
        }
    }
    return text;
}

// The text without its last scope word; the word's scope, or -1 when it ends with none.
int takeLastScopeWord(QString &text)
{
    const SqlText::ScopeWord word = SqlText::lastScopeWord(text);
    if (word.scope < 0)
        return -1;
    text = withoutFinalSemicolons(text.left(word.at));
    return word.scope;
}

const QString kControlsKeyword = QStringLiteral("add ldapcontrols");

} // namespace

SqlText::Controls SqlText::splitControls(const QString &statement)
{
    const qsizetype at = findKeyword(statement, kControlsKeyword);
    if (at < 0)
        return {statement, std::nullopt, {}, true};
    // The parenthesis follows the keyword at once: "add ldapcontrols (" is no clause.
    const qsizetype open = at + keywordLength(statement, kControlsKeyword, at);
    if (open >= statement.size() || statement.at(open) != QLatin1Char('('))
        return {statement, std::nullopt, {}, true};
    // Written twice, the clause is not one: the statement stays whole and the parser refuses it.
    if (findKeyword(statement, kControlsKeyword, open) >= 0)
        return {statement, std::nullopt, {}, true};
    const qsizetype close = indexOutsideQuotes(statement, QLatin1Char(')'), open);
    const qsizetype end = close < 0 ? statement.size() : close + 1;
    QStringList identifiers;
    {
        // Unclosed, the identifiers run to the end of the statement.
        const qsizetype length = close < 0 ? -1 : close - open - 1;
        for (QString identifier : statement.mid(open + 1, length).split(QLatin1Char(','))) {
            identifier.remove(QLatin1Char('"'));
            identifier.remove(QLatin1Char('\''));
            identifier = identifier.trimmed();
            if (!identifier.isEmpty())
                identifiers << identifier;
        }
    }
    // The clause ends the statement (a scope word after it is read before): text after it is
    // no part of the statement.
    return {statement.left(at), identifiers, statement.mid(at, end - at), close >= 0};
}

QString SqlText::kindOf(const QString &statement)
{
    static const QRegularExpression first(QStringLiteral("^\\s*(select|insert|updateadd|updatereplace|update|delete)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = first.match(statement);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

SqlText::Statement SqlText::readStatement(const QString &statement)
{
    Statement read;
    read.typed = statement.trimmed();
    QString text = withoutFinalSemicolons(read.typed);
    read.scope = takeLastScopeWord(text);
    if (read.scope >= 0)
        read.scopePlace = ScopePlace::AtEnd;
    const Controls controls = splitControls(text);
    if (controls.identifiers) {
        read.identifiers = controls.identifiers;
        read.controls = controls.clause;
        read.controlsClosed = controls.closed;
        const qsizetype at = findKeyword(text, kControlsKeyword);
        read.afterControls = withoutFinalSemicolons(text.mid(at + controls.clause.size())).trimmed();
        QString before = withoutFinalSemicolons(text.left(at));
        const int beforeScope = takeLastScopeWord(before);
        read.scopeBeforeControls = beforeScope;
        if (beforeScope >= 0 && read.scope < 0) {
            read.scope = beforeScope;
            read.scopePlace = ScopePlace::BeforeControls;
        }
        text = before;
    }
    read.text = withoutFinalSemicolons(text).trimmed();
    read.kind = kindOf(read.text);
    return read;
}

QString SqlText::controlsClauseRefusal(const Statement &read)
{
    if (read.kind.isEmpty() || read.kind == QLatin1String("select"))
        return {};
    if (!read.controls.isEmpty() && !read.controlsClosed)
        return QStringLiteral("The controls clause has no closing parenthesis; the statement was not run: %1")
            .arg(read.controls);
    if (read.afterControls.isEmpty())
        return {};
    return QStringLiteral("Nothing may follow the controls clause of a statement that changes entries; "
                          "the statement was not run. Written after the clause: %1")
        .arg(read.afterControls);
}

QString SqlText::timeWordsInLowerCase(const QString &statement)
{
    static const QStringList words = {QStringLiteral("currenttimestamp"), QStringLiteral("currentendofday"),
                                      QStringLiteral("currentstartofday")};
    QString text = statement;
    walk(statement, 0, [&](qsizetype i) {
        for (const QString &word : words) {
            if (statement.size() - i >= word.size()
                && QStringView(statement).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                text.replace(i, word.size(), word);
                break;
            }
        }
        return false;
    });
    return text;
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
