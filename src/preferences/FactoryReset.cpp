#include "FactoryReset.h"

#include "singletons/ReadWriteFileSingleton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <cstdlib>

namespace ombrel::preferences {

namespace {

QMutex factoryResetMutex;
QString factoryResetLogFolder;
bool factoryResetRegistered = false;

void removeRolledOverLogsAtExit()
{
    QMutexLocker lock(&factoryResetMutex);
    for (const QString &file : FactoryReset::rolledOverSchedulerLogs(factoryResetLogFolder))
        QFile::remove(file);
}

} // namespace

QStringList FactoryReset::rolledOverSchedulerLogs(const QString &folder)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{14}scheduler\\.txt$"));
    QStringList files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (dated.match(name).hasMatch())
            files << dir.filePath(name);
    }
    return files;
}

void FactoryReset::scheduleAtExit()
{
    {
        QMutexLocker lock(&factoryResetMutex);
        factoryResetLogFolder = QFileInfo(singletons::ReadWriteFileSingleton::scheulerlogs()).absolutePath();
        // Registered before the store's own handler, so it runs after it (handlers run in
        // reverse order): the store waits for its pending writes before anything goes.
        if (!factoryResetRegistered) {
            std::atexit(removeRolledOverLogsAtExit);
            factoryResetRegistered = true;
        }
    }
    singletons::ReadWriteFileSingleton::deleteAllFilesForFactoryReset();
}

} // namespace ombrel::preferences
