#pragma once

#include "util/OmbrelException.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QSaveFile;

namespace ombrel::util {

// The one way the program replaces a file it owns (settings, history, saved tasks, key
// stores and their list file, text documents, exports): the new content goes to a temporary
// file beside the target, is flushed and synced, and only then renamed over the target. Any
// failure on the way leaves the old file as it was and gives the real cause ("No space left
// on device"), never a short or empty file reported as saved.
//
// Small files are written whole with the static write(). Large ones (exports) are streamed:
// open(), append() or device() as the content comes, then commit(); memory holds only what
// the caller buffers. A writer destroyed without commit() removes its temporary.
class AtomicFileWriter
{
public:
    struct Options
    {
        // Permissions of the new file; without them it keeps those of the file it replaces.
        std::optional<QFileDevice::Permissions> permissions = std::nullopt;
        // Runs once the new content is safely written, just before it replaces the old file
        // (the settings store keeps the old generation as its backup here).
        std::function<void()> beforeReplace = nullptr;
        // Creates the target's missing folders (an export to "out/people.xls" before "out"
        // exists); a write that fails removes the folders it created again.
        bool createFolders = false;
        // Readable and writable by the owner alone (0600), whatever the file it replaces
        // allowed: for files that hold secrets (exports with password values). Set from the
        // moment the temporary exists, so no other account can read it on the way either.
        bool ownerOnly = false;
    };

    // A file that could not be written: "Cannot write <target>: <cause>", naming the target
    // the user chose, never the temporary.
    class Failure : public OmbrelException
    {
    public:
        Failure(const QString &path, const QString &cause);
        QString path() const { return m_path; }
        QString cause() const { return m_cause; }

    private:
        QString m_path;
        QString m_cause;
    };

    // True when the file now holds exactly these bytes; otherwise false with *error set to
    // the cause (the old file is untouched).
    static bool write(const QString &path, const QByteArray &bytes, QString *error, const Options &options);
    static bool write(const QString &path, const QByteArray &bytes, QString *error);

    explicit AtomicFileWriter(const QString &path);
    AtomicFileWriter(const QString &path, const Options &options);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Creates the temporary beside the target. False with errorString() set when the folder
    // cannot take it.
    bool open();
    // Writes straight to the temporary (no buffer of its own): false with errorString() set as
    // soon as the system refuses the bytes. After a failure every further call fails too.
    bool append(const QByteArray &bytes);
    // The open temporary, for writers that take a device. It is unbuffered, so a refused write
    // fails at once with the system's cause in the device's errorString(). Never commit or
    // close it directly: call commit() here.
    QIODevice *device() const;
    // Flushes and syncs the temporary, checking both, then renames it over the target. False
    // with errorString() set (and the temporary removed) when any step fails: the old file
    // stays as it was.
    bool commit();
    // Removes the temporary; the target stays as it was.
    void cancel();
    // The last failure as a Failure of this target.
    [[noreturn]] void throwFailure() const;

    QString fileName() const { return m_path; }
    // The system's cause of the last failure ("No space left on device").
    QString errorString() const { return m_error; }

    // Removes the temporaries that a save interrupted by a crash left beside the files of
    // `names` in `folder` ("<name>.XXXXXX"), when not changed for `minimumAge` (another run of
    // the program may be saving right now). Returns the paths removed.
    static QStringList removeStaleTemporaries(const QString &folder, const QStringList &names,
                                              std::chrono::seconds minimumAge = std::chrono::seconds(60));

private:
    bool fail(const QString &cause);
    bool failFromFile();
    bool createFolders();
    void removeCreatedFolders();

    QString m_path;
    Options m_options;
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
    QStringList m_createdFolders;  // innermost first; removed again unless the write commits
};

} // namespace ombrel::util
