#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

    // What a write does with an existing backup. The backup is the last good copy of the
    // user's data: it is replaced only by a generation that descends from a file read whole.
    // A store whose load found no whole file (it was damaged and kept aside, or missing while a
    // backup stands) writes with KeepBackup until it reads a whole file again: otherwise its
    // second save would copy its first (a list that started empty) over the copy that still
    // holds what the user had.
    enum class Backup {
        Rotate,      // the current file becomes the backup
        KeepBackup,  // an existing backup stays as it is; a missing one is made as by Rotate
    };

    // The record's fields. Throws util::SettingsFormatException with a message for the user
    // when the file cannot be read, is empty, is not ours (a file of the earlier release in
    // object-serialisation form gives "invalid stream header: ACED0005"), is truncated,
    // holds another record type or comes from a newer format version.
    static QJsonObject read(const QString &path, const QString &recordType);

    // Writes the record; returns false with *error set on failure (the old file is kept).
    // Every write holds "<file>.lock" beside the file, so that two running instances of the
    // program never write one file at the same moment. A lock that another running instance
    // holds is waited for (at most 30 s, then the write fails), however old it is; one that
    // no running instance holds (its process gone, or a file empty or not a lock's) is taken
    // over at once. A lock made on another host is waited for like a live one (this machine
    // cannot tell whether it is); the failure then names that host and the lock file's full
    // path, and says to remove the file once the program no longer runs there.
    //
    // Nothing on disk is lost by a write: under the lock the file is read first. One written by
    // a newer version of the program, or one that cannot be opened or read (no permission),
    // refuses the write with that reason and stays as it is; a damaged one is moved aside
    // (moveAside(), the user told) before the new file takes its name, so that the backup
    // keeps the last good generation rather than a copy of the damage; that backup is also kept
    // under a name of its own (keepLastGoodCopy()), which the next saves never rotate away.
    static bool write(const QString &path, const QString &recordType, const QJsonObject &record,
                      const QString &backupPath = QString(), QString *error = nullptr,
                      Backup backup = Backup::Rotate);

    // Whether two names of records are one name; empty: when they are equal.
    using SameRecordName = std::function<bool(const QString &, const QString &)>;

    // Writes the record without dropping what another running instance saved since this one
    // last read or wrote the file: under the lock, the file on disk is read again and merged
    // (merge()) with `base`, the record as this instance last read or wrote it. A file that
    // cannot be read is treated as write() says. `recordNameFields` name the field that tells
    // the records of a list apart ("connectionName"), `sameRecordName` when two names are one.
    static bool writeMerged(const QString &path, const QString &recordType, const QJsonObject &base,
                            const QJsonObject &record, const QStringList &recordNameFields,
                            const QString &backupPath = QString(), QString *error = nullptr,
                            const SameRecordName &sameRecordName = {}, Backup backup = Backup::Rotate);

    // A three-way merge of one record: what this instance changed since `base` (`mine`)
    // over what is on disk now (`disk`). A value this instance did not change comes from
    // disk; one that only this instance changed comes from `mine`; where both changed,
    // objects are merged field by field, lists of named records record by record (a record
    // added, changed or removed on either side keeps that change; a record that both sides
    // added under names that `sameRecordName` takes for one is this instance's alone; one that a
    // side renamed to a name `sameRecordName` takes for its old one is that record, renamed), recent
    // lists (remembered filters, file names, search bases, returning attributes, host names)
    // keep the values either side put in front, this instance's first, then the others that
    // neither side dropped, without repeats and cut to the list's length; other lists of one
    // length element by element (also when both sides made the list since `base`: the map of
    // per-connection records that is the only element of a list keeps both sides'
    // connections), and anything else is taken from `mine`. Stored passwords compare by what
    // they protect, not by their (randomised) protected text.
    static QJsonObject merge(const QJsonObject &base, const QJsonObject &mine, const QJsonObject &disk,
                             const QStringList &recordNameFields, const SameRecordName &sameRecordName = {});

    // Moves an unreadable file to "<name>.damaged-<time>", a name that no rotation touches;
    // returns the new path, or an empty text when it could not be moved.
    static QString moveAside(const QString &path);

    // Keeps the last good copy of a store whose file was found damaged: the backup (the
    // generation before the damaged one), when it reads whole as `recordType`, is kept as
    // "<name>.last-good-<time>" beside the file, the time of `damagedAside`
    // ("<name>.damaged-<time>", moveAside()), so the pair reads as one event. No rotation and
    // no save touches that name: the copy stays until the user removes it, however often the
    // store is saved and started again. A copy with the same contents kept earlier is that
    // copy. The copy is a second name of the backup's file (no file of the program is ever
    // written in place, so both names keep these bytes), which needs no room on a full disk;
    // where the folder takes no such name, it is written as a copy. Returns its path; empty
    // when there is no whole backup, or when it could not be kept: then *failure (when given)
    // says so, naming the backup, the copy and the system's cause (lastGoodPendingSentence()).
    static QString keepLastGoodCopy(const QString &path, const QString &recordType, const QString &backupPath,
                                    const QString &damagedAside, QString *failure = nullptr);

    // A damaged file kept aside whose last good copy could not be kept: its backup is then the
    // only good copy of what the user had. Every write of the store (write(), writeMerged())
    // and every load tries to keep the copy again (keepPendingLastGoodCopy()); until it
    // exists, no write replaces the backup, whatever its Backup says.
    struct PendingLastGood
    {
        QString damagedAside;  // the damaged file kept aside
        QString lastGood;      // the copy, when this try kept it; empty while it still fails
        QString failure;       // why it still fails (lastGoodPendingSentence()), else empty
    };
    // Tries again to keep the last good copy of a damaged file kept aside without one, while
    // `backupPath` is still the generation before that damage (not written after it) and reads
    // whole. None when there is no such file.
    static std::optional<PendingLastGood> keepPendingLastGoodCopy(const QString &path, const QString &recordType,
                                                                  const QString &backupPath);
    // The damaged file kept aside whose last good copy is still to be kept from `backupPath`
    // (see keepPendingLastGoodCopy(), which tries it), or empty. Nothing is written.
    static QString pendingLastGood(const QString &path, const QString &backupPath);
    // The sentence that says that the backup is still the only good copy: it names the backup,
    // the copy that could not be made and the system's cause.
    static QString lastGoodPendingSentence(const QString &backupPath, const QString &copy, const QString &cause);

    // Makes every keeping of a last good copy fail with `cause` (a device that refuses every
    // write, on any machine); an empty cause ends it.
    static void setLastGoodCopyFailureForTesting(const QString &cause);
    // The last good copies kept beside `path` ("<name>.last-good-*"), full paths in name order.
    static QStringList lastGoodCopies(const QString &path);
    // The damaged files kept aside beside `path` ("<name>.damaged-*"), full paths in name order.
    static QStringList damagedCopies(const QString &path);
    // The last good copy that belongs to a damaged file kept aside (the same time), or empty.
    static QString lastGoodCopyOf(const QString &path, const QString &damagedAside);
    // The sentence that names a last good copy kept by keepLastGoodCopy(), on a line of its own.
    static QString lastGoodSentence(const QString &copy);

    // `text` closed as a sentence (a full stop added when it ends without one, as a system's
    // cause does: "Permission denied"), then a blank and `sentence`.
    static QString withSentence(const QString &text, const QString &sentence);

    // Creates the folder when missing and makes it private (0700).
    static bool ensurePrivateFolder(const QString &folder);

    // The bound of the wait for another instance's lock, in milliseconds; 0 restores 30 s.
    static void setLockWaitForTesting(int milliseconds);

private:
    static bool writeMerged(const QString &path, const QString &recordType, const QJsonObject &base,
                            const QJsonObject &record, const QStringList &recordNameFields,
                            const QString &backupPath, QString *error, const SameRecordName &sameRecordName,
                            Backup backup, bool mergeWithDisk);
};

} // namespace ombrel::singletons
