#include "ReadWriteFileSingleton.h"

#include "ConnectionListNotifier.h"
#include "ReadWriteFileSingletonInternals.h"
#include "SettingsFile.h"
#include "UnattendedExportSingleton.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "util/AtomicFileWriter.h"
#include "util/LogCategories.h"
#include "util/SettingsFormatException.h"
#include "util/UiThread.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <mutex>

// The settings store itself: the one instance, reading "connections.dat" (or its backup) with
// the damaged-file rule, the atomic merged writes, the factory reset and the upgrade steps of
// older records. Its other concerns live beside it in ReadWriteFileSingleton*.cpp.

namespace ombrel::singletons {

using namespace settingsstore;
using preferences::Preferences;

namespace {

// The store-wide lock: first use and the whole-record write.
QRecursiveMutex storeLock;
std::unique_ptr<ReadWriteFileSingleton> storeInstance;
std::atomic<ReadWriteFileSingleton *> storePointer{nullptr};

// Files that the factory reset removes when the process ends.
QMutex resetMutex;
QStringList filesToDeleteAtExit;
bool resetHandlerRegistered = false;

void runResetAtExit()
{
    ReadWriteFileSingleton::waitForPendingWrites();
    QMutexLocker lock(&resetMutex);
    for (const QString &file : std::as_const(filesToDeleteAtExit))
        QFile::remove(file);
}

} // namespace

const QStringList ReadWriteFileSingleton::operationalAttr = {
    QStringLiteral("createTimeStamp"),       QStringLiteral("creatorsName"),     QStringLiteral("entryFlags"),
    QStringLiteral("federationBoundary"),    QStringLiteral("localEntryID"),     QStringLiteral("modifiersName"),
    QStringLiteral("modifyTimeStamp"),       QStringLiteral("structuralObjectClass"),
    QStringLiteral("subordinateCount"),      QStringLiteral("subschemaSubentry"), QStringLiteral("vendorName")};
const QStringList ReadWriteFileSingleton::allUserAttr = QStringList{QStringLiteral("*")} + ReadWriteFileSingleton::operationalAttr;
const QStringList ReadWriteFileSingleton::nullArray = {QStringLiteral("")};
const QStringList ReadWriteFileSingleton::defaultFilterArray = {QStringLiteral("(objectclass=*)")};
const QStringList ReadWriteFileSingleton::attributeReturnArray = {
    QStringLiteral("All User Attributes with DN"), QStringLiteral("All User Attributes without DN"),
    QStringLiteral("All User Attributes with DN and Operational Attributes"),
    QStringLiteral("All User Attributes without DN, with Operational Attributes"),
    QStringLiteral("Select from the List ........")};

ReadWriteFileSingleton::ReadWriteFileSingleton() : d(std::make_unique<Private>())
{
    d->fileName = settingsPath(QStringLiteral("connections.dat"));
    d->fileNameBak = settingsPath(QStringLiteral("connections.dat.bak"));
    d->savePool.setMaxThreadCount(1);
}

ReadWriteFileSingleton::~ReadWriteFileSingleton()
{
    d->savePool.waitForDone();
}

// ---------------------------------------------------------------------------------------
// The store

ReadWriteFileSingleton &ReadWriteFileSingleton::instance()
{
    if (ReadWriteFileSingleton *existing = storePointer.load(std::memory_order_acquire))
        return *existing;
    QString notice;
    ReadWriteFileSingleton *created = nullptr;
    {
        QMutexLocker lock(&storeLock);
        if (ReadWriteFileSingleton *existing = storePointer.load(std::memory_order_acquire))
            return *existing;
        std::unique_ptr<ReadWriteFileSingleton> store(new ReadWriteFileSingleton());
        removeTemporariesOfInterruptedSaves();
        // A damaged file kept aside at an earlier start whose last good copy could not be kept
        // then: the backup still holds it, and the copy is tried again (a run of a saved task
        // writes nothing; its saves would not replace the backup either).
        QString pendingNotice;
        if (!UnattendedExportSingleton::runOnly()) {
            if (const auto pending = SettingsFile::keepPendingLastGoodCopy(
                    store->d->fileName, preferencesRecordType, store->d->fileNameBak))
                pendingNotice = pending->failure.isEmpty() ? SettingsFile::lastGoodSentence(pending->lastGood)
                                                           : pending->failure;
        }
        bool readWhole = false;
        bool newerFormat = false;
        store->d->preferences =
            load(store->d->fileName, &notice, &store->d->writtenBase, &readWhole, &newerFormat);
        // The load told that no save writes over a newer version's file: the refused saves
        // only log it, until one succeeds (the file removed or replaced).
        if (newerFormat)
            store->d->failuresTold.insert(store->d->fileName);
        if (!pendingNotice.isEmpty())
            notice = (notice.isEmpty() ? QString() : notice + QLatin1Char('\n')) + pendingNotice.trimmed();
        // A backup that stands while "connections.dat" was not read whole is the last good copy.
        store->d->backup = readWhole || !QFileInfo::exists(store->d->fileNameBak) ? SettingsFile::Backup::Rotate
                                                                                    : SettingsFile::Backup::KeepBackup;
        store->d->loadNotice = notice;
        createSyntaxMap(*store->d->preferences);
        createAttributeMap(*store->d->preferences);
        upgradeEditorMaps(*store->d->preferences);
        upgradeSettings(*store->d->preferences);
        storeInstance = std::move(store);
        created = storeInstance.get();
        storePointer.store(created, std::memory_order_release);
    }
    // Told outside the lock: the interaction may wait for the UI thread. A run of a saved task
    // writes it to its own log instead (loadNotice()).
    if (!notice.isEmpty() && !UnattendedExportSingleton::runOnly()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning,
                                                  QStringLiteral("Settings could not be read"), notice);
    }
    return *created;
}

