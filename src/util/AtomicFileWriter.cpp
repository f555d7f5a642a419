#include "AtomicFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ombrel::util {

bool AtomicFileWriter::write(const QString &path, const QByteArray &bytes, QString *error, const Options &options)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (options.permissions)
        file.setPermissions(*options.permissions);
    // QSaveFile::commit() alone does not report a failed last flush (a full disk leaves an
    // empty file behind a "successful" save): flush and sync first, and check both.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(why);
    }
    if (::fsync(file.handle()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return failed(why);
    }
    if (options.beforeReplace)
        options.beforeReplace();
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

bool AtomicFileWriter::write(const QString &path, const QByteArray &bytes, QString *error)
{
    return write(path, bytes, error, Options());
}

QStringList AtomicFileWriter::removeStaleTemporaries(const QString &folder, const QStringList &names,
                                                     std::chrono::seconds minimumAge)
{
    QStringList removed;
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    const QDir dir(folder);
    for (const QString &name : names) {
        // QSaveFile's temporary names: the target's name, a dot and six letters or digits.
        const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(name) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
        const QFileInfoList candidates = dir.entryInfoList({name + QStringLiteral(".??????")},
                                                           QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &info : candidates) {
            if (!temporary.match(info.fileName()).hasMatch() || info.lastModified().toUTC() > limit)
                continue;
            if (QFile::remove(info.absoluteFilePath()))
                removed.append(info.absoluteFilePath());
        }
    }
    return removed;
}

} // namespace ombrel::util
