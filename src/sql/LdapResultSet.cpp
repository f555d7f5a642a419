#include "LdapResultSet.h"

#include "sql/SQLException.h"
#include "sql/UnpackResults.h"

#include <QBuffer>

#include <array>
#include <cmath>
#include <limits>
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

namespace {

// A strict decimal integer within [low, high]: an optional sign and at least one ASCII digit,
// nothing else (a blank, a point or an exponent is no integer). The text's own failure when it
// is no number, a range failure when it lies outside.
qint64 rsIntegerWithin(const QString &text, qint64 low, qint64 high, const char *what)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        i = 1;
    }
    if (i >= text.size())
        throw std::invalid_argument("not a number: " + text.toStdString());
    // Accumulated negatively, so that the most negative long fits; past it the text is out of
    // every range.
    qint64 acc = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw std::invalid_argument("not a number: " + text.toStdString());
        const int digit = c.unicode() - '0';
        if (acc < (std::numeric_limits<qint64>::min() + digit) / 10)
            overflow = true;
        else
            acc = acc * 10 - digit;
    }
    const bool outside =
        overflow || (negative ? acc < low : (acc == std::numeric_limits<qint64>::min() || -acc > high));
    if (outside)
        throw std::invalid_argument(std::string("Value out of range for a ") + what + ": " + text.toStdString());
    return negative ? acc : -acc;
}

} // namespace

int LdapResultSet::parseInt(const QString &text)
{
    return int(rsIntegerWithin(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "int"));
}

qint64 LdapResultSet::parseLong(const QString &text)
{
    return rsIntegerWithin(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), "long");
}

double LdapResultSet::parseDouble(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("not a number: " + text.toStdString());
    return n;
}

qint8 LdapResultSet::parseByte(const QString &text)
{
    return qint8(rsIntegerWithin(text, -128, 127, "byte"));
}

qint16 LdapResultSet::parseShort(const QString &text)
{
    return qint16(rsIntegerWithin(text, -32768, 32767, "short"));
}

float LdapResultSet::parseFloat(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("not a number: " + text.toStdString());
    // Past the single-precision range the number is an infinity, as a single-precision read
    // of the text gives.
    if (std::abs(n) > double(std::numeric_limits<float>::max()))
        return n < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return float(n);
}

LdapResultSet::Decimal LdapResultSet::parseBigDecimal(const QString &text)
{
    const auto bad = [&text] { return std::invalid_argument("not a decimal number: " + text.toStdString()); };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    QString digits;
    int fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            if (point)
                ++fraction;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        throw bad();
    qint64 exponent = 0;
    if (i < text.size()) {
        if (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E'))
            throw bad();
        const QString rest = text.mid(i + 1);
        const qsizetype start = !rest.isEmpty() && (rest.front() == QLatin1Char('+') || rest.front() == QLatin1Char('-')) ? 1 : 0;
        if (rest.size() == start)
            throw bad();
        for (qsizetype k = start; k < rest.size(); ++k) {
            if (rest.at(k) < QLatin1Char('0') || rest.at(k) > QLatin1Char('9'))
                throw bad();
        }
        bool ok = false;
        exponent = rest.toLongLong(&ok);
        if (!ok || exponent > std::numeric_limits<int>::max() || exponent < std::numeric_limits<int>::min())
            throw bad();
    }
    const qint64 scale = qint64(fraction) - exponent;
    if (scale > std::numeric_limits<int>::max() || scale < std::numeric_limits<int>::min())
        throw bad();
    qsizetype lead = 0;
    while (lead < digits.size() - 1 && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    digits.remove(0, lead);
    if (negative && digits != QLatin1String("0"))
        digits.prepend(QLatin1Char('-'));
    return Decimal{digits, int(scale)};
}

QString LdapResultSet::Decimal::toPlainString() const
{
    const bool negative = unscaled.startsWith(QLatin1Char('-'));
    QString digits = negative ? unscaled.mid(1) : unscaled;
    if (scale <= 0) {
        if (digits != QLatin1String("0"))
            digits += QString(-scale, QLatin1Char('0'));
    } else {
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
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

QUrl LdapResultSet::parseURL(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The engine's callers catch SQLException: a column that holds no URL is a failure of
    // the statement's reading, described as the URL parser describes it.
    if (!text.isEmpty() && !url.isValid() && !url.errorString().isEmpty())
        throw SQLException(url.errorString());
    if (!url.isValid() || url.scheme().isEmpty())
        throw SQLException(QStringLiteral("no protocol: ") + text);
    return url;
}

std::unique_ptr<QIODevice> LdapResultSet::binaryStreamOver(const QString &text)
{
    return rsBufferOver(text.toUtf8());
}

std::unique_ptr<QIODevice> LdapResultSet::asciiStreamOver(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xff));
    return rsBufferOver(bytes);
}

std::unique_ptr<QTextStream> LdapResultSet::characterStreamOver(const QString &text)
{
    auto stream = std::make_unique<QTextStream>(text.toUtf8());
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
