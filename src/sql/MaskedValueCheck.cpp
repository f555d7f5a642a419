#include "MaskedValueCheck.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlTokens.h"
#include "util/PasswordValueMasker.h"

namespace ombrel::sql {

namespace {

using Range = std::pair<qsizetype, qsizetype>;  // tokens [first, second)

bool isOperatorChar(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('~')
           || c == QLatin1Char('!');
}

// Where the first comparison sign of a word starts; -1 for none.
qsizetype operatorAt(const QString &word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (isOperatorChar(word.at(i)))
            return i;
    }
    return -1;
}

qsizetype operatorEnd(const QString &word, qsizetype at)
{
    while (at < word.size() && isOperatorChar(word.at(at)))
        ++at;
    return at;
}

// The attribute description as written, without the filter operators a condition may start
// with ("(!userPassword=x)", "(&userPassword=x)").
QString writtenName(const QString &description)
{
    qsizetype start = 0;
    while (start < description.size()
           && (description.at(start) == QLatin1Char('&') || description.at(start) == QLatin1Char('|')
               || description.at(start) == QLatin1Char('!')))
        ++start;
    return description.mid(start).trimmed();
}

// "userPassword;binary" names userPassword: options do not change the attribute.
bool isPasswordAttribute(const QString &description, const QStringList &passwordAttributes)
{
    const QString name = writtenName(description);
    const qsizetype semicolon = name.indexOf(QLatin1Char(';'));
    const QString base = (semicolon < 0 ? name : name.left(semicolon)).trimmed();
    return !base.isEmpty() && passwordAttributes.contains(base, Qt::CaseInsensitive);
}

// A value token that is the mask alone: quoted with either quote, or a word of its own.
bool isMask(const SqlToken &token)
{
    if (token.kind == SqlToken::Kind::Quoted)
        return token.closed && token.value == util::PasswordValueMasker::mask;
    return token.kind == SqlToken::Kind::Word && token.text == util::PasswordValueMasker::mask;
}

// The attribute=value pairs outside quotes whose attribute is a password attribute and whose
// value is the mask. The sign stands in the attribute's word ("userPassword='x'",
// "userPassword!=x") or in a word of its own ("userPassword = 'x'", "userPassword like 'x'");
// options may follow the name after ";" without a blank.
void maskedPairs(const SqlTokens &t, const QStringList &passwordAttributes, QStringList *out)
{
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (t.at(i).kind != SqlToken::Kind::Word)
            continue;
        QString description = t.at(i).text;
        qsizetype last = i;
        while (operatorAt(description) < 0 && last + 2 < n && t.at(last + 1).isSymbol(';')
               && t.touchesPrevious(last + 1) && t.at(last + 2).kind == SqlToken::Kind::Word
               && t.touchesPrevious(last + 2)) {
            description += QLatin1Char(';') + t.at(last + 2).text;
            last += 2;
        }
        QString name;
        QString valueText;       // the value written in the same word as the sign
        qsizetype valueToken = -1;  // else the token of the value
        if (const qsizetype sign = operatorAt(description); sign >= 0) {
            name = description.left(sign);
            valueText = description.mid(operatorEnd(description, sign));
            if (valueText.isEmpty())
                valueToken = last + 1;
        } else {
            name = description;
            if (last + 1 >= n || t.at(last + 1).kind != SqlToken::Kind::Word)
                continue;
            const SqlToken &word = t.at(last + 1);
            if (word.isWord(QLatin1String("like"))) {
                valueToken = last + 2;
            } else if (operatorAt(word.text) == 0) {
                valueText = word.text.mid(operatorEnd(word.text, 0));
                if (valueText.isEmpty())
                    valueToken = last + 2;
            } else {
                continue;
            }
        }
        if (!isPasswordAttribute(name, passwordAttributes))
            continue;
        const bool masked = valueToken < 0 ? valueText == util::PasswordValueMasker::mask
                                           : valueToken < n && isMask(t.at(valueToken));
        if (masked)
            out->append(writtenName(name));
    }
}

// The items of the list between the parentheses at `open` and `close`: token ranges between
// the commas of its own level.
QList<Range> listItems(const SqlTokens &t, qsizetype open, qsizetype close)
{
    QList<Range> items;
    qsizetype start = open + 1;
    int depth = 0;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (t.at(i).isSymbol('('))
            ++depth;
        else if (t.at(i).isSymbol(')') && depth > 0)
            --depth;
        else if (depth == 0 && t.at(i).isSymbol(',')) {
            items.append({start, i});
            start = i + 1;
        }
    }
    items.append({start, close});
    return items;
}

// An INSERT's values at the places of password columns: the column list is the parenthesised
// list just before VALUES (a DN before it may hold parentheses of its own), the value list the
// one after it, to its closing parenthesis or the end.
void maskedInsertValues(const SqlTokens &t, const QStringList &passwordAttributes, QStringList *out)
{
    const qsizetype n = t.size();
    if (n == 0 || !t.at(0).isWord(QLatin1String("insert")))
        return;
    qsizetype values = -1;
    for (qsizetype i = 1; i + 1 < n && values < 0; ++i) {
        if (t.at(i).isWord(QLatin1String("values")) && t.at(i + 1).isSymbol('('))
            values = i;
    }
    if (values < 1 || !t.at(values - 1).isSymbol(')'))
        return;
    qsizetype open = -1;
    int depth = 0;
    for (qsizetype i = values - 1; i >= 0 && open < 0; --i) {
        if (t.at(i).isSymbol(')'))
            ++depth;
        else if (t.at(i).isSymbol('(') && --depth == 0)
            open = i;
    }
    if (open < 0)
        return;
    qsizetype close = n;
    depth = 0;
    for (qsizetype i = values + 1; i < n && close == n; ++i) {
        if (t.at(i).isSymbol('('))
            ++depth;
        else if (t.at(i).isSymbol(')') && --depth == 0)
            close = i;
    }
    const QList<Range> columns = listItems(t, open, values - 1);
    const QList<Range> vals = listItems(t, values + 1, close);
    for (qsizetype k = 0; k < std::min(columns.size(), vals.size()); ++k) {
        QString column;
        for (qsizetype i = columns.at(k).first; i < columns.at(k).second; ++i)
            column += t.at(i).text;
        const Range value = vals.at(k);
        if (isPasswordAttribute(column, passwordAttributes) && value.second - value.first == 1
            && isMask(t.at(value.first)))
            out->append(writtenName(column));
    }
}

} // namespace

QStringList MaskedValueCheck::maskedAttributes(const SqlTokens &tokens, const QStringList &passwordAttributes)
{
    QStringList named;
    if (!tokens.text().contains(util::PasswordValueMasker::mask))
        return named;
    maskedPairs(tokens, passwordAttributes, &named);
    maskedInsertValues(tokens, passwordAttributes, &named);
    return named;
}

QString MaskedValueCheck::refusalOf(const SqlTokens &tokens)
{
    // Most statements hold no mask at all: the settings are asked only for those that do.
    if (!tokens.text().contains(util::PasswordValueMasker::mask))
        return {};
    const QStringList named = maskedAttributes(tokens, singletons::ReadWriteFileSingleton::passwordAttributes());
    return named.isEmpty() ? QString() : message(named.first());
}

QString MaskedValueCheck::refusalOf(const QString &statement)
{
    return refusalOf(SqlTokens(statement));
}

QString MaskedValueCheck::message(const QString &attribute)
{
    return QStringLiteral("The value of %1 is shown masked (%2) and is not the password: type the password again; "
                          "the statement was not run.")
        .arg(attribute, util::PasswordValueMasker::mask);
}

} // namespace ombrel::sql
