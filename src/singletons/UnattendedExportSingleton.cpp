#include "UnattendedExportSingleton.h"

#include "SettingsFile.h"
#include "messagebox/Messages.h"
#include "shell/StaticVersion.h"
#include "util/SettingsFormatException.h"

#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

namespace ombrel::singletons {

using schedulerjobs::scheduler::ScheduleJobsDO;

namespace {
const QString scheduleRecordType = QStringLiteral("ScheduleJobsDO");
QMutex unattendedStoreLock;
std::unique_ptr<UnattendedExportSingleton> unattendedStoreInstance;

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
    if (!QFileInfo::exists(file))
        return {};
    try {
        QJsonObject record = SettingsFile::read(file, scheduleRecordType);
        m_scheduleJobsDO = ScheduleJobsDO::fromJson(record, QFileInfo(file).fileName());
        record.remove(QStringLiteral("recordType"));
        record.remove(QStringLiteral("formatVersion"));
        m_writtenBase = record;
        return {};
    } catch (const util::SettingsFormatException &e) {
        const QString aside = SettingsFile::moveAside(file);
        m_loadFailure = LoadFailure{file, e.message(), aside};
        return QStringLiteral("The saved-task file \"%1\" could not be read: %2\n").arg(file, e.message())
               + (aside.isEmpty() ? QStringLiteral("It could not be moved aside and was left in place.")
                                  : QStringLiteral("It was kept as \"%1\".").arg(aside))
               + QStringLiteral("\nThe list of saved tasks starts empty.");
    }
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

bool UnattendedExportSingleton::serializeExportDO(QString *error)
{
    if (!m_scheduleJobsDO)
        return true;
    const QJsonObject record = m_scheduleJobsDO->toJson();
    if (!SettingsFile::writeMerged(m_fileName, scheduleRecordType, m_writtenBase, record,
                                   {QStringLiteral("stage3_jobName")}, QString(), error))
        return false;
    m_writtenBase = record;
    return true;
}

void UnattendedExportSingleton::resetForTesting()
{
    QMutexLocker lock(&unattendedStoreLock);
    unattendedStoreInstance.reset();
}

} // namespace ombrel::singletons
