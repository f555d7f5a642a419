#include "PasswordValueMasker.h"

#include <QRegularExpression>

namespace ombrel::util {

namespace {

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Walks a statement as its parser splits lists: a single or a double quote toggles one
// "quoted" switch (so a doubled quote inside a quoted value leaves it quoted), and a
// backslash escapes the character after it (so \' is a quote inside the value).
class Scanner
{
public:
    // Feeds one character; true when it stands outside quotes and is not escaped.
    bool plain(QChar c)
    {
        if (m_escaped) {
            m_escaped = false;
            return false;
        }
        if (c == QLatin1Char('\\')) {
            m_escaped = true;
            return false;
        }
        if (isQuote(c)) {
            m_quoted = !m_quoted;
            return false;
        }
        return !m_quoted;
    }

private:
    bool m_quoted = false;
    bool m_escaped = false;
};

// Top-level commas of text[open+1, close): the [start, end) ranges of the items.
QList<std::pair<qsizetype, qsizetype>> splitItems(const QString &text, qsizetype open, qsizetype close)
{
    QList<std::pair<qsizetype, qsizetype>> items;
    qsizetype start = open + 1;
    Scanner scanner;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (scanner.plain(text.at(i)) && text.at(i) == QLatin1Char(',')) {
            items.append({start, i});
            start = i + 1;
        }
    }
    items.append({start, close});
    return items;
}

// The "(" outside quotes that the ")" at text[close] closes; -1 if none.
qsizetype openingParen(const QString &text, qsizetype close)
{
    Scanner scanner;
    QList<qsizetype> open;
    for (qsizetype i = 0; i < close; ++i) {
        if (!scanner.plain(text.at(i)))
            continue;
        if (text.at(i) == QLatin1Char('('))
            open.append(i);
        else if (text.at(i) == QLatin1Char(')') && !open.isEmpty())
            open.removeLast();
    }
    return scanner.plain(text.at(close)) && !open.isEmpty() ? open.last() : -1;
}

// The last ")" outside quotes; -1 if none (an unclosed quote hides the rest).
qsizetype lastClosingParen(const QString &text, qsizetype from)
{
    Scanner scanner;
    qsizetype last = -1;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (scanner.plain(text.at(i)) && text.at(i) == QLatin1Char(')'))
            last = i;
    }
    return last;
}

// How deep text[at] stands inside parentheses (quotes respected).
int depthAt(const QString &text, qsizetype at)
{
    Scanner scanner;
    int depth = 0;
    for (qsizetype i = 0; i < at; ++i) {
        const QChar c = text.at(i);
        if (!scanner.plain(c))
            continue;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
    }
    return depth;
}

// Whether a keyword that ends a value starts at text[at], followed by a blank, ";", "(" or
// the end. The parsers cut SET lists at " where " and " do "; the statement runners take the
// control clause (" add ldapcontrols(") and a trailing scope word off first; inside a WHERE
// clause conditions also end at " and " and " or ".
bool keywordAt(const QString &text, qsizetype at, bool inWhere)
{
    static const QLatin1String clauseWords[] = {QLatin1String("where"),         QLatin1String("do"),
                                                QLatin1String("add ldapcontrols"), QLatin1String("subtreescope"),
                                                QLatin1String("onelevelscope"), QLatin1String("basescope"),
                                                QLatin1String("objectscope")};
    static const QLatin1String conditionWords[] = {QLatin1String("and"), QLatin1String("or")};
    const auto startsWith = [&](QLatin1String word) {
        if (text.size() - at < word.size()
            || QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = at + word.size();
        return after == text.size() || text.at(after).isSpace() || text.at(after) == QLatin1Char(';')
               || text.at(after) == QLatin1Char('(');
    };
    for (QLatin1String word : clauseWords) {
        if (startsWith(word))
            return true;
    }
    if (inWhere) {
        for (QLatin1String word : conditionWords) {
            if (startsWith(word))
                return true;
        }
    }
    return false;
}

// Whether text[at] stands after a WHERE keyword (outside quotes).
bool inWhereClause(const QString &text, qsizetype at)
{
    Scanner scanner;
    for (qsizetype i = 0; i + 1 < at; ++i) {
        if (scanner.plain(text.at(i)) && text.at(i).isSpace()
            && QStringView(text).mid(i + 1, 5).compare(QLatin1String("where"), Qt::CaseInsensitive) == 0
            && (i + 6 >= text.size() || text.at(i + 6).isSpace() || text.at(i + 6) == QLatin1Char('(')))
            return true;
    }
    return false;
}

// The end of the value that starts at text[start]: the first comma outside quotes, the
// closing parenthesis of the list or condition the value stands in, a keyword after a
// blank, or the end of the text. Trailing blanks are not part of the value.
qsizetype valueEnd(const QString &text, qsizetype start, bool insideParentheses, bool inWhere)
{
    Scanner scanner;
    int depth = 0;
    qsizetype end = text.size();
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!scanner.plain(c))
            continue;
        if (c == QLatin1Char(',')) {
            end = i;
            break;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0 && insideParentheses) {
                end = i;
                break;
            }
            if (depth > 0)
                --depth;
        } else if (c.isSpace() && i + 1 < text.size() && keywordAt(text, i + 1, inWhere)) {
            end = i;
            break;
        }
    }
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return end;
}

