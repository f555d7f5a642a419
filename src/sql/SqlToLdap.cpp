#include "SqlToLdap.h"

#include "util/LogCategories.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"
#include "sql/SqlTimeContext.h"
#include "sql/SqlTokens.h"
#include "util/PasswordValueMasker.h"

#include <QMutex>
#include <QRegularExpression>

#include <memory>

namespace ombrel::sql {

namespace {

using NodePtr = std::shared_ptr<Node>;

QMutex &listenerMutex()
{
    static QMutex mutex;
    return mutex;
}

SqlToLdap::StatusListener &statusListener()
{
    static SqlToLdap::StatusListener listener;
    return listener;
}

bool isKeyword(const QString &word)
{
    return word.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("IS"), Qt::CaseInsensitive) == 0;
}

// Takes the buffer's last word as a keyword when it is one: the text before it becomes a
// condition token, the keyword a token of its own. A buffer that is only NOT becomes a token
// (and the caller goes on as if nothing was taken).
bool addToList(QStringList &tokens, QString &buffer, qsizetype &lastBlank,
               const std::optional<SqlToLdap::AliasMap> &aliases, const QString &connectionName)
{
    if (buffer.trimmed().compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0) {
        tokens << buffer.trimmed();
        buffer.clear();
        lastBlank = -1;
        return false;
    }
    const QString word = lastBlank >= 0 ? buffer.mid(lastBlank + 1) : buffer;
    if (!isKeyword(word))
        return false;
    const QString before = lastBlank >= 0 ? buffer.left(lastBlank).trimmed() : QString();
    if (!before.isEmpty())
        tokens << SqlToLdap::transformToFilter(before, aliases, connectionName);
    tokens << word.trimmed();
    buffer.clear();
    lastBlank = -1;
    return true;
}

void combine(const NodePtr &op, QList<NodePtr> &operands, const QString &where)
{
    if (op->type == Node::TYPE_LPAR)
        return;
    const int needed = op->type == Node::TYPE_NOT ? 1 : 2;
    if (operands.size() < needed)
        throw SQLException(QStringLiteral("Incomplete WHERE clause: ") + where);
    op->r = operands.takeLast();
    if (needed == 2)
        op->l = operands.takeLast();
    operands.append(op);
}

} // namespace

SqlToLdap::SqlToLdap(const QString &connectionName) : m_connectionName(connectionName)
{
    order.insert(QStringLiteral("NOT"), Node::TYPE_NOT);
    order.insert(QStringLiteral("AND"), Node::TYPE_AND);
    order.insert(QStringLiteral("OR"), Node::TYPE_OR);
    order.insert(QStringLiteral(")"), Node::TYPE_RPAR);
}

void SqlToLdap::setStatusListener(StatusListener listener)
{
    QMutexLocker lock(&listenerMutex());
    statusListener() = std::move(listener);
}

QStringList SqlToLdap::inOrder(const QString &where, const std::optional<AliasMap> &aliases) const
{
    // Where the quoted values stand, as the statement tokenizer reads them: inside one, no
    // blank, keyword or parenthesis cuts the condition.
    QList<bool> inQuotes(where.size(), false);
    const SqlTokens read(where);
    for (const SqlToken &token : read.tokens()) {
        if (token.kind == SqlToken::Kind::Quoted)
            for (qsizetype i = token.at; i < token.end; ++i)
                inQuotes[i] = true;
    }
    QStringList tokens;
    QString buffer;
    qsizetype lastBlank = -1;
    for (qsizetype i = 0; i < where.size(); ++i) {
        const QChar c = where.at(i);
        if (inQuotes.at(i)) {
            // Parentheses inside a quoted value are escaped so that they stay part of it.
            if (c == QLatin1Char('('))
                buffer += QStringLiteral("\\28");
            else if (c == QLatin1Char(')'))
                buffer += QStringLiteral("\\29");
            else
                buffer += c;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            buffer += c;
            if (i + 1 < where.size())
                buffer += where.at(++i);
            continue;
        }
        if (c == QLatin1Char(' ')) {
            if (!addToList(tokens, buffer, lastBlank, aliases, m_connectionName)) {
                buffer += c;
                lastBlank = buffer.size() - 1;
            }
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            if (!buffer.isEmpty() && !addToList(tokens, buffer, lastBlank, aliases, m_connectionName)) {
                const QString text = buffer.trimmed();
                if (!text.isEmpty())
                    tokens << transformToFilter(text, aliases, m_connectionName);
            }
            buffer.clear();
            lastBlank = -1;
            tokens << QString(c);
        } else {
            buffer += c;
        }
    }
    if (!buffer.trimmed().isEmpty())
        tokens << transformToFilter(buffer, aliases, m_connectionName);
    return tokens;
}

