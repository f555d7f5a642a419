#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace ombrel::valueeditor::common {

// Text helpers of the value editors: short forms of long texts, byte counts, attribute lists
// split and joined, and null-safe forms. "Absent" stands for a missing value throughout.
class Utils
{
public:
    Utils() = delete;

    // "-" for an absent value, else its text.
    static QString getNonNullString(const std::optional<QString> &value);
    static QString getNonNullString(const QVariant &value);
    // The text when it has at most n characters, else its first n characters and "...";
    // an absent text gives "".
    static QString getShortenedString(const std::optional<QString> &text, int n);
    // Absent stays absent; n < 3 gives "..."; a text longer than n keeps n/2 characters at
    // each end around "..."; then every character outside 32..126 becomes ".".
    static std::optional<QString> shorten(const std::optional<QString> &text, int n);
    // "1 Byte", "1024 Bytes", "1024 KB (1048576 Bytes)", "2 MB (2097153 Bytes)".
    static QString formatBytes(qint64 bytes);
    // Elements joined by ", "; absent elements written as "null"; nothing gives "".
    static QString arrayToString(const std::optional<QList<std::optional<QString>>> &array);
    // Tokens of letters, digits, "-", "." and ";"; an absent text gives absent.
    static std::optional<QStringList> stringToArray(const std::optional<QString> &text);
    // Whether the list holds the text, letter case ignored; false when either is absent.
    // Values that are not texts are skipped.
    static bool containsIgnoreCase(const std::optional<QString> &text, const std::optional<QVariantList> &values);
    // Absent equals absent; otherwise equal length and bytes.
    static bool equals(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b);
};

} // namespace ombrel::valueeditor::common
