#include "UnattendedExportSingleton.h"

#include "SettingsFile.h"
#include "messagebox/Messages.h"
#include "shell/StaticVersion.h"
#include "util/SettingsFormatException.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <atomic>

namespace ombrel::singletons {

using schedulerjobs::scheduler::ScheduleJobsDO;

namespace {
const QString scheduleRecordType = QStringLiteral("ScheduleJobsDO");
QMutex unattendedStoreLock;
std::unique_ptr<UnattendedExportSingleton> unattendedStoreInstance;

std::atomic<bool> runOnlyStore{false};

// What a later load says of earlier damage. A damaged file whose last good copy was kept is
// named by that copy: the copy is what the user can read the tasks back from; one without
// a copy is named itself.
QString keptAsideSentence(const QString &file, const QStringList &damaged, const QStringList &lastGood,
                          const QString &pendingBackup)
{
    QStringList unpaired;
    for (const QString &aside : damaged) {
        if (SettingsFile::lastGoodCopyOf(file, aside).isEmpty())
            unpaired.append(aside);
    }
    QStringList sentences;
    if (!lastGood.isEmpty()) {
        sentences.append(QStringLiteral("Saved tasks as they were before the task file was damaged are kept as "
                                        "\"%1\" until you remove it; they are not in the list.")
                             .arg(lastGood.join(QStringLiteral("\", \""))));
    }
    if (!pendingBackup.isEmpty()) {
        sentences.append(QStringLiteral("Saved tasks as they were before the task file was damaged are in the backup "
                                        "\"%1\", which no save replaces until a copy of it is kept; they are not in "
                                        "the list.")
                             .arg(pendingBackup));
    }
    if (!unpaired.isEmpty()) {
        sentences.append(
            QStringLiteral("Saved tasks that could not be read were kept aside as \"%1\"; they are not in the list.")
                .arg(unpaired.join(QStringLiteral("\", \""))));
    }
    return sentences.join(QLatin1Char('\n'));
}

QString operatingSystemName()
{
    return QSysInfo::productType() == QLatin1String("windows") ? QStringLiteral("Windows")
           : QSysInfo::productType() == QLatin1String("macos") ? QStringLiteral("Mac OS X")
                                                                : QSysInfo::kernelType();
}
} // namespace

UnattendedExportSingleton &UnattendedExportSingleton::instance()
{
    QString notice;
    UnattendedExportSingleton *store = nullptr;
    {
        QMutexLocker lock(&unattendedStoreLock);
        if (unattendedStoreInstance)
            return *unattendedStoreInstance;
        unattendedStoreInstance.reset(new UnattendedExportSingleton());
        store = unattendedStoreInstance.get();
        store->m_fileName = exportDOFileName();
        notice = store->load(store->m_fileName);
    }
    // Told outside the lock: the interaction may wait for the UI thread.
    tell(notice);
    return *store;
}

QString UnattendedExportSingleton::load(const QString &file)
{
    m_scheduleJobsDO = std::make_shared<ScheduleJobsDO>();
    m_writtenBase = QJsonObject();
    m_loadFailure.reset();
    // A backup that stands while the file is not read whole is the last good list (see m_backup).
    m_backup = QFileInfo::exists(backupFileName()) ? SettingsFile::Backup::KeepBackup : SettingsFile::Backup::Rotate;
    const bool runOnly = runOnlyStore.load();
    QString notice;
    // A list kept aside at an earlier start whose last good copy could not be kept then: the
    // backup still holds it, and the copy is tried again (a run of a saved task writes nothing).
    QString pendingFailure;
    if (!runOnly) {
        if (const auto pending = SettingsFile::keepPendingLastGoodCopy(file, scheduleRecordType, backupFileName()))
            pendingFailure = pending->failure;
    }
    if (QFileInfo::exists(file)) {
        try {
            QJsonObject record = SettingsFile::read(file, scheduleRecordType);
            m_scheduleJobsDO = ScheduleJobsDO::fromJson(record, QFileInfo(file).fileName());
            record.remove(QStringLiteral("recordType"));
            record.remove(QStringLiteral("formatVersion"));
            m_writtenBase = record;
            m_backup = SettingsFile::Backup::Rotate;
        } catch (const util::SettingsFormatException &e) {
            // A file moved away by a run that nobody watches would leave every later run with
            // an empty list ("no such task"): a run leaves it, and fails on it each time. A
            // newer version's file is whole: it stays for that version, whoever loads it.
            LoadFailure failure{file, e.message(), QString(), QString(), QString()};
            if (e.cause() == util::SettingsFormatException::Cause::NewerFormat) {
                failure.whatBecameOfIt =
                    QStringLiteral("It was left in place for the newer version of the program that wrote it.");
            } else if (e.cause() == util::SettingsFormatException::Cause::Inaccessible) {
                // Its contents were never seen: it may be whole, and is nobody's to move.
                failure.whatBecameOfIt = QStringLiteral("It was left in place: it may be whole, and is read again "
                                                        "once it can be opened.");
            } else if (runOnly) {
                failure.whatBecameOfIt = QStringLiteral("It was left in place: every run of a saved task fails on it "
                                                        "until it is mended or replaced.")
                                         + whereTheTasksAre(file);
            } else if (failure.keptAs = SettingsFile::moveAside(file); failure.keptAs.isEmpty()) {
                failure.whatBecameOfIt = QStringLiteral("It could not be moved aside and was left in place.");
            } else {
                failure.whatBecameOfIt = QStringLiteral("It was kept as \"%1\".").arg(failure.keptAs);
            }
            notice = QStringLiteral("The saved-task file \"%1\" could not be read: %2\n").arg(file, e.message())
                     + failure.whatBecameOfIt
                     + (failure.keptAs.isEmpty()
                            ? QStringLiteral("\nThe list of saved tasks starts empty, and no task can be saved while "
                                             "the file is there.")
                            : QStringLiteral("\nThe list of saved tasks starts empty."));
            // The backup is the list before the damage. A later start reads the new file whole
            // and its saves rotate again, so the backup is kept under a name of its own, and
            // every later load names that copy.
            if (!failure.keptAs.isEmpty()) {
                QString keepFailure;
                failure.lastGood = SettingsFile::keepLastGoodCopy(file, scheduleRecordType, backupFileName(),
                                                                  failure.keptAs, &keepFailure);
                notice += failure.lastGood.isEmpty() ? keepFailure : SettingsFile::lastGoodSentence(failure.lastGood);
            }
            m_loadFailure = failure;
        }
    }
    m_loadedFile = file;
    m_keptAside = SettingsFile::damagedCopies(file);
    m_lastGood = SettingsFile::lastGoodCopies(file);
    m_pendingBackup = SettingsFile::pendingLastGood(file, backupFileName()).isEmpty() ? QString() : backupFileName();
    // The run says it only when it does not find its task (keptAsideNote).
    if (runOnly)
        return {};
    QStringList earlier = m_keptAside;
    QStringList earlierGood = m_lastGood;
    // A copy that failed again is told below with its cause; the sentence would say it twice.
    QString earlierPending = pendingFailure.isEmpty() ? m_pendingBackup : QString();
    if (m_loadFailure) {
        earlier.removeAll(m_loadFailure->keptAs);
        earlierGood.removeAll(m_loadFailure->lastGood);
        if (SettingsFile::pendingLastGood(file, backupFileName()) == m_loadFailure->keptAs)
            earlierPending.clear();  // told with this damage
    }
    if (const QString sentence = keptAsideSentence(file, earlier, earlierGood, earlierPending); !sentence.isEmpty())
        notice += (notice.isEmpty() ? QString() : QStringLiteral("\n")) + sentence;
    // Why the copy still cannot be kept, with the system's cause.
    if (!pendingFailure.isEmpty())
        notice += (notice.isEmpty() ? pendingFailure.trimmed() : pendingFailure);
    return notice;
}

QString UnattendedExportSingleton::keptAsideNote() const
{
    return keptAsideSentence(m_loadedFile, m_keptAside, m_lastGood, m_pendingBackup);
}

QString UnattendedExportSingleton::whereTheTasksAre(const QString &file)
{
    // Said on the run's one line: the scheduler log stamps each entry once.
    QString out;
    const QString backup = backupFileName();
    if (QFileInfo::exists(backup)) {
        try {
            SettingsFile::read(backup, scheduleRecordType);
            out += QStringLiteral(" The list as it was before is in the backup \"%1\".").arg(backup);
        } catch (const util::SettingsFormatException &) {
        }
    }
    if (const QStringList copies = SettingsFile::lastGoodCopies(file); !copies.isEmpty()) {
        out += QStringLiteral(" Saved tasks as they were before an earlier damage are kept as \"%1\".")
                   .arg(copies.join(QStringLiteral("\", \"")));
    }
    return out;
}

void UnattendedExportSingleton::tell(const QString &notice)
{
    if (!notice.isEmpty()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning,
                                                  QStringLiteral("Saved tasks could not be read"), notice);
    }
}

