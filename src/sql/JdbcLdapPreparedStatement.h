#pragma once

#include "sql/JdbcLdapStatement.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ombrel::sql {

// The prepared statement of the driver surface: one text parsed once, its "?" filled by
// one-based index with typed setters (every value becomes text), run as a query or an update.
class JdbcLdapPreparedStatement : public JdbcLdapStatement
{
public:
    // Parses the text (the parser's errors pass through).
    JdbcLdapPreparedStatement(JndiLdapConnection *connection, const QString &sql);

    void setString(int index, const QString &value) { setVal(index, value); }
    void setBoolean(int index, bool value) { setVal(index, value ? QStringLiteral("true") : QStringLiteral("false")); }
    void setInt(int index, int value) { setVal(index, QString::number(value)); }
    void setLong(int index, qint64 value) { setVal(index, QString::number(value)); }
    // The shortest text that reads back to the same value, with a digit after the point, in
    // scientific form ("1.2345678E7") below 0.001 and from 10 000 000 on.
    void setDouble(int index, double value);
    void setFloat(int index, float value);
    void setDate(int index, const QDate &value) { setVal(index, value.toString(QStringLiteral("yyyy-MM-dd"))); }
    void setTime(int index, const QTime &value) { setVal(index, value.toString(QStringLiteral("HH:mm:ss"))); }
    // "yyyy-MM-dd HH:mm:ss." and the nanoseconds without trailing zeros ("0" for none).
    void setTimestamp(int index, const QDateTime &value, int nanos);
    void setNull(int index, int) { setVal(index, std::nullopt); }
    // At most `length` characters of the text: only the characters read, never padding.
    void setCharacterStream(int index, const QString &reader, int length) { setVal(index, reader.left(length)); }
    void setBytes(int index, const QByteArray &value) { setVal(index, QString::fromUtf8(value)); }

    LdapResultSet &executeQuery();
    int executeUpdate();
    bool execute();
    // Keeps the current statement in the batch and parses the text again for the next values.
    void addBatch();

    static QString doubleText(double value);
    static QString floatText(float value);

private:
    void setVal(int index, const std::optional<QString> &value);
    QString sql;
};

} // namespace ombrel::sql
