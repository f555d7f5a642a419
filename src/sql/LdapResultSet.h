#pragma once

#include <QString>

#include <optional>

namespace ombrel::sql {

class JdbcLdapStatement;
class JndiLdapConnection;
class UnpackResults;

// The read-only cursor of the driver surface over the rows of one search. Positions are
// zero-based (-1 before the first row); column indexes one-based. A column that the row
// lacks reads as "" with wasNull() set. last() and afterLast() read the rest of the result
// first, so they mean its real end.
class LdapResultSet
{
public:
    LdapResultSet(JndiLdapConnection *con, JdbcLdapStatement *statement, UnpackResults *unpack, const QString &baseDN);

    bool next() { return moveTo(pos + 1); }
    bool previous() { return moveTo(pos - 1); }
    bool relative(int n) { return moveTo(pos + n); }
    bool absolute(int n) { return moveTo(n); }
    bool first() { return moveTo(0); }
    bool last();
    void beforeFirst() { moveTo(-1); }
    void afterLast();
    bool isBeforeFirst() const { return pos == -1; }
    bool isFirst() const { return pos == 0; }
    bool isLast() const;
    bool isAfterLast() const;
    int getRow() const { return pos; }

    // Throws SQLException "Invalid row position" when not on a row; "Field <c> Does not
    // Exist" for an index outside the columns.
    QString getString(int column);
    QString getString(const QString &name);
    bool getBoolean(int column) { return getString(column).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }
    // Throws std::invalid_argument when the text is no number.
    int getInt(int column);
    qint64 getLong(int column);
    int findColumn(const QString &name) const;
    bool wasNull() const { return m_wasNull; }
    JdbcLdapStatement *getStatement() const { return statement; }
    // Column count, names and type names ("Illegal Type" for an unknown code).
    int getColumnCount() const;
    QString getColumnName(int column) const;
    int getColumnType(int column) const;
    QString getColumnTypeName(int column) const;

private:
    bool moveTo(int position);
    void readAll();
    int count() const;
    // The current row's value in that slot of the rows (see UnpackResults).
    QString read(int slot);

    JndiLdapConnection *con;
    JdbcLdapStatement *statement;
    UnpackResults *unpack;
    QString baseDN;
    int pos = -1;
    bool onRow = false;
    bool m_wasNull = false;
};

} // namespace ombrel::sql
