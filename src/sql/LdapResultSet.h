#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QTextStream>
#include <QUrl>

#include <memory>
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
    // Every getter below has both forms: by one-based column index and by column label, the
    // label read as getString(name) reads it.
    bool getBoolean(int column) { return isTrue(getString(column)); }
    bool getBoolean(const QString &name) { return isTrue(getString(name)); }
    // The text itself, as getString (the driver surface's object of a text column).
    QString getObject(int column) { return getString(column); }
    QString getObject(const QString &name) { return getString(name); }
    // The text as a decimal integer that fits an int, a long (64 bits), a byte (-128..127) or
    // a short (-32768..32767): an optional sign and digits, nothing else (no blanks). As a
    // double (blanks around it allowed), as a single-precision number, and as an exact decimal
    // read from all of its characters. Throws std::invalid_argument when the text is no such
    // number or lies outside the range.
    int getInt(int column) { return parseInt(getString(column)); }
    int getInt(const QString &name) { return parseInt(getString(name)); }
    qint64 getLong(int column) { return parseLong(getString(column)); }
    qint64 getLong(const QString &name) { return parseLong(getString(name)); }
    double getDouble(int column) { return parseDouble(getString(column)); }
    double getDouble(const QString &name) { return parseDouble(getString(name)); }
    qint8 getByte(int column) { return parseByte(getString(column)); }
    qint8 getByte(const QString &name) { return parseByte(getString(name)); }
    qint16 getShort(int column) { return parseShort(getString(column)); }
    qint16 getShort(const QString &name) { return parseShort(getString(name)); }
    float getFloat(int column) { return parseFloat(getString(column)); }
    float getFloat(const QString &name) { return parseFloat(getString(name)); }

    // An exact decimal number: `unscaled` × 10^-`scale`, the unscaled value as its decimal
    // digits with a leading '-' when negative ("150" and 2 for the text "1.50").
    struct Decimal
    {
        QString unscaled;
        int scale = 0;
        // The number without an exponent: "1.50", "-0.005", "1000".
        QString toPlainString() const;
        bool operator==(const Decimal &other) const = default;
    };
    // The scale argument of the driver surface's second form is not consulted.
    Decimal getBigDecimal(int column, int scale = 0)
    {
        Q_UNUSED(scale);
        return parseBigDecimal(getString(column));
    }
    Decimal getBigDecimal(const QString &name, int scale = 0)
    {
        Q_UNUSED(scale);
        return parseBigDecimal(getString(name));
    }
    static int parseInt(const QString &text);
    static qint64 parseLong(const QString &text);
    static double parseDouble(const QString &text);
    static qint8 parseByte(const QString &text);
    static qint16 parseShort(const QString &text);
    static float parseFloat(const QString &text);
    // An optional sign, digits with at most one '.', at least one digit, then optionally 'e'
    // or 'E', an optional sign and digits; no blanks.
    static Decimal parseBigDecimal(const QString &text);
    // Typed readings of the column's text. Dates: "y-m-d" with numbers of any width, local
    // midnight, a month or day past its range carried into the next (2024-02-30 is 1 March).
    // Times: "h:m:s" the same way, on 1 January 1970, local time. Timestamps: "yyyy-mm-dd
    // hh:mm:ss[.f...]" (one to nine fraction digits), local time, to the millisecond. A
    // text of another shape or with a part that is no number throws std::invalid_argument.
    QDateTime getDate(int column) { return parseDate(getString(column)); }
    QDateTime getDate(const QString &name) { return parseDate(getString(name)); }
    QDateTime getTime(int column) { return parseTime(getString(column)); }
    QDateTime getTime(const QString &name) { return parseTime(getString(name)); }
    QDateTime getTimestamp(int column) { return parseTimestamp(getString(column)); }
    QDateTime getTimestamp(const QString &name) { return parseTimestamp(getString(name)); }
    // The text as an absolute URL (a scheme, then what the scheme's URLs hold). Throws
    // SQLException for a text that is no such URL, its message the parser's description
    // ("no protocol: <text>" for a text without a scheme).
    QUrl getURL(int column) { return parseURL(getString(column)); }
    QUrl getURL(const QString &name) { return parseURL(getString(name)); }
    static QUrl parseURL(const QString &text);
    // The text as UTF-8 bytes, and streams over them: the binary stream yields those bytes,
    // the ASCII (and Unicode) stream one byte per UTF-16 unit (its low 8 bits), the
    // character stream the text. Each stream owns its data.
    QByteArray getBytes(int column) { return getString(column).toUtf8(); }
    QByteArray getBytes(const QString &name) { return getString(name).toUtf8(); }
    std::unique_ptr<QIODevice> getBinaryStream(int column) { return binaryStreamOver(getString(column)); }
    std::unique_ptr<QIODevice> getBinaryStream(const QString &name) { return binaryStreamOver(getString(name)); }
    std::unique_ptr<QIODevice> getAsciiStream(int column) { return asciiStreamOver(getString(column)); }
    std::unique_ptr<QIODevice> getAsciiStream(const QString &name) { return asciiStreamOver(getString(name)); }
    std::unique_ptr<QIODevice> getUnicodeStream(int column) { return getAsciiStream(column); }
    std::unique_ptr<QIODevice> getUnicodeStream(const QString &name) { return getAsciiStream(name); }
    std::unique_ptr<QTextStream> getCharacterStream(int column) { return characterStreamOver(getString(column)); }
    std::unique_ptr<QTextStream> getCharacterStream(const QString &name) { return characterStreamOver(getString(name)); }
    static QDateTime parseDate(const QString &text);
    static QDateTime parseTime(const QString &text);
    static QDateTime parseTimestamp(const QString &text);
    int findColumn(const QString &name) const;
    bool wasNull() const { return m_wasNull; }
    JdbcLdapStatement *getStatement() const { return statement; }
    // Column count, names and type names ("Illegal Type" for an unknown code).
    int getColumnCount() const;
    QString getColumnName(int column) const;
    int getColumnType(int column) const;
    QString getColumnTypeName(int column) const;

private:
    static bool isTrue(const QString &text) { return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }
    static std::unique_ptr<QIODevice> binaryStreamOver(const QString &text);
    static std::unique_ptr<QIODevice> asciiStreamOver(const QString &text);
    static std::unique_ptr<QTextStream> characterStreamOver(const QString &text);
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