Preferences &ReadWriteFileSingleton::preferences()
{
    return *instance().d->preferences;
}

QString ReadWriteFileSingleton::fileName()
{
    return instance().d->fileName;
}

QString ReadWriteFileSingleton::fileNameBak()
{
    return instance().d->fileNameBak;
}

QString ReadWriteFileSingleton::loadNotice()
{
    return instance().d->loadNotice;
}

QString ReadWriteFileSingleton::historyFileName()
{
    return instance().d->history.fileName();
}

QString ReadWriteFileSingleton::scheulerlogs()
{
    // The log that unattended runs write: "scheduler.txt" in the log folder under the user's
    // home folder, beside the operation logs; never in the folder the program was started from.
    return shell::StaticVersion::userHome() + QLatin1Char('/') + shell::StaticVersion::logFileStem
           + QStringLiteral("/scheduler.txt");
}

std::unique_ptr<Preferences> ReadWriteFileSingleton::load(const QString &file, QString *notice, QJsonObject *loaded,
                                                          bool *readWhole, bool *newerFormat)
{
    const QString backup = file + QStringLiteral(".bak");
    if (loaded)
        *loaded = QJsonObject();
    if (readWhole)
        *readWhole = false;
    const auto readFrom = [loaded](const QString &path) {
        QJsonObject record = SettingsFile::read(path, preferencesRecordType);
        auto prefs = Preferences::fromJson(record, QFileInfo(path).fileName());
        if (loaded) {
            record.remove(QStringLiteral("recordType"));
            record.remove(QStringLiteral("formatVersion"));
            *loaded = record;
        }
        return prefs;
    };
    // A damaged file is moved aside; one that cannot be opened (no permission) may be whole and
    // stays where it is (a save then says why it cannot write it).
    //
    // A newer version's file is left where it is, in the window as in a run of a saved task:
    // it is whole, and that version reads it again. The program goes on with what it can read
    // (the backup or the defaults) and saves nothing over it (SettingsFile::write refuses;
    // the user is told here, once, and not again at each refused save).
    QString aside;
    const auto setAside = [&aside, newerFormat, &file](const QString &path, const util::SettingsFormatException &e) {
        QString text = QStringLiteral("The settings file \"%1\" could not be read: %2\n").arg(path, e.message());
        if (e.cause() == util::SettingsFormatException::Cause::Inaccessible)
            return text + QStringLiteral("It was left in place: it may be whole.");
        if (e.cause() == util::SettingsFormatException::Cause::NewerFormat) {
            if (newerFormat && path == file)
                *newerFormat = true;
            // A run of a saved task saves no settings: it only says what it left.
            if (UnattendedExportSingleton::runOnly())
                return text + QStringLiteral("It was left in place for the newer version of the program that wrote it.");
            return text + QStringLiteral("It was left in place for the newer version of the program that wrote it; "
                                         "the settings are not saved while it is there.");
        }
        aside = SettingsFile::moveAside(path);
        text += aside.isEmpty() ? QStringLiteral("It could not be moved aside and was left in place.")
                                : QStringLiteral("It was kept as \"%1\".").arg(aside);
        return text;
    };

    QString told;
    if (newerFormat)
        *newerFormat = false;
    if (QFileInfo::exists(file)) {
        try {
            auto prefs = readFrom(file);
            if (readWhole)
                *readWhole = true;
            return prefs;
        } catch (const util::SettingsFormatException &e) {
            told = setAside(file, e);
        }
    }
    const QString damagedAside = aside;
    if (QFileInfo::exists(backup)) {
        try {
            auto prefs = readFrom(backup);
            if (!told.isEmpty())
                told += QStringLiteral("\nThe settings were taken from the backup \"%1\".").arg(backup);
            // The backup is the generation before the damage; the saves of a later start rotate
            // it away, so it is kept under a name of its own until the user removes it.
            if (!damagedAside.isEmpty()) {
                QString keepFailure;
                const QString lastGood =
                    SettingsFile::keepLastGoodCopy(file, preferencesRecordType, backup, damagedAside, &keepFailure);
                told += lastGood.isEmpty() ? keepFailure : SettingsFile::lastGoodSentence(lastGood);
            }
            if (notice)
                *notice = told;
            return prefs;
        } catch (const util::SettingsFormatException &e) {
            if (!told.isEmpty())
                told += QLatin1Char('\n');
            told += setAside(backup, e);
        }
    }
    if (!told.isEmpty())
        told += QStringLiteral("\nThe program starts with the default settings.");
    if (notice)
        *notice = told;
    return std::make_unique<Preferences>();
}

