/*
 * Forwards the text and byte helpers to the value editors' class of the same name through an
 * alias, while the XML pair ends in an exception that names the operation.
 */
#include "Utils.h"

#include "valueeditor/common/Utils.h"

namespace ombrel::samples::encrypter {

using SharedTextUtils = valueeditor::common::Utils;

// The text is put together once and owned by the exception, so the pointer from what() stays valid
// as long as the object lives. For "serialize" it begins "Utils.serialize is not supported".
UnsupportedXmlObjectEncoding::UnsupportedXmlObjectEncoding(const char *operation)
    : m_text(QByteArray("Utils.") + operation
             + " is not supported: this program has no XML encoder of object graphs")
{
}

QString Utils::arrayToString(const std::optional<QList<std::optional<QString>>> &array)
{
    return SharedTextUtils::arrayToString(array);
}

bool Utils::containsIgnoreCase(const std::optional<QVariantList> &values, const std::optional<QString> &text)
{
    // The shared function takes the text first and the values second, the reverse of this
    // signature.
    return SharedTextUtils::containsIgnoreCase(text, values);
}

bool Utils::equals(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    return SharedTextUtils::equals(a, b);
}

QString Utils::formatBytes(qint64 bytes)
{
    return SharedTextUtils::formatBytes(bytes);
}

QString Utils::getNonNullString(const QVariant &value)
{
    return SharedTextUtils::getNonNullString(value);
}

QString Utils::getShortenedString(const std::optional<QString> &text, int length)
{
    return SharedTextUtils::getShortenedString(text, length);
}

std::optional<QString> Utils::shorten(const std::optional<QString> &text, int maxLength)
{
    return SharedTextUtils::shorten(text, maxLength);
}

std::optional<QStringList> Utils::stringToArray(const std::optional<QString> &text)
{
    return SharedTextUtils::stringToArray(text);
}

QString Utils::serialize(const QVariant &)
{
    // Thrown whatever the argument is, so callers need a handler, not a check of the result.
    throw UnsupportedXmlObjectEncoding("serialize");
}

QVariant Utils::deserialize(const QString &)
{
    throw UnsupportedXmlObjectEncoding("deserialize");
}

} // namespace ombrel::samples::encrypter