QString maskedValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return value;
    const QChar first = trimmed.at(0);
    if (isQuote(first))
        return first + PasswordValueMasker::mask + first;
    return PasswordValueMasker::mask;
}

// "userPassword;binary" names userPassword: options after ";" do not change the attribute.
QString baseName(const QString &column)
{
    const qsizetype semicolon = column.indexOf(QLatin1Char(';'));
    return (semicolon < 0 ? column : column.left(semicolon)).trimmed();
}

QString maskInsertValues(const QString &statement, const QStringList &attributes)
{
    static const QRegularExpression insertStart(QStringLiteral("^\\s*insert\\s+into\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!insertStart.match(statement).hasMatch())
        return statement;
    static const QRegularExpression valuesWord(QStringLiteral("\\)\\s*values\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch values = valuesWord.match(statement);
    if (!values.hasMatch())
        return statement;
    // The column list is the one that ends just before VALUES: the new entry's DN before it
    // may hold parentheses of its own ("cn=p(1)").
    const qsizetype colsClose = values.capturedStart();
    const qsizetype colsOpen = openingParen(statement, colsClose);
    if (colsOpen < 0)
        return statement;
    const qsizetype valsOpen = values.capturedEnd() - 1;
    // The value list runs to the statement's last ")"; without one (an unclosed quote, a
    // cut statement) to the end, so that nothing after a password value escapes the mask.
    qsizetype valsClose = lastClosingParen(statement, valsOpen + 1);
    if (valsClose < 0)
        valsClose = statement.size();

    const auto columns = splitItems(statement, colsOpen, colsClose);
    const auto vals = splitItems(statement, valsOpen, valsClose);
    QString out = statement;
    // Replace from the end so that earlier ranges stay valid.
    for (qsizetype i = qMin(columns.size(), vals.size()) - 1; i >= 0; --i) {
        const QString column = statement.mid(columns[i].first, columns[i].second - columns[i].first);
        if (!attributes.contains(baseName(column), Qt::CaseInsensitive))
            continue;
        const QString value = statement.mid(vals[i].first, vals[i].second - vals[i].first);
        qsizetype lead = 0;
        while (lead < value.size() && value.at(lead).isSpace())
            ++lead;
        out.replace(vals[i].first + lead, value.trimmed().size(), maskedValue(value));
    }
    return out;
}

} // namespace

QStringList PasswordValueMasker::builtInPasswordAttributes()
{
    return {QStringLiteral("userPassword"), QStringLiteral("unicodePwd")};
}

QString PasswordValueMasker::maskStatement(const QString &statement, const QStringList &passwordAttributes)
{
    QStringList names;
    for (const QString &a : passwordAttributes) {
        if (!a.trimmed().isEmpty())
            names.append(QRegularExpression::escape(a.trimmed()));
    }
    if (names.isEmpty() || statement.isEmpty())
        return statement;

    // The attribute (with options such as ";binary"), a comparison and the value's start.
    const QRegularExpression pair(
        QStringLiteral("(^|[\\s,(;|&!])(%1)((?:;[\\w-]+)*)(\\s*(?:[!<>~]?=|\\blike\\b)\\s*)")
            .arg(names.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    qsizetype from = 0;
    while (from < statement.size()) {
        const QRegularExpressionMatch m = pair.match(statement, from);
        if (!m.hasMatch())
            break;
        const qsizetype start = m.capturedEnd(4);
        const qsizetype end = valueEnd(statement, start, depthAt(statement, start) > 0,
                                       inWhereClause(statement, start));
        if (end > start) {
            out += statement.mid(last, start - last);
            out += maskedValue(statement.mid(start, end - start));
            last = end;
        }
        from = qMax(end, start);
        if (from == m.capturedStart())
            ++from;
    }
    out += statement.mid(last);
    return maskInsertValues(out, passwordAttributes);
}

} // namespace ombrel::util
