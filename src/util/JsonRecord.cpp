#include "JsonRecord.h"

#include <cmath>
#include <limits>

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

int JsonCodec<int>::read(const QJsonValue &value, const JsonPlace &place)
{
    // The range is tested on the double itself: converting a number beyond every integer type
    // (1e300 is valid JSON) to one is undefined.
    const double d = value.toDouble();
    if (!value.isDouble() || !(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
        || d != std::trunc(d))
        place.fail(expected());
    return int(d);
}

QColor JsonCodec<QColor>::read(const QJsonValue &value, const JsonPlace &place)
{
    const QJsonArray rgb = value.toArray();
    bool ok = value.isArray() && rgb.size() == 3;
    for (const QJsonValue &c : rgb)
        ok = ok && c.isDouble() && c.toDouble() == double(int(c.toDouble())) && c.toInt() >= 0 && c.toInt() <= 255;
    if (!ok)
        place.fail(expected());
    return QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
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