std::unique_ptr<Preferences> ReadWriteFileSingleton::loadConnectionFromFile(const QString &file)
{
    QString notice;
    auto prefs = load(file, &notice);
    if (!notice.isEmpty()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning,
                                                  QStringLiteral("Settings could not be read"), notice);
    }
    return prefs;
}

quint64 ReadWriteFileSingleton::nextSnapshot()
{
    return ++d->snapshots;
}

void ReadWriteFileSingleton::writeSnapshot(quint64 sequence, const QJsonObject &record)
{
    QString error;
    {
        // The UI thread never freezes waiting for the writer under way (the background writer
        // may itself wait for another instance's lock): it tries again while its events go
        // on. A write of its own that an event handled during such a wait interrupted is not
        // waited for at all: the snapshot goes to the background writer, which writes it in
        // order after the one under way.
        std::unique_lock<QMutex> lock(d->writeMutex, std::defer_lock);
        if (!util::isUiThread()) {
            lock.lock();
        } else {
            while (!lock.try_lock()) {
                if (d->writer.load() == QThread::currentThread()) {
                    d->savePool.start([this, sequence, record] { writeSnapshot(sequence, record); });
                    return;
                }
                QEventLoop pause;
                QTimer::singleShot(25, &pause, &QEventLoop::quit);
                pause.exec();
            }
        }
        d->writer.store(QThread::currentThread());
        const auto writerDone = qScopeGuard([this] { d->writer.store(nullptr); });
        if (sequence <= d->lastWritten)
            return;  // a newer state is already on disk
        // Connections (and everything else) that another running instance saved since this
        // one last read or wrote the file stay in it.
        if (SettingsFile::writeMerged(d->fileName, preferencesRecordType, d->writtenBase, record,
                                      {QStringLiteral("connectionName")}, d->fileNameBak, &error, {}, d->backup)) {
            d->lastWritten = sequence;
            d->writtenBase = record;
        }
    }
    writeOutcome(d->fileName, error);
}

void ReadWriteFileSingleton::writeOutcome(const QString &file, const QString &error)
{
    {
        QMutexLocker lock(&d->failureMutex);
        if (error.isEmpty()) {
            d->failuresTold.remove(file);
            return;
        }
        qCWarning(util::lcSettings).noquote().nospace() << error;
        if (d->failuresTold.contains(file))
            return;
        d->failuresTold.insert(file);
    }
    // Not waited for: the writer may be a worker, and the UI thread may be waiting for it.
    messagebox::Messages::current()->notifyLater(
        messagebox::Messages::Severity::Error, QStringLiteral("Settings could not be saved"),
        error + QStringLiteral("\nThe file on disk was left as it was. The changes are kept while the program runs "
                               "and saved again at the next opportunity."));
}