QString UnattendedExportSingleton::exportDOFileName()
{
    return shell::StaticVersion::settingsFolder() + QStringLiteral("/unattendedExport.dat");
}

QString UnattendedExportSingleton::backupFileName()
{
    return exportDOFileName() + QStringLiteral(".bak");
}

std::pair<bool, bool> UnattendedExportSingleton::platformFlagsFor(const QString &osName)
{
    const QString lower = osName.toLower();
    if (lower.startsWith(QLatin1String("win")))
        return {true, false};
    return {false, lower.startsWith(QLatin1String("mac"))};
}

bool UnattendedExportSingleton::windowsPlatform()
{
    static const bool flag = platformFlagsFor(operatingSystemName()).first;
    return flag;
}

bool UnattendedExportSingleton::macPlatform()
{
    static const bool flag = platformFlagsFor(operatingSystemName()).second;
    return flag;
}

void UnattendedExportSingleton::loadExportDOSFromFile(const QString &file)
{
    tell(load(file));
}

bool UnattendedExportSingleton::jobExists(const QString &name) const
{
    if (!m_scheduleJobsDO)
        return false;
    for (const auto &task : m_scheduleJobsDO->unattendedExportDOList) {
        // Letter case counts; the way the letters are composed does not (one name shows one way).
        if (task
            && schedulerjobs::scheduler::UnAttendedExportDO::sameName(task->getStage3_jobName(), name,
                                                                      Qt::CaseSensitive))
            return true;
    }
    return false;
}

