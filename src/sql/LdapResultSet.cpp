#include "LdapResultSet.h"

#include "sql/SQLException.h"
#include "sql/UnpackResults.h"

#include <QBuffer>

#include <array>
#include <stdexcept>
#include <string>

namespace ombrel::sql {

LdapResultSet::LdapResultSet(JndiLdapConnection *con, JdbcLdapStatement *statement, UnpackResults *unpack,
                             const QString &baseDN)
    : con(con), statement(statement), unpack(unpack), baseDN(baseDN)
{
}

int LdapResultSet::count() const
{
    return unpack->droppedRows() + int(unpack->getRows().size());
}

bool LdapResultSet::moveTo(int position)
{
    pos = position;
    onRow = pos >= 0 && unpack->moveNext(pos);
    return onRow;
}

void LdapResultSet::readAll()
{
    // last and afterLast mean the end of the result, not of the rows read so far.
    while (unpack->moveNext(count())) {
    }
}

bool LdapResultSet::last()
{
    readAll();
    return moveTo(count() - 1);
}

void LdapResultSet::afterLast()
{
    readAll();
    moveTo(count());
}

bool LdapResultSet::isLast() const
{
    return count() == pos + 1;
}

bool LdapResultSet::isAfterLast() const
{
    return pos >= count();
}

QString LdapResultSet::read(int slot)
{
    const QString *value = unpack->getRows()[size_t(pos - unpack->droppedRows())].value(slot);
    m_wasNull = value == nullptr;
    return m_wasNull ? QString() : *value;
}

QString LdapResultSet::getString(int column)
{
    if (!onRow)
        throw SQLException(QStringLiteral("Invalid row position"));
    if (column < 1 || column > unpack->getFieldCount())
        throw SQLException(QStringLiteral("Field ") + QString::number(column) + QStringLiteral(" Does not Exist"));
    return read(unpack->fieldSlot(column - 1));
}

QString LdapResultSet::getString(const QString &name)
{
    if (!onRow)
        throw SQLException(QStringLiteral("Invalid row position"));
    return read(unpack->slotOf(name));
}

int LdapResultSet::getInt(int column)
{
    bool ok = false;
    const int n = getString(column).toInt(&ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    return n;
}

qint64 LdapResultSet::getLong(int column)
{
    bool ok = false;
    const qint64 n = getString(column).toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    return n;
}

double LdapResultSet::getDouble(int column)
{
    bool ok = false;
    const double n = getString(column).trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    return n;
}

namespace {

// Three numbers separated by `separator`: the first separator after at least one character,
// the second after it and not the last character. Empty or non-numeric parts are no number.
std::array<int, 3> rsThreeNumbers(const QString &text, QChar separator, const char *what)
{
    const qsizetype first = text.indexOf(separator, 1);
    const qsizetype second = first > 0 ? text.indexOf(separator, first + 1) : -1;
    if (first <= 0 || second < 0 || second == text.size() - 1)
        throw std::invalid_argument(std::string("not a ") + what + ": " + text.toStdString());
    const QString parts[3] = {text.left(first), text.mid(first + 1, second - first - 1), text.mid(second + 1)};
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        out[i] = parts[i].toInt(&ok);
        if (!ok)
            throw std::invalid_argument(std::string("not a number: ") + parts[i].toStdString());
    }
    return out;
}

QDateTime rsTimeOfDay(const QDate &day, int hours, int minutes, qint64 seconds)
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(hours) * 3600 + qint64(minutes) * 60 + seconds);
}

std::unique_ptr<QIODevice> rsBufferOver(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

} // namespace

QDateTime LdapResultSet::parseDate(const QString &text)
{
    const auto [year, month, day] = rsThreeNumbers(text, QLatin1Char('-'), "date");
    // Out-of-range months and days carry over, as a lenient calendar does.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return QDateTime(date, QTime(0, 0));
}

QDateTime LdapResultSet::parseTime(const QString &text)
{
    const auto [hours, minutes, seconds] = rsThreeNumbers(text, QLatin1Char(':'), "time");
    return rsTimeOfDay(QDate(1970, 1, 1), hours, minutes, seconds);
}

QDateTime LdapResultSet::parseTimestamp(const QString &input)
{
    const QString text = input.trimmed();
    const auto bad = [&text] {
        return std::invalid_argument("Timestamp format must be yyyy-mm-dd hh:mm:ss[.fffffffff]: " + text.toStdString());
    };
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        throw bad();
    const QStringList date = text.left(blank).split(QLatin1Char('-'));
    if (date.size() != 3 || date.at(0).size() != 4 || date.at(1).size() != 2 || date.at(2).size() != 2)
        throw bad();
    QString time = text.mid(blank + 1);
    qint64 nanos = 0;
    if (const qsizetype dot = time.indexOf(QLatin1Char('.')); dot >= 0) {
        const QString fraction = time.mid(dot + 1);
        if (fraction.isEmpty() || fraction.size() > 9 || !fraction.front().isDigit())
            throw bad();
        bool ok = false;
        nanos = fraction.leftJustified(9, QLatin1Char('0')).toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument("not a number: " + fraction.toStdString());
        time.truncate(dot);
    }
    int ymd[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        ymd[i] = date.at(i).toInt(&ok);
        if (!ok)
            throw std::invalid_argument("not a number: " + date.at(i).toStdString());
    }
    const auto [hours, minutes, seconds] = rsThreeNumbers(time, QLatin1Char(':'), "time");
    const QDate day = QDate(ymd[0], 1, 1).addMonths(ymd[1] - 1).addDays(ymd[2] - 1);
    return rsTimeOfDay(day, hours, minutes, seconds).addMSecs(nanos / 1000000);
}

std::unique_ptr<QIODevice> LdapResultSet::getBinaryStream(int column)
{
    return rsBufferOver(getBytes(column));
}

std::unique_ptr<QIODevice> LdapResultSet::getAsciiStream(int column)
{
    const QString text = getString(column);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xff));
    return rsBufferOver(bytes);
}

std::unique_ptr<QTextStream> LdapResultSet::getCharacterStream(int column)
{
    auto stream = std::make_unique<QTextStream>(getString(column).toUtf8());
    stream->setEncoding(QStringConverter::Utf8);
    return stream;
}

int LdapResultSet::findColumn(const QString &name) const
{
    return int(unpack->getFieldNames().indexOf(name)) + 1;
}

int LdapResultSet::getColumnCount() const
{
    return unpack->getFieldCount();
}

QString LdapResultSet::getColumnName(int column) const
{
    return unpack->getFieldNames().value(column - 1);
}

int LdapResultSet::getColumnType(int column) const
{
    return unpack->getFieldTypes().value(column - 1);
}

QString LdapResultSet::getColumnTypeName(int column) const
{
    switch (getColumnType(column)) {
    case 4: return QStringLiteral("INTEGER");
    case 8: return QStringLiteral("DOUBLE");
    case 12: return QStringLiteral("VARCHAR");
    case 91: return QStringLiteral("DATE");
    case 92: return QStringLiteral("TIME");
    case 93: return QStringLiteral("TIMESTAMP");
    default: throw SQLException(QStringLiteral("Illegal Type"));
    }
}

} // namespace ombrel::sql