QJsonObject ReadWriteFileSingleton::snapshot() const
{
    // Every part of the record that other threads change has its lock held while it is read.
    QMutexLocker records(&recordsLock);
    QMutexLocker pdf(&d->pdfMutex);
    QMutexLocker editors(&editorMapsLock);
    return d->preferences->toJson();
}

void ReadWriteFileSingleton::removeTemporariesOfInterruptedSaves()
{
    const auto name = [](const QString &path) { return QFileInfo(path).fileName(); };
    util::AtomicFileWriter::removeStaleTemporaries(
        shell::StaticVersion::settingsFolder(),
        {QStringLiteral("connections.dat"), QStringLiteral("history.dat"), QStringLiteral("unattendedExport.dat"),
         name(shell::StaticVersion::servercacert()), name(shell::StaticVersion::clientcacert()),
         name(shell::StaticVersion::propFileName())});
}

void ReadWriteFileSingleton::serializePreferences()
{
    ReadWriteFileSingleton &store = instance();
    {
        QMutexLocker lock(&storeLock);
        const quint64 sequence = store.nextSnapshot();
        store.writeSnapshot(sequence, store.snapshot());
    }
    ConnectionListNotifier::instance()->notifyChanged();
    saveHistoryToFile();
}

void ReadWriteFileSingleton::saveConnectionToFile(const ConnectionDOPtr &connection)
{
    if (!connection)
        return;
    ReadWriteFileSingleton &store = instance();
    {
        QMutexLocker lock(&storeLock);
        auto &list = store.d->preferences->connectionsVector;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i] && list[i]->equals(*connection)) {
                list.removeAt(i);
                break;
            }
        }
        list.append(connection);
        const quint64 sequence = store.nextSnapshot();
        const QJsonObject record = store.snapshot();
        store.d->savePool.start([&store, sequence, record] { store.writeSnapshot(sequence, record); });
    }
    ConnectionListNotifier::instance()->notifyChanged();
}

void ReadWriteFileSingleton::deleteAllFilesForFactoryReset()
{
    ReadWriteFileSingleton &store = instance();
    QMutexLocker lock(&resetMutex);
    filesToDeleteAtExit = {store.d->fileName, store.d->history.fileName(), scheulerlogs(), store.d->fileNameBak};
    if (!resetHandlerRegistered) {
        std::atexit(runResetAtExit);
        resetHandlerRegistered = true;
    }
}

void ReadWriteFileSingleton::setInstallationLocation()
{
    auto &list = preferences().variable_2_list;
    if (!list || !list->isEmpty())
        return;
    list->append(QDir::currentPath());
}

QString ReadWriteFileSingleton::getInstallationLocation()
{
    const auto &list = preferences().variable_2_list;
    if (list && !list->isEmpty())
        return list->first();
    return QDir::currentPath();
}

bool ReadWriteFileSingleton::checkForUpgradesDialog()
{
    const auto &list = preferences().variable_8_list;
    return list.isEmpty() ? true : list.first();
}

void ReadWriteFileSingleton::setcheckForUpgradesDialog(bool show)
{
    auto &list = preferences().variable_8_list;
    if (!list.isEmpty())
        list.removeFirst();
    list.append(show);
}

void ReadWriteFileSingleton::upgradeSettings(Preferences &p)
{
    if (!p.string_variable_8.isNull() && p.string_variable_8.isEmpty())
        p.string_variable_8 = QStringLiteral("false");
    if (!p.string_variable_2.isNull() && p.string_variable_2.isEmpty()) {
        p.variable_2 = true;
        p.variable_4 = true;
        p.variable_5 = true;
        p.variable_6 = true;
        p.string_variable_4 = QStringLiteral("1000");
        p.string_variable_5 = QStringLiteral("300");
        p.string_variable_2 = QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z");
    }
}

void ReadWriteFileSingleton::setValuesCreatedAfter2Release()
{
    Preferences &p = preferences();
    upgradeEditorMaps(p);
    upgradeSettings(p);
}

void ReadWriteFileSingleton::waitForPendingWrites()
{
    if (ReadWriteFileSingleton *store = storePointer.load(std::memory_order_acquire))
        store->d->savePool.waitForDone();
}

bool ReadWriteFileSingleton::loaded()
{
    return storePointer.load(std::memory_order_acquire) != nullptr;
}

void ReadWriteFileSingleton::resetForTesting()
{
    QMutexLocker lock(&storeLock);
    waitForPendingWrites();
    storePointer.store(nullptr, std::memory_order_release);
    storeInstance.reset();
}

} // namespace ombrel::singletons
