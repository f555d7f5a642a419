#include "PasswordValueMasker.h"

#include <QRegularExpression>

namespace ombrel::util {

namespace {

// Splits a parenthesised list at top-level commas, keeping quoted text together. Returns
// the [start, end) ranges of the items inside text[open+1, close).
QList<std::pair<qsizetype, qsizetype>> splitItems(const QString &text, qsizetype open, qsizetype close)
{
    QList<std::pair<qsizetype, qsizetype>> items;
    qsizetype start = open + 1;
    QChar quote;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(',')) {
            items.append({start, i});
            start = i + 1;
        }
    }
    items.append({start, close});
    return items;
}

// Index of the closing parenthesis that matches text[open], quotes respected; -1 if none.
qsizetype matchingParen(const QString &text, qsizetype open)
{
    QChar quote;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(')')) {
            return i;
        }
    }
    return -1;
}

QString maskedValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return value;
    const QChar first = trimmed.at(0);
    if (first == QLatin1Char('\'') || first == QLatin1Char('"'))
        return first + PasswordValueMasker::mask + first;
    return PasswordValueMasker::mask;
}

QString maskInsertValues(const QString &statement, const QStringList &attributes)
{
    static const QRegularExpression insertStart(QStringLiteral("^\\s*insert\\s+into\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!insertStart.match(statement).hasMatch())
        return statement;
    const qsizetype colsOpen = statement.indexOf(QLatin1Char('('));
    const qsizetype colsClose = colsOpen < 0 ? -1 : matchingParen(statement, colsOpen);
    if (colsClose < 0)
        return statement;
    static const QRegularExpression valuesWord(QStringLiteral("\\bvalues\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch values = valuesWord.match(statement, colsClose);
    if (!values.hasMatch())
        return statement;
    const qsizetype valsOpen = values.capturedEnd() - 1;
    const qsizetype valsClose = matchingParen(statement, valsOpen);
    if (valsClose < 0)
        return statement;

    const auto columns = splitItems(statement, colsOpen, colsClose);
    const auto vals = splitItems(statement, valsOpen, valsClose);
    QString out = statement;
    // Replace from the end so that earlier ranges stay valid.
    for (qsizetype i = qMin(columns.size(), vals.size()) - 1; i >= 0; --i) {
        const QString column = statement.mid(columns[i].first, columns[i].second - columns[i].first).trimmed();
        if (!attributes.contains(column, Qt::CaseInsensitive))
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

    const QRegularExpression pair(
        QStringLiteral("(^|[\\s,(;])(%1)(\\s*=\\s*)('[^']*'?|\"[^\"]*\"?|[^\\s,)]*)").arg(names.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = pair.globalMatch(statement);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(4) == 0)
            continue;
        out += statement.mid(last, m.capturedStart(4) - last);
        out += maskedValue(m.captured(4));
        last = m.capturedEnd(4);
    }
    out += statement.mid(last);
    return maskInsertValues(out, passwordAttributes);
}

} // namespace ombrel::util
