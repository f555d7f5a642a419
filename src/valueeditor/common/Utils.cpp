#include "valueeditor/common/Utils.h"

namespace ombrel::valueeditor::common {

QString Utils::getNonNullString(const std::optional<QString> &value) { return value ? *value : QStringLiteral("-"); }

QString Utils::getNonNullString(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

QString Utils::getShortenedString(const std::optional<QString> &text, int n)
{
    if (!text)
        return QString(QLatin1String(""));
    if (text->size() <= n)
        return *text;
    return text->left(n) + QStringLiteral("...");
}

std::optional<QString> Utils::shorten(const std::optional<QString> &text, int n)
{
    if (!text)
        return std::nullopt;
    if (n < 3)
        return QStringLiteral("...");
    QString s = *text;
    if (n < s.size()) {
        const int h = n / 2;
        s = s.left(h) + QStringLiteral("...") + s.right(h);
    }
    for (QChar &c : s) {
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char('.');
    }
    return s;
}

QString Utils::formatBytes(qint64 bytes)
{
    if (bytes > 1048576)
        return QStringLiteral("%1 MB (%2 Bytes)").arg(bytes / 1048576).arg(bytes);
    if (bytes > 1024)
        return QStringLiteral("%1 KB (%2 Bytes)").arg(bytes / 1024).arg(bytes);
    if (bytes > 1)
        return QStringLiteral("%1 Bytes").arg(bytes);
    return QStringLiteral("%1 Byte").arg(bytes);
}

QString Utils::arrayToString(const std::optional<QList<std::optional<QString>>> &array)
{
    if (!array || array->isEmpty())
        return QString(QLatin1String(""));
    QStringList parts;
    for (const auto &element : *array)
        parts.append(element ? *element : QStringLiteral("null"));
    return parts.join(QStringLiteral(", "));
}

std::optional<QStringList> Utils::stringToArray(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QStringList tokens;
    QString current;
    for (QChar c : *text) {
        const ushort u = c.unicode();
        const bool tokenChar = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
                               || u == '.' || u == ';';
        if (tokenChar) {
            current.append(c);
        } else if (!current.isEmpty()) {
            tokens.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

bool Utils::containsIgnoreCase(const std::optional<QString> &text, const std::optional<QVariantList> &values)
{
    if (!text || !values)
        return false;
    for (const QVariant &value : *values) {
        if (value.typeId() == QMetaType::QString && value.toString().compare(*text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool Utils::equals(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

} // namespace ombrel::valueeditor::common
