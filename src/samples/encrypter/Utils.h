#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace ombrel::samples::encrypter {

// The spare set of text, byte-array and object helpers beside the value editors' own: nothing
// in the program calls it. The text and byte helpers behave as the value editors' Utils does.
// The XML object pair (serialize, deserialize) stands for an encoder of object graphs as XML
// documents, which this program does not have: both fail with UnsupportedXmlObjectEncoding
// ("not supported") and never return a made-up document.
class Utils
{
public:
    Utils() = delete;

    static QString arrayToString(const std::optional<QList<std::optional<QString>>> &array);
    static bool containsIgnoreCase(const std::optional<QVariantList> &values, const std::optional<QString> &text);
    static bool equals(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b);
    static QString formatBytes(qint64 bytes);
    static QString getNonNullString(const QVariant &value);
    static QString getShortenedString(const std::optional<QString> &text, int length);
    static std::optional<QString> shorten(const std::optional<QString> &text, int maxLength);
    static std::optional<QStringList> stringToArray(const std::optional<QString> &text);

    // Both throw UnsupportedXmlObjectEncoding.
    [[noreturn]] static QString serialize(const QVariant &object);
    [[noreturn]] static QVariant deserialize(const QString &text);
};

class UnsupportedXmlObjectEncoding : public std::exception
{
public:
    explicit UnsupportedXmlObjectEncoding(const char *operation);
    const char *what() const noexcept override { return m_text.constData(); }
    QString message() const { return QString::fromUtf8(m_text); }

private:
    QByteArray m_text;
};

} // namespace ombrel::samples::encrypter
