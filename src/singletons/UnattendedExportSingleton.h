#pragma once

#include "SettingsFile.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel::singletons {

// The process-wide store of the saved tasks: loads "unattendedExport.dat" from the settings
// folder on first use, answers whether a task name is taken, and writes the list back when
// asked. Callers change the list in place through scheduleJobsDO() and then call
// serializeExportDO().
//
// A task file that exists but cannot be read is no empty list. In the window it is moved aside
// ("<name>.damaged-<time>") and the user told, and the list starts empty; a file written by a
// newer version of the program is left where it is for that version, so is one that cannot be
// opened (no permission: it may be whole), and so is every
// unreadable file in a process that only runs a saved task (setRunOnly): the run fails on it,
// and so does every later run, until it is mended. A file left in place is never written over.
// A damaged file's backup (the list before the damage) is kept as "<name>.last-good-<time>"
// beside it until the user removes it, and every later load (the box, the note of a run that
// finds no task) names that copy rather than the unreadable file; a list kept aside without such
// a copy is named itself. Writes are atomic, 0600 in a
// 0700 folder, keep the previous generation as backupFileName(), and never write over a file
// that another instance or version wrote meanwhile and this one cannot read (SettingsFile::write).
// The backup is replaced only while the list descends from a task file read whole: after a load
// that found the file damaged or missing, the backup keeps the last good list however often the
// new one is saved, and never while it is the only good copy of a damaged list whose last good
// copy could not be kept yet (a full disk): every later start and save tries the copy again
// (SettingsFile::keepPendingLastGoodCopy()). A run of a saved task that meets a damaged list
// names the backup and the last good copies, where the user's tasks are.
class UnattendedExportSingleton
{
public:
    static UnattendedExportSingleton &instance();

    static QString exportDOFileName();
    // The previous generation of the task file, kept by every write ("unattendedExport.dat.bak").
    static QString backupFileName();
    // The program runs on Windows / on Mac OS (from the lower-cased operating-system name).
    static bool windowsPlatform();
    static bool macPlatform();
    // The two flags for an operating-system name such as "Windows XP", "Mac OS X", "Linux".
    static std::pair<bool, bool> platformFlagsFor(const QString &osName);

    // A process that runs a saved task and saves none (ombrel EXPORT): a file that cannot be
    // read stays where it is, nothing is told at load (the run reports the failure itself)
    // and nothing is written. Set before the first use of the store.
    static void setRunOnly(bool runOnly);
    static bool runOnly();

    // Fills scheduleJobsDO from the file: empty when it is missing or unreadable (see above).
    void loadExportDOSFromFile(const QString &file);
    // True when a saved task has this name, letter case included (composed letters and their
    // decomposed spelling are one name, UnAttendedExportDO::sameName).
    bool jobExists(const QString &name) const;
    // Writes the task list; returns false with *error set when the file cannot be written
    // (the list in memory keeps the change), and when the load left an unreadable file in
    // place that is still there. Tasks saved meanwhile by another running instance are kept
    // in the file; one saved there under the same name (UnAttendedExportDO::sameName) is
    // replaced by this instance's.
    [[nodiscard]] bool serializeExportDO(QString *error = nullptr);

    std::shared_ptr<schedulerjobs::scheduler::ScheduleJobsDO> scheduleJobsDO() const { return m_scheduleJobsDO; }

    // Why the last load found no list although the file exists: the file, the cause, where
    // the file was kept aside ("" when it was left in place) and the sentence that says what
    // became of it ("It was kept as ...", "It was left in place ..."). Absent after a good
    // load or without a file. A run that needs the list fails on it instead of taking the
    // empty list for the user's.
    struct LoadFailure
    {
        QString file;
        QString cause;
        QString keptAs;
        QString whatBecameOfIt;
        // The last good copy kept of the backup when the file was kept aside ("" for none).
        QString lastGood;
    };
    const std::optional<LoadFailure> &loadFailure() const { return m_loadFailure; }

    // The lists kept aside earlier ("unattendedExport.dat.damaged-*" beside the file) and the
    // last good copies kept with them ("unattendedExport.dat.last-good-*"), as the
    // last load found them, and the sentence that names them ("" when there are none).
    const QStringList &keptAside() const { return m_keptAside; }
    const QStringList &lastGood() const { return m_lastGood; }
    QString keptAsideNote() const;

    // Drops the store so that the next use loads the file again.
    static void resetForTesting();

private:
    UnattendedExportSingleton() = default;
    // Loads the file; returns what the user is to be told (empty when nothing went wrong).
    QString load(const QString &file);
    static void tell(const QString &notice);
    // The sentences that name where the user's tasks are while the task file cannot be read:
    // its backup when it reads whole, and the last good copies kept at earlier damage.
    static QString whereTheTasksAre(const QString &file);

    QString m_fileName;
    // The list as this store last read or wrote it: tasks that another running instance
    // saved since stay in the file when this one writes.
    QJsonObject m_writtenBase;
    // Whether a save may replace the backup: when the load read the task file whole, or found no
    // backup to keep.
    SettingsFile::Backup m_backup = SettingsFile::Backup::Rotate;
    std::optional<LoadFailure> m_loadFailure;
    QString m_loadedFile;
    QStringList m_keptAside;
    QStringList m_lastGood;
    // The backup while it is the only good copy from before a damage (its copy not kept yet).
    QString m_pendingBackup;
    std::shared_ptr<schedulerjobs::scheduler::ScheduleJobsDO> m_scheduleJobsDO;
};

} // namespace ombrel::singletons
