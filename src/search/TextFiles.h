#pragma once

#include <QString>

namespace ombrel::search {

// The small text files of the search dialogs (saved filters, attribute lists): written in
// UTF-8, read as UTF-8 with a fallback to Windows-1252 for files that older versions wrote
// in the platform's encoding. Failures come back as a message naming the file.
class TextFiles
{
public:
    static bool read(const QString &path, QString *text, QString *error);
    // Replaces the file's content (atomically: a failed write leaves the old file).
    static bool write(const QString &path, const QString &text, QString *error);
    // Bytes that are not valid UTF-8 decoded as Windows-1252.
    static QString decode(const QByteArray &bytes);
};

} // namespace ombrel::search