void UnattendedExportSingleton::setRunOnly(bool runOnly)
{
    runOnlyStore.store(runOnly);
}

bool UnattendedExportSingleton::runOnly()
{
    return runOnlyStore.load();
}

bool UnattendedExportSingleton::serializeExportDO(QString *error)
{
    if (!m_scheduleJobsDO)
        return true;
    // A file that could not be read and was left where it is holds tasks (a newer version's,
    // or the user's own to mend): a write would put this list in their place.
    if (m_loadFailure && m_loadFailure->keptAs.isEmpty() && QFileInfo::exists(m_loadFailure->file)) {
        if (error) {
            *error = QStringLiteral("%1 cannot be written: ").arg(QFileInfo(m_loadFailure->file).fileName())
                     + SettingsFile::withSentence(m_loadFailure->cause,
                                                  QStringLiteral("Writing it would lose the tasks it holds."));
        }
        return false;
    }
    const QJsonObject record = m_scheduleJobsDO->toJson();
    // Two saves of one name at once (two running instances) keep one task, as one save
    // replaces the task of its name: records meet by the store's own name rule.
    const auto sameTaskName = [](const QString &a, const QString &b) {
        return schedulerjobs::scheduler::UnAttendedExportDO::sameName(a, b);
    };
    if (!SettingsFile::writeMerged(m_fileName, scheduleRecordType, m_writtenBase, record,
                                   {QStringLiteral("stage3_jobName")}, backupFileName(), error, sameTaskName, m_backup))
        return false;
    m_writtenBase = record;
    return true;
}

void UnattendedExportSingleton::resetForTesting()
{
    QMutexLocker lock(&unattendedStoreLock);
    unattendedStoreInstance.reset();
    runOnlyStore.store(false);
}

} // namespace ombrel::singletons
