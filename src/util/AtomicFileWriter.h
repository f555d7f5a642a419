#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace ombrel::util {

// The one way the program replaces a file it owns (settings, history, saved tasks, key
// stores and their list file, text documents): the new content goes to a temporary file
// beside the target, is flushed and synced, and only then renamed over the target. Any
// failure on the way leaves the old file as it was and gives the real cause ("No space left
// on device"), never a short or empty file reported as saved.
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
    };

    // True when the file now holds exactly these bytes; otherwise false with *error set to
    // the cause (the old file is untouched).
    static bool write(const QString &path, const QByteArray &bytes, QString *error, const Options &options);
    static bool write(const QString &path, const QByteArray &bytes, QString *error);

    // Removes the temporaries that a save interrupted by a crash left beside the files of
    // `names` in `folder` ("<name>.XXXXXX"), when not changed for `minimumAge` (another run of
    // the program may be saving right now). Returns the paths removed.
    static QStringList removeStaleTemporaries(const QString &folder, const QStringList &names,
                                              std::chrono::seconds minimumAge = std::chrono::seconds(60));
};

} // namespace ombrel::util
