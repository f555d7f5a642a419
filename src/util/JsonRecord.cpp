#include "JsonRecord.h"

#include "SettingsFormatException.h"

#include <limits>

namespace ombrel::util {

JsonRecord::JsonRecord(const QJsonObject &object, const QString &where) : m_object(object), m_where(where)
{
}

void JsonRecord::fail(const QString &name, const QString &expected) const
{
    throw SettingsFormatException(
        QStringLiteral("%1: the field \"%2\" is not %3.").arg(m_where, name, expected));
}

QJsonValue JsonRecord::value(const QString &name) const
{
    return m_object.value(name);
}

QString JsonRecord::text(const QString &name) const
{
    const QJsonValue v = value(name);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        fail(name, QStringLiteral("a text"));
    // An empty JSON string stays an empty, non-null text.
    const QString s = v.toString();
    return s.isNull() ? QString(QLatin1String("")) : s;
}

bool JsonRecord::flag(const QString &name) const
{
    const QJsonValue v = value(name);
    if (v.isUndefined() || v.isNull())
        return false;
    if (!v.isBool())
        fail(name, QStringLiteral("true or false"));
    return v.toBool();
}

int JsonRecord::integer(const QString &name) const
{
    const QJsonValue v = value(name);
    if (v.isUndefined() || v.isNull())
        return 0;
    const double d = v.toDouble();
    if (!v.isDouble() || d != double(qint64(d)) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        fail(name, QStringLiteral("a whole number"));
    return int(d);
}

std::optional<QStringList> JsonRecord::textList(const QString &name) const
{
    const QJsonValue v = value(name);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        fail(name, QStringLiteral("a list of texts"));
    return textsOf(v.toArray(), m_where + QStringLiteral(": ") + name);
}

std::optional<QJsonObject> JsonRecord::object(const QString &name) const
{
    const QJsonValue v = value(name);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject())
        fail(name, QStringLiteral("a record"));
    return v.toObject();
}

std::optional<QJsonArray> JsonRecord::array(const QString &name) const
{
    const QJsonValue v = value(name);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        fail(name, QStringLiteral("a list"));
    return v.toArray();
}

QJsonValue JsonRecord::textValue(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonArray JsonRecord::textArray(const QStringList &list)
{
    QJsonArray array;
    for (const QString &s : list)
        array.append(textValue(s));
    return array;
}

QJsonValue JsonRecord::textListValue(const std::optional<QStringList> &list)
{
    return list ? QJsonValue(textArray(*list)) : QJsonValue(QJsonValue::Null);
}

QStringList JsonRecord::textsOf(const QJsonArray &array, const QString &where)
{
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isNull()) {
            out.append(QString());
        } else if (element.isString()) {
            const QString s = element.toString();
            out.append(s.isNull() ? QString(QLatin1String("")) : s);
        } else {
            throw SettingsFormatException(QStringLiteral("%1: a list element is not a text.").arg(where));
        }
    }
    return out;
}

} // namespace ombrel::util
