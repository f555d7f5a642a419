#include "JdbcLdapPreparedStatement.h"

#include "sql/SQLException.h"

#include <charconv>
#include <cmath>

namespace ombrel::sql {

namespace {

template<typename T>
QString javaText(T value)
{
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const T magnitude = std::abs(value);
    const bool scientific = magnitude < T(1e-3) || magnitude >= T(1e7);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      scientific ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!scientific)
        return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
    // "1.2345678e+07" -> "1.2345678E7"
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    if (!mantissa.contains(QLatin1Char('.')))
        mantissa += QStringLiteral(".0");
    const int exponent = text.mid(e + 1).toInt();
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

} // namespace

JdbcLdapPreparedStatement::JdbcLdapPreparedStatement(JndiLdapConnection *connection, const QString &text)
    : JdbcLdapStatement(connection), sql(text)
{
    loadSQL(text);
}

QString JdbcLdapPreparedStatement::doubleText(double value)
{
    return javaText(value);
}

QString JdbcLdapPreparedStatement::floatText(float value)
{
    return javaText(value);
}

void JdbcLdapPreparedStatement::setDouble(int index, double value)
{
    setVal(index, doubleText(value));
}

void JdbcLdapPreparedStatement::setFloat(int index, float value)
{
    setVal(index, floatText(value));
}

void JdbcLdapPreparedStatement::setTimestamp(int index, const QDateTime &value, int nanos)
{
    QString fraction = QStringLiteral("%1").arg(nanos, 9, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    setVal(index, value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) + fraction);
}

void JdbcLdapPreparedStatement::setVal(int index, const std::optional<QString> &value)
{
    stmt->setValue(index - 1, value);
}

LdapResultSet &JdbcLdapPreparedStatement::executeQuery()
{
    return runQuery();
}

int JdbcLdapPreparedStatement::executeUpdate()
{
    return stmt->executeUpdate().value_or(-1);
}

bool JdbcLdapPreparedStatement::execute()
{
    if (!stmt->isUpdate()) {
        executeQuery();
        return true;
    }
    executeUpdate();
    return false;
}

void JdbcLdapPreparedStatement::addBatch()
{
    if (!stmt->isUpdate())
        throw SQLException(sql + QStringLiteral(" is not an update"));
    statements << stmt;
    loadSQL(sql);
}

} // namespace ombrel::sql
