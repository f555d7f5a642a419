#include "SqlText.h"

#include "sql/MaskedValueCheck.h"
#include "sql/SQLException.h"
#include "sql/SqlTokens.h"

#include <QRegularExpression>

#include <functional>

namespace ombrel::sql {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('=')
           || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('.');
}

// Walks the text, calling `visit` with every position outside quotes (as SqlTokens reads
// them) that no backslash escapes; stops when it answers true. Returns whether the text ended
// inside a quote.
bool walk(const QString &text, qsizetype from, const std::function<bool(qsizetype)> &visit)
{
    const SqlTokens tokens(text);
    qsizetype next = 0;  // the next token that may be a quoted value
    for (qsizetype i = 0; i < text.size(); ++i) {
        while (next < tokens.size() && tokens.at(next).end <= i)
            ++next;
        if (next < tokens.size() && tokens.at(next).kind == SqlToken::Kind::Quoted && tokens.at(next).at <= i) {
            i = tokens.at(next).end - 1;
            continue;
        }
        if (text.at(i) == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (i >= from && visit(i))
            return false;
    }
    return tokens.unclosed();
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

bool SqlText::hasWordsOutsideQuotes(const QString &text, const QStringList &words)
{
    if (words.isEmpty())
        return false;
    const SqlTokens tokens(text);
    for (qsizetype i = 0; i + words.size() <= tokens.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < words.size() && all; ++k) {
            const SqlToken &token = tokens.at(i + k);
            all = token.kind == SqlToken::Kind::Word && token.text == words.at(k);
        }
        if (all)
            return true;
    }
    return false;
}

bool SqlText::hasClauseWord(const QString &text, const QString &clause)
{
    // A word of its own outside quotes: "Having=1" holds it, "behaving" does not.
    QString pattern = QRegularExpression::escape(clause.trimmed());
    pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    const QRegularExpression word(QStringLiteral("\\b") + pattern + QStringLiteral("\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(SqlTokens(text).outsideQuotes()).hasMatch();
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

bool SqlText::standsInQuotes(const QString &value)
{
    return !value.contains(QLatin1Char('\'')) && !value.contains(QLatin1Char('\\'));
}

QString SqlText::emptyValueMessage(const QString &attribute, const QString &statement)
{
    return QStringLiteral("Empty value for %1 in statement: %2").arg(attribute, statement.trimmed());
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

namespace {

// The scope of a scope word as it stands in a statement ("basescope", "onelevelscope",
// "subtreescope", any letter case); -1 for any other word.
int scopeOfWord(const SqlToken &token)
{
    if (token.kind != SqlToken::Kind::Word)
        return -1;
    if (token.isWord(QLatin1String("basescope")))
        return 0;
    if (token.isWord(QLatin1String("onelevelscope")))
        return 1;
    if (token.isWord(QLatin1String("subtreescope")))
        return 2;
    return -1;
}

// Whether token i stands where a statement's base begins: the first token after FROM, INTO or
// an UPDATE's first word (UPDATE, UPDATEADD, UPDATEREPLACE).
bool startsBase(const SqlTokens &tokens, qsizetype i)
{
    if (i < 1)
        return false;
    const SqlToken &before = tokens.at(i - 1);
    if (before.isWord(QLatin1String("from")) || before.isWord(QLatin1String("into")))
        return true;
    return i == 1 && before.kind == SqlToken::Kind::Word && SqlText::kindOf(before.text).startsWith(QLatin1String("update"));
}

// Whether the ";" at i is the engine's scope prefix ("subTreeScope;ou=x"): a scope name
// touching it before and a word touching it after, where a base begins. Anywhere else a ";"
// after a scope word ends the statement ("... basescope;update ..." is two statements).
bool isScopePrefix(const SqlTokens &tokens, qsizetype i)
{
    return i > 0 && i + 1 < tokens.size() && tokens.touchesPrevious(i) && tokens.touchesPrevious(i + 1)
           && tokens.at(i - 1).kind == SqlToken::Kind::Word && SqlText::scopeOfName(tokens.at(i - 1).text) >= 0
           && !tokens.at(i + 1).isSymbol(';') && startsBase(tokens, i - 1);
}

bool startsStatement(const SqlToken &token)
{
    return token.kind == SqlToken::Kind::Word && !SqlText::kindOf(token.text).isEmpty();
}

// The words that may follow a quoted value: list separators, the clause words after a value
// and the controls clause.
bool mayFollowQuote(const SqlToken &token)
{
    if (token.isSymbol(',') || token.isSymbol(')') || token.isSymbol(';'))
        return true;
    for (const char *word : {"where", "and", "or", "order", "do", "add"}) {
        if (token.isWord(QLatin1String(word)))
            return true;
    }
    return scopeOfWord(token) >= 0;
}

QString scopeNameOf(int scope)
{
    return scope == 0 ? QStringLiteral("basescope") : scope == 1 ? QStringLiteral("onelevelscope") : QStringLiteral("subtreescope");
}

// The grammar's refusal of a statement's tokens; empty when they may run. Sets joinedAt when a
// second statement follows a ";".
QString grammarRefusal(const SqlTokens &tokens, qsizetype &joinedAt)
{
    const QString &text = tokens.text();
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &token = tokens.at(i);
        if (!token.isSymbol(';') || isScopePrefix(tokens, i))
            continue;
        qsizetype next = i + 1;
        while (next < tokens.size() && (tokens.at(next).isSymbol(';') || scopeOfWord(tokens.at(next)) >= 0))
            ++next;
        if (next == tokens.size())
            break;  // the final ";" (a scope word may stand after it)
        const QString rest = text.mid(tokens.at(next).at).trimmed();
        if (startsStatement(tokens.at(next))) {
            joinedAt = tokens.at(next).at;
            return QStringLiteral("Two statements in one text: the text after \";\" is another "
                                  "statement, and nothing was run. The other statement: %1")
                .arg(rest);
        }
        return QStringLiteral("Nothing may follow the \";\" that ends a statement; the statement was not run. "
                              "Written after it: %1")
            .arg(rest);
    }
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &token = tokens.at(i);
        if (token.kind != SqlToken::Kind::Quoted)
            continue;
        // A scope word is taken out wherever it stands: what follows the value is the first
        // token after the scope words ("'x' basescope update ..." is text after 'x').
        qsizetype next = i + 1;
        while (next < tokens.size() && scopeOfWord(tokens.at(next)) >= 0
               && !(next + 1 < tokens.size() && isScopePrefix(tokens, next + 1)))
            ++next;
        if (next >= tokens.size() || mayFollowQuote(tokens.at(next)))
            continue;
        qsizetype last = next;
        while (last + 1 < tokens.size() && !mayFollowQuote(tokens.at(last + 1)))
            ++last;
        const SqlToken &after = tokens.at(next);
        return SqlText::textAfterQuoteMessage(token.text, text.mid(after.at, tokens.at(last).end - after.at));
    }
    // An INSERT ends with its VALUES list: after its closing parenthesis only scope words, the
    // controls clause and the final ";" may stand ("... values ('x') delete from ..." is two
    // statements without a ";").
    if (tokens.size() > 0 && tokens.at(0).isWord(QLatin1String("insert"))) {
        qsizetype values = 1;
        while (values < tokens.size() && !tokens.at(values).isWord(QLatin1String("values")))
            ++values;
        qsizetype close = -1;
        if (values + 1 < tokens.size() && tokens.at(values + 1).isSymbol('(')) {
            int depth = 0;
            for (qsizetype j = values + 1; j < tokens.size() && close < 0; ++j) {
                if (tokens.at(j).isSymbol('('))
                    ++depth;
                else if (tokens.at(j).isSymbol(')') && --depth == 0)
                    close = j;
            }
        }
        for (qsizetype j = close < 0 ? tokens.size() : close + 1; j < tokens.size(); ++j) {
            const SqlToken &after = tokens.at(j);
            if (after.isSymbol(';') || scopeOfWord(after) >= 0)
                continue;
            if (after.isWord(QLatin1String("add")))
                break;  // the controls clause, read on its own
            return QStringLiteral("Text after the VALUES list is no part of the statement; the statement was not run. "
                                  "Written after it: %1")
                .arg(text.mid(after.at).trimmed());
        }
    }
    int scope = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const int s = scopeOfWord(tokens.at(i));
        if (s < 0 || (i + 1 < tokens.size() && isScopePrefix(tokens, i + 1)))
            continue;
        if (scope >= 0 && s != scope)
            return QStringLiteral("The statement names two different scopes, %1 and %2; write one scope word. "
                                  "The statement was not run.")
                .arg(scopeNameOf(scope), scopeNameOf(s));
        scope = s;
    }
    return {};
}

} // namespace

QString SqlText::textAfterQuoteMessage(const QString &quoted, const QString &after)
{
    return QStringLiteral("Text after the quoted value %1 is no part of the statement; the statement was not run. "
                          "Written after it: %2")
        .arg(quoted, after.trimmed());
}

SqlText::Statement SqlText::readStatement(const QString &statement)
{
    Statement read;
    read.typed = statement.trimmed();
    const SqlTokens tokens(read.typed);
    read.refusal = grammarRefusal(tokens, read.joinedAt);
    if (read.refusal.isEmpty())
        read.refusal = MaskedValueCheck::refusalOf(tokens);  // a password shown masked is no password

    // The scope words taken out wherever they stand outside quotes.
    QString text;
    qsizetype copied = 0;
    QList<qsizetype> scopeAt;  // where each word stood in the text without them
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &token = tokens.at(i);
        const int scope = scopeOfWord(token);
        if (scope < 0 || (i + 1 < tokens.size() && isScopePrefix(tokens, i + 1)))
            continue;
        // The word goes with the blanks before it.
        qsizetype from = token.at;
        while (from > copied && read.typed.at(from - 1).isSpace())
            --from;
        text += read.typed.mid(copied, from - copied);
        copied = token.end;
        scopeAt << text.size();
        if (read.scope < 0)
            read.scope = scope;
    }
    text += read.typed.mid(copied);

    const Controls controls = splitControls(text);
    if (controls.identifiers) {
        read.identifiers = controls.identifiers;
        read.controls = controls.clause;
        read.controlsClosed = controls.closed;
        const qsizetype at = findKeyword(text, kControlsKeyword);
        read.afterControls = withoutFinalSemicolons(text.mid(at + controls.clause.size())).trimmed();
        if (!scopeAt.isEmpty() && scopeAt.first() <= at)
            read.scopeBeforeControls = read.scope;
        text = text.left(at);
    }
    read.text = withoutFinalSemicolons(text).trimmed();
    read.kind = kindOf(read.text);
    return read;
}

QString SqlText::refusalOf(const Statement &read)
{
    if (!read.refusal.isEmpty())
        return read.refusal;
    return controlsClauseRefusal(read);
}

SqlText::Value SqlText::readValue(const QString &written)
{
    const QString trimmed = written.trimmed();
    const SqlTokens tokens(trimmed);
    if (tokens.size() == 0 || tokens.at(0).kind != SqlToken::Kind::Quoted || tokens.at(0).at != 0)
        return {trimmed, false};
    const SqlToken &quoted = tokens.at(0);
    if (!quoted.closed)
        throw SQLException(QStringLiteral("Unclosed quote in statement"));
    if (quoted.end < trimmed.size())
        throw SQLException(textAfterQuoteMessage(quoted.text, trimmed.mid(quoted.end)));
    return {quoted.value, true};
}

std::optional<std::pair<qsizetype, qsizetype>> SqlText::countColumn(const QString &statement)
{
    // The count column as the dialect writes it: the word count, anything, then "(*)".
    static const QRegularExpression count(QStringLiteral("count.*\\(\\s*\\*\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = count.match(SqlTokens(statement).outsideQuotes());
    if (!match.hasMatch())
        return std::nullopt;
    return std::make_pair(match.capturedStart(), match.capturedLength());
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
