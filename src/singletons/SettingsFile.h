#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::singletons {

// Reading and writing of the store's files: one JSON object per file, carrying the record
// type ("recordType") and the format version ("formatVersion") beside the record's fields.
//
// Writes are atomic (a complete temporary file renamed over the old one), the file is 0600
// and its folder 0700. With a backup name, the previous generation is kept there: the old
// file is hard-linked (or copied) to the backup name just before the new one replaces it,
// so at every moment both names hold a complete generation.
class SettingsFile
{
public:
    static constexpr int formatVersion = 1;

    // The record's fields. Throws util::SettingsFormatException with a message for the user
    // when the file cannot be read, is empty, is not ours (a file of the earlier release in
    // object-serialisation form gives "invalid stream header: ACED0005"), is truncated,
    // holds another record type or comes from a newer format version.
    static QJsonObject read(const QString &path, const QString &recordType);

    // Writes the record; returns false with *error set on failure (the old file is kept).
    static bool write(const QString &path, const QString &recordType, const QJsonObject &record,
                      const QString &backupPath = QString(), QString *error = nullptr);

    // Moves an unreadable file to "<name>.damaged-<time>", a name that no rotation touches;
    // returns the new path, or an empty text when it could not be moved.
    static QString moveAside(const QString &path);

    // Creates the folder when missing and makes it private (0700).
    static bool ensurePrivateFolder(const QString &folder);
};

} // namespace ombrel::singletons