namespace {

// "%" is the wildcard; "\%" is a literal percent sign.
QString withWildcards(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            if (!out.isEmpty() && out.back() == QLatin1Char('\\'))
                out.back() = QLatin1Char('%');
            else
                out += QLatin1Char('*');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString SqlToLdap::transformToFilter(const QString &condition, const std::optional<AliasMap> &aliases,
                                    const QString &connectionName)
{
    const QString text = condition.trimmed();
    // LIKE and the operators are read outside quotes only: a quoted value holding "!=", ">="
    // or " like " is text.
    const QString outside = SqlTokens(text).outsideQuotes();
    QString op;
    qsizetype opAt = -1;
    qsizetype opLength = 0;
    static const QRegularExpression like(QStringLiteral("\\slike\\s"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = like.match(outside); m.hasMatch()) {
        op = QStringLiteral("=");
        opAt = m.capturedStart();
        opLength = m.capturedLength();
    } else {
        for (const QString &candidate : operators) {
            const qsizetype at = outside.indexOf(candidate);
            if (at >= 0) {
                op = candidate;
                opAt = at;
                opLength = candidate.size();
                break;
            }
        }
    }
    if (opAt <= 0) {
        // No comparison (a word before IS, NULL) or nothing before it: the text as written.
        QString plain = text;
        if (plain.startsWith(QLatin1Char('\'')))
            plain.remove(0, 1);
        plain = withWildcards(plain);
        if (plain.endsWith(QLatin1Char('\'')) && !plain.endsWith(QLatin1String("\\'")))
            plain.chop(1);
        return checkForTimeStampAttribute(plain, connectionName);
    }
    QString name = text.left(opAt).trimmed();
    const SqlText::Value value = SqlText::readValue(text.mid(opAt + opLength));
    if (op == QLatin1String("=") && aliases) {
        const auto it = aliases->constFind(name);
        if (it != aliases->constEnd())
            name = it.value();
    }
    QString item = name + op + withWildcards(value.text);
    // A quoted value is text as written: a time word in quotes is no time. A time word is
    // resolved from the condition as written (its errors name it so).
    if (!value.quoted && SqlTimeContext::holdsTimeWord(value.text))
        item = checkForTimeStampAttribute(name + QLatin1Char(' ') + text.mid(opAt).trimmed(), connectionName);
    if (op == QLatin1String("!="))
        return QStringLiteral("!(") + name + QLatin1Char('=') + item.mid(name.size() + op.size()) + QLatin1Char(')');
    return item;
}

QString SqlToLdap::checkForTimeStampAttribute(const QString &condition, const QString &connectionName)
{
    if (!SqlTimeContext::holdsTimeWord(condition))
        return condition;
    QString op;
    qsizetype at = -1;
    for (const QString &candidate : operators) {
        at = condition.indexOf(candidate);
        if (at >= 0) {
            op = candidate;
            break;
        }
    }
    if (at <= 0) {
        // The offset is checked first: an incomplete one is the message the user needs.
        SqlTimeContext::resolve(condition, SqlTimeContext::current().now());
        throw SQLException(SqlTimeContext::noOperator + condition);
    }
    const QString attribute = condition.left(at).trimmed();
    const QString valueText = condition.mid(at + op.size()).trimmed();
    const std::optional<QString> value = SqlTimeContext::timeValueFor(attribute, valueText, connectionName, condition);
    if (!value)  // the time word stands before the operator: no time value to compute
        throw SQLException(SqlTimeContext::notATimeAttribute + condition);
    return attribute + op + *value;
}

QString SqlToLdap::conditionRefusal(const QString &condition, const QString &where)
{
    // Every condition compares: "=" (also in "~=", ">=", "<=", and "=*" of IS NULL).
    if (!condition.contains(QLatin1Char('=')))
        return QStringLiteral("The WHERE condition %1 compares with none of =, !=, >=, <=, ~=, LIKE or IS NULL; the "
                              "directory would refuse it, so the statement was not run. WHERE: %2")
            .arg(condition.trimmed(), where.trimmed());
    // A backslash stands before two hexadecimal digits or before one of ( ) * \, as the
    // directory reads a filter value.
    const auto isHex = [](QChar c) { return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')); };
    for (qsizetype i = 0; i < condition.size(); ++i) {
        if (condition.at(i) != QLatin1Char('\\'))
            continue;
        const QChar next = i + 1 < condition.size() ? condition.at(i + 1) : QChar();
        if (i + 2 < condition.size() && isHex(next) && isHex(condition.at(i + 2))) {
            i += 2;
        } else if (next == QLatin1Char('(') || next == QLatin1Char(')') || next == QLatin1Char('*')
                   || next == QLatin1Char('\\')) {
            i += 1;
        } else {
            return QStringLiteral("The WHERE condition %1 cannot be sent: a backslash in a value stands before two "
                                  "hexadecimal digits (\\27 for an apostrophe) or one of ( ) * \\. The statement "
                                  "was not run. WHERE: %2")
                .arg(condition.trimmed(), where.trimmed());
        }
    }
    return {};
}

QString SqlToLdap::convertToLdap(const QString &where, const std::optional<AliasMap> &aliases) const
{
    const QStringList tokens = inOrder(where, aliases);
    if (tokens.isEmpty())
        throw SQLException(QStringLiteral("Empty WHERE clause"));
    QList<NodePtr> operands;
    QList<NodePtr> ops;
    QList<NodePtr> elements;  // every condition, as it goes into the filter
    // An operator on the stack binds tighter than the one arriving.
    auto lastNodeGreater = [&ops](int precedence) { return !ops.isEmpty() && precedence < ops.last()->type; };

    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens.at(i);
        const QString upper = token.toUpper();
        if (upper == QLatin1String("(")) {
            ops.append(std::make_shared<Node>(Node::TYPE_LPAR));
        } else if (upper == QLatin1String(")")) {
            bool opened = false;
            while (!ops.isEmpty()) {
                const NodePtr op = ops.takeLast();
                if (op->type == Node::TYPE_LPAR) {
                    opened = true;
                    break;
                }
                combine(op, operands, where);
            }
            if (!opened)
                throw SQLException(unbalancedWhere + where.trimmed());
        } else if (upper == QLatin1String("AND") || upper == QLatin1String("OR") || upper == QLatin1String("NOT")) {
            const int precedence = order.value(upper);
            if (lastNodeGreater(precedence)) {
                while (lastNodeGreater(precedence))
                    combine(ops.takeLast(), operands, where);
                if (!ops.isEmpty() && ops.last()->type == precedence)
                    combine(ops.takeLast(), operands, where);
            }
            ops.append(std::make_shared<Node>(precedence));
        } else if (upper == QLatin1String("IS")) {
            const QString next = i + 1 < tokens.size() ? tokens.at(i + 1).toUpper() : QString();
            const QString after = i + 2 < tokens.size() ? tokens.at(i + 2).toUpper() : QString();
            bool isNull = false;
            if (next == QLatin1String("NULL")) {
                isNull = true;
                i += 1;
            } else if (next == QLatin1String("NOT") && after == QLatin1String("NULL")) {
                i += 2;
            } else {
                throw SQLException(QStringLiteral("Unexpected token near IS"));
            }
            if (operands.isEmpty() || operands.last()->type != Node::TYPE_ELEMENT)
                throw SQLException(QStringLiteral("Unexpected token near IS"));
            QString value = operands.last()->val.value_or(QString());
            if (aliases && aliases->contains(value))
                value = aliases->value(value);
            operands.last()->val = isNull ? QStringLiteral("!(") + value + QStringLiteral("=*)") : value + QStringLiteral("=*");
        } else {
            operands.append(std::make_shared<Node>(Node::TYPE_ELEMENT, token));
            elements << operands.last();
        }
    }
    // A condition the server would refuse ("Bad search filter") is refused here, naming it.
    for (const NodePtr &element : std::as_const(elements)) {
        if (const QString refusal = conditionRefusal(element->val.value_or(QString()), where); !refusal.isEmpty())
            throw SQLException(refusal);
    }
    // A "(" never closed would otherwise be dropped, and the filter would mean something else.
    for (const NodePtr &op : std::as_const(ops)) {
        if (op->type == Node::TYPE_LPAR)
            throw SQLException(unbalancedWhere + where.trimmed());
    }
    while (!ops.isEmpty())
        combine(ops.takeLast(), operands, where);
    if (operands.size() != 1)
        throw SQLException(QStringLiteral("Incomplete WHERE clause: ") + where);

    QString filter;
    operands.first()->traverse(filter);
    StatusListener listener;
    {
        QMutexLocker lock(&listenerMutex());
        listener = statusListener();
    }
    if (listener) {
        try {
            // The status line never shows a password value that the WHERE compares with, also
            // of an attribute bound to a password editor, as History and the log mask it.
            listener(QStringLiteral("SQLLDAP Filter:")
                     + util::PasswordValueMasker::maskStatement(
                         filter, singletons::ReadWriteFileSingleton::passwordAttributes()));
        } catch (const std::exception &e) {
            // The status line is only a courtesy: the filter stands without it.
            qCWarning(util::lcUtil).noquote() << e.what();
        }
    }
    return filter;
}

} // namespace ombrel::sql
