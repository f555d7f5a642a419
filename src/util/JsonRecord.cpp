#include "JsonRecord.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ombrel::util {

JsonPlace JsonPlace::element(qsizetype index) const
{
    return JsonPlace(m_where, m_name + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
}

JsonPlace JsonPlace::entry(const QString &key) const
{
    return JsonPlace(m_where, m_name + QLatin1Char('[') + key + QLatin1Char(']'));
}

void JsonPlace::fail(const QString &expected) const
{
    throw SettingsFormatException(QStringLiteral("%1: the field \"%2\" is not %3.").arg(m_where, m_name, expected));
}

QJsonValue JsonCodec<QString>::write(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString JsonCodec<QString>::read(const QJsonValue &value, const JsonPlace &place)
{
    if (value.isNull())
        return {};
    if (!value.isString())
        place.fail(expected());
    // An empty JSON string stays an empty, non-null text.
    const QString s = value.toString();
    return s.isNull() ? QString(QLatin1String("")) : s;
}

bool JsonCodec<bool>::read(const QJsonValue &value, const JsonPlace &place)
{
    if (!value.isBool())
        place.fail(expected());
    return value.toBool();
}

namespace {
// A JSON number that is a whole number from `low` to `high`. The range is tested on the double
// itself: converting a number beyond every integer type (1e300 is valid JSON) to one is undefined.
std::optional<int> wholeNumber(const QJsonValue &value, int low, int high)
{
    const double d = value.toDouble();
    if (!value.isDouble() || !(d >= low && d <= high) || d != std::trunc(d))
        return std::nullopt;
    return int(d);
}
} // namespace

int JsonCodec<int>::read(const QJsonValue &value, const JsonPlace &place)
{
    const auto n = wholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n)
        place.fail(expected());
    return *n;
}

QColor JsonCodec<QColor>::read(const QJsonValue &value, const JsonPlace &place)
{
    const QJsonArray rgb = value.toArray();
    if (!value.isArray() || rgb.size() != 3)
        place.fail(expected());
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const auto n = wholeNumber(rgb.at(i), 0, 255);
        if (!n)
            place.fail(expected());
        c[i] = *n;
    }
    return QColor(c[0], c[1], c[2]);
}

QJsonArray JsonCodec<QJsonArray>::read(const QJsonValue &value, const JsonPlace &place)
{
    if (value.isNull())
        return {};
    if (!value.isArray())
        place.fail(expected());
    return value.toArray();
}

} // namespace ombrel::util
