#include "ReadWriteFileSingleton.h"

#include "SchemaSingleton.h"
#include "SettingsFile.h"
#include "StatementHistory.h"
#include "ValueEditorDefaults.h"
#include "FrontBrowser.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "shell/StaticVersion.h"
#include "util/AtomicFileWriter.h"
#include "util/PasswordValueMasker.h"
#include "util/SettingsFormatException.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>

namespace ombrel::singletons {

using connection::ConnectionDO;
using preferences::PdfExportPreferences;
using preferences::Preferences;
using util::encrypter::EncryptDecrypt;

namespace {

const QString preferencesRecordType = QStringLiteral("Preferences");

// The store-wide lock: first use and the whole-record write.
QRecursiveMutex storeLock;
std::unique_ptr<ReadWriteFileSingleton> storeInstance;
std::atomic<ReadWriteFileSingleton *> storePointer{nullptr};

// Guards the two value-editor maps of the settings record (read by export workers).
QMutex editorMapsLock;

// Guards the per-connection records: connectionSpecificMap, the report-settings map and the
// records in them. Workers read them (the operational attributes, attribute descriptions)
// while the UI thread adds records. Recursive: accessors call one another. Lock order:
// storeLock, recordsLock, pdfMutex, editorMapsLock.
QRecursiveMutex recordsLock;

// Files that the factory reset removes when the process ends.
QMutex resetMutex;
QStringList filesToDeleteAtExit;
bool resetHandlerRegistered = false;

QString settingsPath(const QString &file)
{
    return shell::StaticVersion::settingsFolder() + QLatin1Char('/') + file;
}

// Java's String.split: pieces between separators, empty pieces at the end dropped.
QStringList splitDroppingTrailingEmpty(const QString &text, const QString &separator)
{
    QStringList parts = text.split(separator);
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

bool isDecimalInteger(const QString &text, int *value)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

// Plain rule of the recent lists in the report settings: empty values are ignored.
void addRecent(std::optional<QStringList> &list, const QString &value)
{
    if (!list)
        list = QStringList();
    list->removeOne(value);
    list->prepend(value);
    while (list->size() > singletons::connectionpreferences::ConnectionPreferences::maxRecent)
        list->removeAt(singletons::connectionpreferences::ConnectionPreferences::maxRecent);
}

void runResetAtExit()
{
    ReadWriteFileSingleton::waitForPendingWrites();
    QMutexLocker lock(&resetMutex);
    for (const QString &file : std::as_const(filesToDeleteAtExit))
        QFile::remove(file);
}

// ---------------------------------------------------------------------------------------
// Per-connection settings that are one field of a connection's record: each declared once,
// with the value read for a connection that has no record; one generic reader and writer
// serve them all (under the records' lock). Writing makes the record when it is missing.

template<typename Record, typename T>
struct ConnectionSetting
{
    T Record::*field;
    T withoutRecord;
};

namespace setting {
using CP = connectionpreferences::ConnectionPreferences;
using CP2 = connectionpreferences::ConnectionPreferences2;
const ConnectionSetting<CP, QString> textFilter{&CP::textFilter, QString()};
const ConnectionSetting<CP, QString> monitorFilter{&CP::string_variable_1, QString()};
const ConnectionSetting<CP, bool> searchSpecificContainer{&CP::variable_1, false};
const ConnectionSetting<CP2, QString> reportsSearchBase{&CP2::reportsSearchBase, QStringLiteral("RootDSE")};
const ConnectionSetting<CP2, QString> predefinedSearchBase{&CP2::predefinedQuerySearchBase, QStringLiteral("RootDSE")};
const ConnectionSetting<CP2, QString> auditSearchBase{&CP2::string_variable1, QStringLiteral("RootDSE")};
const ConnectionSetting<CP2, QString> auditFolderName{&CP2::string_variable_2, QStringLiteral("")};
const ConnectionSetting<CP2, QString> auditCheckedExport{&CP2::string_variable_4, QStringLiteral("")};
const ConnectionSetting<CP2, QString> csvImportBase{&CP2::string_variable_6, QStringLiteral("")};
const ConnectionSetting<CP2, QString> csvImportFileName{&CP2::string_variable_5, QStringLiteral("")};
const ConnectionSetting<CP2, bool> reportLayoutForSQL{&CP2::variable_1, false};
const ConnectionSetting<CP2, bool> operationalRegardlessOfValue{&CP2::variable_8, true};
const ConnectionSetting<CP2, bool> exportDNForSQL{&CP2::exportSQLDN, true};
const ConnectionSetting<CP2, bool> sqlOperational{&CP2::exportSQLOperational, true};
const ConnectionSetting<CP2, bool> sQLExportInCSVFormat{&CP2::sqlExportInCSVFormat, false};
const ConnectionSetting<CP2, bool> sQLExportInExcelFormat{&CP2::sqlExportInExcelFormat, false};
const ConnectionSetting<CP2, bool> sQLExportInLdifFormat{&CP2::sqlExportInLdifFormat, false};
const ConnectionSetting<CP2, bool> sQLExportInPdfStatement{&CP2::variable_12, false};
const ConnectionSetting<CP2, bool> sQLExportInInsertStatement{&CP2::variable_6, false};
const ConnectionSetting<CP2, bool> sQLExportInUpdateStatement{&CP2::variable_5, false};
const ConnectionSetting<CP2, bool> sQLExportInDeleteStatement{&CP2::variable_7, false};
const ConnectionSetting<CP2, bool> excelSeprateByNewLine{&CP2::variable_4, true};
const ConnectionSetting<CP2, bool> excelSeprateByTab{&CP2::variable_11, false};
const ConnectionSetting<CP2, bool> showDisplayedAttributes{&CP2::variable_2, true};
} // namespace setting

template<typename T>
T readSetting(const QString &connectionName, const ConnectionSetting<setting::CP, T> &s)
{
    QMutexLocker lock(&recordsLock);
    const auto record = ReadWriteFileSingleton::preferences().connectionSpecificMap.value(connectionName);
    return record ? (*record).*s.field : s.withoutRecord;
}

template<typename T>
T readSetting(const QString &connectionName, const ConnectionSetting<setting::CP2, T> &s)
{
    QMutexLocker lock(&recordsLock);
    const auto &maps = ReadWriteFileSingleton::preferences().variable_1_list;
    const auto record = maps.isEmpty() ? nullptr : maps.first().value(connectionName);
    return record ? (*record).*s.field : s.withoutRecord;
}

template<typename T>
void writeSetting(const QString &connectionName, const ConnectionSetting<setting::CP, T> &s, const T &value)
{
    QMutexLocker lock(&recordsLock);
    auto &record = ReadWriteFileSingleton::preferences().connectionSpecificMap[connectionName];
    if (!record)
        record = std::make_shared<setting::CP>();
    (*record).*s.field = value;
}

template<typename T>
void writeSetting(const QString &connectionName, const ConnectionSetting<setting::CP2, T> &s, const T &value)
{
    QMutexLocker lock(&recordsLock);
    auto &record = ReadWriteFileSingleton::getNewConnectionsMap()[connectionName];
    if (!record)
        record = std::make_shared<setting::CP2>();
    (*record).*s.field = value;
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

struct ReadWriteFileSingleton::Private
{
    std::unique_ptr<Preferences> preferences;
    QString fileName;
    QString fileNameBak;

    // One writer of "connections.dat" at a time; a snapshot older than the last one written
    // is dropped.
    QMutex writeMutex;
    std::atomic<quint64> snapshots{0};
    quint64 lastWritten = 0;
    // The record as this instance last read or wrote it (under writeMutex): what another
    // running instance saved since differs from it on disk and is kept by the merge.
    QJsonObject writtenBase;
    QThreadPool savePool;

    StatementHistory history{settingsPath(QStringLiteral("history.dat"))};

    QMutex pdfMutex;

    // What failed to be written and was told to the user; told again only after a write of
    // that file succeeded in between.
    QMutex failureMutex;
    QSet<QString> failuresTold;
};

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
        store->d->preferences = load(store->d->fileName, &notice, &store->d->writtenBase);
        createSyntaxMap(*store->d->preferences);
        createAttributeMap(*store->d->preferences);
        upgradeEditorMaps(*store->d->preferences);
        upgradeSettings(*store->d->preferences);
        storeInstance = std::move(store);
        created = storeInstance.get();
        storePointer.store(created, std::memory_order_release);
    }
    // Told outside the lock: the interaction may wait for the UI thread.
    if (!notice.isEmpty()) {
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

std::unique_ptr<Preferences> ReadWriteFileSingleton::load(const QString &file, QString *notice, QJsonObject *loaded)
{
    const QString backup = file + QStringLiteral(".bak");
    if (loaded)
        *loaded = QJsonObject();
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
    const auto keptAside = [](const QString &path, const QString &reason) {
        const QString aside = SettingsFile::moveAside(path);
        QString text = QStringLiteral("The settings file \"%1\" could not be read: %2\n").arg(path, reason);
        text += aside.isEmpty() ? QStringLiteral("It could not be moved aside and was left in place.")
                                : QStringLiteral("It was kept as \"%1\".").arg(aside);
        return text;
    };

    QString told;
    if (QFileInfo::exists(file)) {
        try {
            return readFrom(file);
        } catch (const util::SettingsFormatException &e) {
            told = keptAside(file, e.message());
        }
    }
    if (QFileInfo::exists(backup)) {
        try {
            auto prefs = readFrom(backup);
            if (!told.isEmpty())
                told += QStringLiteral("\nThe settings were taken from the backup \"%1\".").arg(backup);
            if (notice)
                *notice = told;
            return prefs;
        } catch (const util::SettingsFormatException &e) {
            if (!told.isEmpty())
                told += QLatin1Char('\n');
            told += keptAside(backup, e.message());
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
        QMutexLocker lock(&d->writeMutex);
        if (sequence <= d->lastWritten)
            return;  // a newer state is already on disk
        // Connections (and everything else) that another running instance saved since this
        // one last read or wrote the file stay in it.
        if (SettingsFile::writeMerged(d->fileName, preferencesRecordType, d->writtenBase, record,
                                      {QStringLiteral("connectionName")}, d->fileNameBak, &error)) {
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
    saveHistoryToFile();
}

void ReadWriteFileSingleton::saveConnectionToFile(const ConnectionDOPtr &connection)
{
    if (!connection)
        return;
    ReadWriteFileSingleton &store = instance();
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

// ---------------------------------------------------------------------------------------
// Value-editor maps

const QStringList ReadWriteFileSingleton::valueEditors = {
    QStringLiteral("Boolean Editor"),      QStringLiteral("DN Editor"),
    QStringLiteral("File/Hex Dialog"),     QStringLiteral("Image Editor"),
    QStringLiteral("Generalized Time Editor"), QStringLiteral("Text Editor"),
    QStringLiteral("Integer Editor"),      QStringLiteral("Password Editor"),
    QStringLiteral("AD Time Editor"),      QStringLiteral("AD UserAccountControl Editor"),
    QStringLiteral("AD SAMAccountType Editor"), QStringLiteral("Check Box Editor"),
    QStringLiteral("Password Text Editor"), QStringLiteral("Group Type Editor"),
    QStringLiteral("Nano 100 Editor"),     QStringLiteral("Primary Group Id Editor"),
    QStringLiteral("Password Properties Editor"), QStringLiteral("Samba Account Flags"),
    QStringLiteral("Unix Time Editor"),    QStringLiteral("AD SID Editor"),
    QStringLiteral("AD GUID Editor"),      QStringLiteral("Certificate Editor")};

QMutex &ReadWriteFileSingleton::editorMapsMutex()
{
    return editorMapsLock;
}

void ReadWriteFileSingleton::putAttributeEditor(const QString &key, const util::tableeditor::EditorDescription &row)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    p.attributeEditors.insert(key, row);
}

void ReadWriteFileSingleton::putSyntaxEditor(const QString &key, const util::tableeditor::EditorDescription &row)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    p.syntaxEditors.insert(key, row);
}

bool ReadWriteFileSingleton::removeAttributeEditor(const QString &key)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return p.attributeEditors.remove(key);
}

bool ReadWriteFileSingleton::removeSyntaxEditor(const QString &key)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return p.syntaxEditors.remove(key);
}

namespace {

// The default rows into the maps; the caller holds editorMapsLock.
void insertDefaultSyntaxEditors(Preferences &p)
{
    for (const auto &row : ValueEditorDefaults::syntaxRows())
        p.syntaxEditors.insert(row.key, row.description);
}

void insertDefaultAttributeEditors(Preferences &p)
{
    for (const auto &row : ValueEditorDefaults::attributeRows())
        p.attributeEditors.insert(row.key, row.description);
}

} // namespace

void ReadWriteFileSingleton::createSyntaxMap(Preferences &p)
{
    QMutexLocker lock(&editorMapsLock);
    if (p.syntaxEditors.size() >= 2)
        return;
    insertDefaultSyntaxEditors(p);
}

void ReadWriteFileSingleton::createAttributeMap(Preferences &p)
{
    QMutexLocker lock(&editorMapsLock);
    if (!p.attributeEditors.isEmpty())
        return;
    insertDefaultAttributeEditors(p);
}

void ReadWriteFileSingleton::createSyntaxMap()
{
    createSyntaxMap(preferences());
}

void ReadWriteFileSingleton::createAttributeMap()
{
    createAttributeMap(preferences());
}

void ReadWriteFileSingleton::restoreDefaultValueEditors()
{
    // Cleared and refilled in one hold of the lock: a worker reading the maps (an export
    // writing cell texts) never sees them empty or half filled.
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    p.syntaxEditors.clear();
    p.attributeEditors.clear();
    insertDefaultSyntaxEditors(p);
    insertDefaultAttributeEditors(p);
}

void ReadWriteFileSingleton::upgradeEditorMaps(Preferences &p)
{
    using Step = ValueEditorDefaults::UpgradeStep;
    const bool versionAfter51 = shell::StaticVersion::versionNumber.toDouble() > 5.1;
    QMutexLocker lock(&editorMapsLock);
    for (const Step &step : ValueEditorDefaults::upgradeSteps()) {
        const auto &attributes = p.attributeEditors;
        bool applies = true;
        switch (step.when) {
        case Step::When::Always: break;
        case Step::When::VersionAfter51: applies = versionAfter51; break;
        case Step::When::AttributeKeyMissing: applies = !attributes.contains(step.conditionKeys.first()); break;
        case Step::When::AnyAttributeKeyMissing:
            applies = std::any_of(step.conditionKeys.cbegin(), step.conditionKeys.cend(),
                                  [&](const QString &key) { return !attributes.contains(key); });
            break;
        }
        if (!applies)
            continue;
        auto &map = step.map == Step::Map::Attribute ? p.attributeEditors : p.syntaxEditors;
        for (const auto &row : step.rows) {
            if (step.how == Step::How::Replace || !map.contains(row.key))
                map.insert(row.key, row.description);
        }
    }
}

QString ReadWriteFileSingleton::getValueEditor(const QString &syntax, const QString &attributeName)
{
    if (attributeName.isNull())
        return QStringLiteral("");
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    auto it = p.attributeEditors.constFind(attributeName.toLower());
    if (it == p.attributeEditors.cend()) {
        it = p.syntaxEditors.constFind(syntax);
        if (it == p.syntaxEditors.cend())
            return QStringLiteral("");
    }
    return it->getValueEditors();
}

namespace {

QList<util::tableeditor::EditorDescription> sortedRows(const QHash<QString, util::tableeditor::EditorDescription> &map)
{
    // By the rows' own order; rows of equal description by their key, so the list does not
    // follow the hash's order, which changes from run to run.
    QList<std::pair<QString, util::tableeditor::EditorDescription>> keyed;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keyed.append({it.key(), it.value()});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.second.compareTo(b.second);
        return order != 0 ? order < 0 : a.first < b.first;
    });
    QList<util::tableeditor::EditorDescription> rows;
    rows.reserve(keyed.size());
    for (const auto &row : std::as_const(keyed))
        rows.append(row.second);
    return rows;
}

} // namespace

QString ReadWriteFileSingleton::getCorrectSyntax(const QString &attributeName)
{
    const auto schema = FrontBrowser::current()->schema();
    return schema ? schema->getCorrectAttributeCase(attributeName) : attributeName;
}

QList<util::tableeditor::EditorDescription> ReadWriteFileSingleton::createEditorArray()
{
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return sortedRows(p.attributeEditors);
}

QList<util::tableeditor::EditorDescription> ReadWriteFileSingleton::createSyntaxArray()
{
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return sortedRows(p.syntaxEditors);
}

void ReadWriteFileSingleton::waitForPendingWrites()
{
    if (ReadWriteFileSingleton *store = storePointer.load(std::memory_order_acquire))
        store->d->savePool.waitForDone();
}

void ReadWriteFileSingleton::resetForTesting()
{
    QMutexLocker lock(&storeLock);
    waitForPendingWrites();
    storePointer.store(nullptr, std::memory_order_release);
    storeInstance.reset();
}

// ---------------------------------------------------------------------------------------
// Statement history

QStringList ReadWriteFileSingleton::passwordAttributes()
{
    QStringList names = util::PasswordValueMasker::builtInPasswordAttributes();
    const auto &editors = preferences().attributeEditors;
    QMutexLocker lock(&editorMapsLock);
    for (auto it = editors.cbegin(); it != editors.cend(); ++it) {
        const QString editor = it.value().getValueEditors();
        if (editor == QLatin1String("Password Editor") || editor == QLatin1String("Password Text Editor")) {
            names.append(it.key());
            if (!it.value().getSyntax().isEmpty())
                names.append(it.value().getSyntax());
        }
    }
    names.removeDuplicates();
    return names;
}

void ReadWriteFileSingleton::addToSqlHistory(const sql::HistoryDO &entry)
{
    sql::HistoryDO masked = entry;
    masked.setSqlText(util::PasswordValueMasker::maskStatement(entry.getSqlText(), passwordAttributes()));
    instance().d->history.add(masked);
}

QList<sql::HistoryDO> ReadWriteFileSingleton::getSqlHistoryList()
{
    return instance().d->history.entries();
}

bool ReadWriteFileSingleton::isHistorySqlProcessed()
{
    return instance().d->history.processed();
}

void ReadWriteFileSingleton::tellHistoryNotice(const QString &notice)
{
    if (!notice.isEmpty()) {
        messagebox::Messages::current()->notifyLater(messagebox::Messages::Severity::Warning,
                                                       QStringLiteral("History could not be read"), notice);
    }
}

void ReadWriteFileSingleton::loadHistoryFromFile()
{
    tellHistoryNotice(instance().d->history.load());
}

void ReadWriteFileSingleton::saveHistoryToFile()
{
    ReadWriteFileSingleton &store = instance();
    QString notice;
    bool written = false;
    const QString error = store.d->history.save(passwordAttributes(), &notice, &written);
    tellHistoryNotice(notice);
    if (written)
        store.writeOutcome(store.d->history.fileName(), error);
}

// ---------------------------------------------------------------------------------------
// Key-store passwords

QString ReadWriteFileSingleton::getServerKeyStorePassword()
{
    const QString stored = preferences().serverKeyStorePassword;
    if (stored == Preferences::defaultServerKeyStorePassword())
        return stored;
    return EncryptDecrypt::decryptPassword(stored);
}

void ReadWriteFileSingleton::setServerKeyStorePassword(const QString &password)
{
    preferences().serverKeyStorePassword = EncryptDecrypt::encryptPassword(password);
}

QString ReadWriteFileSingleton::getClientKeyStorePassword()
{
    const QString stored = preferences().clientKeyStorePassword;
    if (stored == Preferences::defaultClientKeyStorePassword())
        return stored;
    return EncryptDecrypt::decryptPassword(stored);
}

void ReadWriteFileSingleton::setClientKeyStorePassword(const QString &password)
{
    preferences().clientKeyStorePassword = EncryptDecrypt::encryptPassword(password);
}

// ---------------------------------------------------------------------------------------
// Connection list and host-name history

QList<ReadWriteFileSingleton::ConnectionDOPtr> ReadWriteFileSingleton::getConnectionList()
{
    Preferences &p = preferences();
    if (p.connectionsVector.size() < 2) {
        if (!p.variable1) {
            const QString host = Preferences::testServerHostName();
            const auto testConnection = [&host](const QString &name, const QString &port, bool ssl) {
                return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
                    .connectionName = name, .hostName = host, .baseDn = QStringLiteral(""), .port = port,
                    .protocol = QStringLiteral("LDAP v3"), .bindDN = QStringLiteral(""), .password = QStringLiteral(""),
                    .entryCountLimit = QStringLiteral("1000"), .timeout = QStringLiteral("0"),
                    .filter = QStringLiteral("(objectclass=*)"), .ssl = ssl, .anonymousAuthentication = true});
            };
            p.connectionsVector.append(testConnection(QStringLiteral("VelmironTest-NonSSL"), QStringLiteral("389"), false));
            p.connectionsVector.append(testConnection(QStringLiteral("VelmironTest-SSL"), QStringLiteral("636"), true));
        }
        p.variable1 = true;
    }
    return p.connectionsVector;
}

ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getConnectionDOOrNull(const QString &name)
{
    for (const auto &c : std::as_const(preferences().connectionsVector)) {
        if (c && c->getConnectionName() == name)
            return c;
    }
    return nullptr;
}

bool ReadWriteFileSingleton::connectionNameExists(const QString &name)
{
    return getConnectionDOOrNull(name) != nullptr;
}

ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getConnectionDO(const QString &name)
{
    const auto &list = preferences().connectionsVector;
    if (auto found = getConnectionDOOrNull(name))
        return found;
    return list.isEmpty() ? nullptr : list.last();
}

bool ReadWriteFileSingleton::removeConnectionName(const QString &name)
{
    const ConnectionDOPtr found = getConnectionDOOrNull(name);
    if (!found)
        return false;
    auto &list = preferences().connectionsVector;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->equals(*found)) {
            list.removeAt(i);
            break;
        }
    }
    serializePreferences();
    return true;
}

QString ReadWriteFileSingleton::getConnectionName()
{
    return preferences().currentConnectionName;
}

void ReadWriteFileSingleton::setConnectionNamae(const QString &name)
{
    preferences().currentConnectionName = name;
}

QStringList ReadWriteFileSingleton::gethostNames()
{
    return preferences().hostNames;
}

void ReadWriteFileSingleton::sethostNames(const QString &hostName)
{
    QStringList &hosts = preferences().hostNames;
    hosts.removeOne(hostName);
    hosts.prepend(hostName);
    if (hosts.size() > maxHostNames)
        hosts.removeAt(maxHostNames);
}

ReadWriteFileSingleton::ConnectionPreferences2Map &ReadWriteFileSingleton::getNewConnectionsMap()
{
    QMutexLocker lock(&recordsLock);
    auto &list = preferences().variable_1_list;
    if (list.isEmpty())
        list.append(ConnectionPreferences2Map());
    return list.first();
}

void ReadWriteFileSingleton::removeAllFromConnectionMap()
{
    QMutexLocker lock(&recordsLock);
    preferences().variable_1_list = QList<ConnectionPreferences2Map>();
}

// ---------------------------------------------------------------------------------------
// Per-connection records

std::shared_ptr<ReadWriteFileSingleton::ConnectionPreferences>
ReadWriteFileSingleton::connectionPreferences(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    return preferences().connectionSpecificMap.value(connectionName);
}

ReadWriteFileSingleton::ConnectionPreferences &
ReadWriteFileSingleton::connectionPreferencesForSave(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    auto &map = preferences().connectionSpecificMap;
    auto &record = map[connectionName];
    if (!record)
        record = std::make_shared<ConnectionPreferences>();
    return *record;
}

std::shared_ptr<ReadWriteFileSingleton::ConnectionPreferences2>
ReadWriteFileSingleton::connectionPreferences2(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    // Reading never creates the map or a record.
    const auto &list = preferences().variable_1_list;
    return list.isEmpty() ? nullptr : list.first().value(connectionName);
}

ReadWriteFileSingleton::ConnectionPreferences2 &
ReadWriteFileSingleton::connectionPreferences2ForSave(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    auto &record = getNewConnectionsMap()[connectionName];
    if (!record)
        record = std::make_shared<ConnectionPreferences2>();
    return *record;
}

// ---------------------------------------------------------------------------------------
// Search filters

void ReadWriteFileSingleton::saveConnectionFilter(const QString &connectionName, const QString &filter,
                                                  const QString &rawFilter)
{
    QMutexLocker lock(&recordsLock);
    ConnectionPreferences &record = connectionPreferencesForSave(connectionName);
    record.addToFilter(filter);
    record.addToRawFilter(rawFilter);
}

QStringList ReadWriteFileSingleton::getConnectionFilter(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    return record ? record->getFitler() : nullArray;
}

QStringList ReadWriteFileSingleton::getRawFilter(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    return record ? record->getRawFitler() : nullArray;
}

QString ReadWriteFileSingleton::getTextConnectionFilter(const QString &connectionName) { return readSetting(connectionName, setting::textFilter); }
void ReadWriteFileSingleton::saveTextConnectionFilter(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::textFilter, v); }
QString ReadWriteFileSingleton::getMonitorFilter(const QString &connectionName) { return readSetting(connectionName, setting::monitorFilter); }
void ReadWriteFileSingleton::saveMonitorFilter(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::monitorFilter, v); }

// ---------------------------------------------------------------------------------------
// Display and behaviour

bool ReadWriteFileSingleton::getConfirmElementCopy() { return preferences().confirmCopy; }
void ReadWriteFileSingleton::setConfirmElementCopy(bool v) { preferences().confirmCopy = v; }
bool ReadWriteFileSingleton::getConfirmElementDelete() { return preferences().confirmDelete; }
void ReadWriteFileSingleton::setConfirmElementDelete(bool v) { preferences().confirmDelete = v; }
bool ReadWriteFileSingleton::getConfirmElementMove() { return preferences().confirmMove; }
void ReadWriteFileSingleton::setConfirmElementMove(bool v) { preferences().confirmMove = v; }
bool ReadWriteFileSingleton::getConfirmAttributeDelete() { return preferences().confirmDeleteAttribute; }
void ReadWriteFileSingleton::setConfirmAttributeDelete(bool v) { preferences().confirmDeleteAttribute = v; }
bool ReadWriteFileSingleton::getReadOnlyMode() { return preferences().readOnlyMode; }
void ReadWriteFileSingleton::setReadOnlyMode(bool v) { preferences().readOnlyMode = v; }
bool ReadWriteFileSingleton::getEditBorder() { return true; }
void ReadWriteFileSingleton::setEditBorder(bool v) { preferences().showEditBorder = v; }
bool ReadWriteFileSingleton::getShowSSLTip() { return preferences().showSSLTip; }
void ReadWriteFileSingleton::setShowSSLTip(bool v) { preferences().showSSLTip = v; }
bool ReadWriteFileSingleton::getShowLdifTip() { return preferences().showLdifTip; }
void ReadWriteFileSingleton::setShowLdifTip(bool v) { preferences().showLdifTip = v; }
bool ReadWriteFileSingleton::getAddressRawDataFlag() { return preferences().addressEditorRawValue; }
void ReadWriteFileSingleton::saveAddressRawDataFlag(bool v) { preferences().addressEditorRawValue = v; }
bool ReadWriteFileSingleton::formatDates() { return preferences().variable_4; }
bool ReadWriteFileSingleton::getLdapPagedResultControlFlag() { return preferences().variable_5; }
QString ReadWriteFileSingleton::getFormatDate() { return preferences().string_variable_2; }

int ReadWriteFileSingleton::getPageSizeLimit()
{
    Preferences &p = preferences();
    int value = 0;
    if (isDecimalInteger(p.string_variable_4, &value))
        return value;
    p.string_variable_4 = QStringLiteral("1000");
    return 1000;
}

int ReadWriteFileSingleton::getGroupSearchTimeLimit()
{
    Preferences &p = preferences();
    int value = 0;
    if (isDecimalInteger(p.string_variable_5, &value))
        return value;
    p.string_variable_5 = QStringLiteral("300");
    return 300;
}

QList<QColor> ReadWriteFileSingleton::getAttributeColorArray()
{
    return preferences().attributeColorArray;
}

void ReadWriteFileSingleton::setAttributeColorArray(const QList<QColor> &colors)
{
    d->preferences->attributeColorArray = colors;
}

namespace {
enum class RowKind { ObjectClass, Operational, Required, New, Optional };

RowKind rowKind(const QString &attribute, bool required, bool isNew, const QString &connectionName)
{
    if (attribute.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
        return RowKind::ObjectClass;
    if (ReadWriteFileSingleton::getAllOperationalAttr(connectionName).contains(attribute, Qt::CaseInsensitive))
        return RowKind::Operational;
    if (required)
        return RowKind::Required;
    if (isNew)
        return RowKind::New;
    return RowKind::Optional;
}

QColor colorAt(int position)
{
    const QList<QColor> &colors = ReadWriteFileSingleton::preferences().attributeColorArray;
    return position < colors.size() ? colors.at(position) : QColor(0, 0, 0);
}

std::optional<QFont> fontFor(bool bold, bool italic, const QString &boldItalicName, const QString &boldName,
                             const QString &italicName, int height)
{
    if (!bold && !italic)
        return std::nullopt;
    const QString name = bold && italic ? boldItalicName : bold ? boldName : italicName;
    QFont font(name);
    font.setPointSize(height);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStrikeOut(false);
    font.setUnderline(false);
    return font;
}
} // namespace

QColor ReadWriteFileSingleton::getAttributeColor(const QString &attribute, bool required, bool isNew,
                                                 const QString &connectionName)
{
    switch (rowKind(attribute, required, isNew, connectionName)) {
    case RowKind::ObjectClass: return colorAt(0);
    case RowKind::Operational: return colorAt(3);
    case RowKind::Required: return colorAt(1);
    case RowKind::New: return colorAt(4);
    case RowKind::Optional: break;
    }
    return colorAt(2);
}

QColor ReadWriteFileSingleton::getNewAttributeColor()
{
    return colorAt(4);
}

QColor ReadWriteFileSingleton::getSizeLimitColor()
{
    return colorAt(5);
}

std::optional<QFont> ReadWriteFileSingleton::GetFontForAttribute(const QString &attribute, int height, bool required,
                                                                 bool isNew, const QString &connectionName)
{
    const Preferences &p = preferences();
    switch (rowKind(attribute, required, isNew, connectionName)) {
    case RowKind::ObjectClass:
        return fontFor(p.objectClassAttributeBold, p.objectClassAttributeItalic,
                       QStringLiteral("objectClassBoldItalicFont"), QStringLiteral("objectClassBoldFont"),
                       QStringLiteral("objectClassBoldItalic"), height);
    case RowKind::Operational:
        return fontFor(p.operationalAttributeBold, p.operationalAttributeItalic,
                       QStringLiteral("operationalAttributeBoldItalicFont"),
                       QStringLiteral("operationalAttributeBoldFont"), QStringLiteral("operationalAttributeBoldItalic"),
                       height);
    case RowKind::Required:
        return fontFor(p.requiredAttributeBold, p.requiredAttributeItalic,
                       QStringLiteral("requiredAttributeBoldItalicFont"), QStringLiteral("requiredAttributeBoldFont"),
                       QStringLiteral("requiredAttributeBoldItalic"), height);
    case RowKind::New:
        return fontFor(p.newAttributeBold, p.newAttributeItalic, QStringLiteral("newAttributeBoldItalicFont"),
                       QStringLiteral("newAttributeBoldFont"), QStringLiteral("newAttributeBoldItalic"), height);
    case RowKind::Optional: break;
    }
    return fontFor(p.optionalAttributeBold, p.optionalAttributeItalic, QStringLiteral("optionalAttributeBoldItalicFont"),
                   QStringLiteral("optionalAttributeBoldFont"), QStringLiteral("optionalAttributeBoldItalic"), height);
}

std::optional<QFont> ReadWriteFileSingleton::GetFontForSizeLimit(int height)
{
    const Preferences &p = preferences();
    return fontFor(p.errorSizeLimitBold, p.errorSizeLimitItalic, QStringLiteral("sizelimitBoldItalicFont"),
                   QStringLiteral("sizelimitBoldFont"), QStringLiteral("sizelimitItalicFont"), height);
}

QStringList ReadWriteFileSingleton::getAllUserAttr(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    if (record && record->variable_7_list && !record->variable_7_list->isEmpty())
        return record->variable_7_list->at(0);
    return allUserAttr;
}

QStringList ReadWriteFileSingleton::getAllOperationalAttr(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    if (record && record->variable_7_list && record->variable_7_list->size() >= 2)
        return record->variable_7_list->at(1);
    return operationalAttr;
}

// ---------------------------------------------------------------------------------------
// Group containers, report and audit locations

bool ReadWriteFileSingleton::getSearchSpecificContainer(const QString &connectionName) { return readSetting(connectionName, setting::searchSpecificContainer); }
void ReadWriteFileSingleton::setSearchSpecificContainer(const QString &connectionName, bool v) { writeSetting(connectionName, setting::searchSpecificContainer, v); }



std::optional<QStringList> ReadWriteFileSingleton::getSpecificGroupContainers(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    if (!record)
        return std::nullopt;
    return getSpecificGroupSearchMembers(record->string_variable_2);
}

bool ReadWriteFileSingleton::containDNForGroupSpecific(const QString &dn, const QString &connectionName)
{
    const auto containers = getSpecificGroupContainers(connectionName);
    return containers && containers->contains(dn);
}

void ReadWriteFileSingleton::addGroupMemberToString(const QString &dn, const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    ConnectionPreferences &record = connectionPreferencesForSave(connectionName);
    QStringList list = record.string_variable_2.isEmpty()
                           ? QStringList()
                           : splitDroppingTrailingEmpty(record.string_variable_2, groupSeparator);
    list.append(dn);
    record.string_variable_2 = list.join(groupSeparator);
}

void ReadWriteFileSingleton::removeGroupMemberFromString(const QString &dn, const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    if (!record || record->string_variable_2.isEmpty())
        return;
    QStringList list = splitDroppingTrailingEmpty(record->string_variable_2, groupSeparator);
    if (!list.contains(dn))
        return;
    list.removeAll(dn);
    record->string_variable_2 = list.isEmpty() ? QStringLiteral("") : list.join(groupSeparator);
}

void ReadWriteFileSingleton::setSpecificGroupContainers(const QString &connectionName,
                                                        const std::optional<QStringList> &dns)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferencesForSave(connectionName).string_variable_2 = setSpecificGroupMembers(dns);
}

QString ReadWriteFileSingleton::setSpecificGroupMembers(const std::optional<QStringList> &members)
{
    if (!members)
        return QString();
    const QString joined = members->join(groupSeparator);
    return joined.isNull() ? QStringLiteral("") : joined;
}

std::optional<QStringList> ReadWriteFileSingleton::getSpecificGroupSearchMembers(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return splitDroppingTrailingEmpty(text, groupSeparator);
}

QString ReadWriteFileSingleton::getSearchBaseForReports(const QString &connectionName) { return readSetting(connectionName, setting::reportsSearchBase); }
void ReadWriteFileSingleton::setSearchBaseForReports(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::reportsSearchBase, v); }



QString ReadWriteFileSingleton::getSearchBaseForPredefinedSearch(const QString &connectionName) { return readSetting(connectionName, setting::predefinedSearchBase); }
void ReadWriteFileSingleton::setSearchBaseForPredefinedSearch(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::predefinedSearchBase, v); }



QString ReadWriteFileSingleton::getSearchBaseForAudit(const QString &connectionName) { return readSetting(connectionName, setting::auditSearchBase); }
void ReadWriteFileSingleton::setSearchBaseForAudit(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::auditSearchBase, v); }



QString ReadWriteFileSingleton::getAuditFolderName(const QString &connectionName) { return readSetting(connectionName, setting::auditFolderName); }
void ReadWriteFileSingleton::setAuditFolderName(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::auditFolderName, v); }



QString ReadWriteFileSingleton::getAuditCheckedExport(const QString &connectionName) { return readSetting(connectionName, setting::auditCheckedExport); }
void ReadWriteFileSingleton::setAuditCheckedExport(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::auditCheckedExport, v); }



bool ReadWriteFileSingleton::getReportLayOutForSQL(const QString &connectionName) { return readSetting(connectionName, setting::reportLayoutForSQL); }
void ReadWriteFileSingleton::setReportLayOutForSQL(const QString &connectionName, bool v) { writeSetting(connectionName, setting::reportLayoutForSQL, v); }



bool ReadWriteFileSingleton::getOperationalAttributesRegardlessOfValue(const QString &connectionName) { return readSetting(connectionName, setting::operationalRegardlessOfValue); }
void ReadWriteFileSingleton::saveOperationalAttributesRegardlessOfValue(const QString &connectionName, bool v) { writeSetting(connectionName, setting::operationalRegardlessOfValue, v); }



// ---------------------------------------------------------------------------------------
// Export file and format settings: lists of the connection's ConnectionPreferences

#define OMBREL_RECENT_LIST(getter, saver, getterOfRecord, adderOfRecord)                                         \
    QStringList ReadWriteFileSingleton::getter(const QString &connectionName)                                     \
    {                                                                                                             \
        QMutexLocker lock(&recordsLock);                                                                          \
        const auto record = connectionPreferences(connectionName);                                                \
        return record ? record->getterOfRecord() : nullArray;                                                     \
    }                                                                                                             \
    void ReadWriteFileSingleton::saver(const QString &connectionName, const QString &value)                      \
    {                                                                                                             \
        QMutexLocker lock(&recordsLock);                                                                          \
        connectionPreferencesForSave(connectionName).adderOfRecord(value);                                        \
    }

OMBREL_RECENT_LIST(getCsvFileName, saveCsvFileName, getCsvFileName, addToCsvFileName)
OMBREL_RECENT_LIST(getExcelFileName, saveExcelFileName, getExcelFileName, addToExcelFileName)
OMBREL_RECENT_LIST(getLdifFileName, saveLdifFileName, getLdifFileName, addToLdifFileName)
OMBREL_RECENT_LIST(getLdifImportFileName, saveLdifImportFileName, getLdifImportFileName, addToImportLdifFileName)
OMBREL_RECENT_LIST(getSearchBase, saveSearchBase, getSearchBase, addToSearchBase)
#undef OMBREL_RECENT_LIST

void ReadWriteFileSingleton::saveReturningAttributes(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferencesForSave(connectionName).addToReturningAttributes(value);
}

QStringList ReadWriteFileSingleton::getReturningAttributes(const QString &connectionName)
{
    const auto saveChoices = [&] {
        for (const QString &choice : attributeReturnArray)
            saveReturningAttributes(connectionName, choice);
    };
    QMutexLocker lock(&recordsLock);
    if (!connectionPreferences(connectionName))
        saveChoices();
    const auto record = connectionPreferences(connectionName);
    const QStringList stored = record->getReturningAttributes();
    if (stored.isEmpty()) {
        saveChoices();
        return record->getReturningAttributes();
    }
    QStringList result;
    for (const QString &entry : stored) {
        if (!entry.isEmpty())
            result.append(entry);
    }
    for (const QString &choice : attributeReturnArray) {
        if (!result.contains(choice))
            result.append(choice);
    }
    return result;
}

#define OMBREL_FILTER_LIST(getter, saver, getterOfRecord, adderOfRecord)                                         \
    QStringList ReadWriteFileSingleton::getter(const QString &connectionName)                                     \
    {                                                                                                             \
        QMutexLocker lock(&recordsLock);                                                                          \
        const auto record = connectionPreferences(connectionName);                                                \
        return record ? record->getterOfRecord() : nullArray;                                                     \
    }                                                                                                             \
    void ReadWriteFileSingleton::saver(const QString &connectionName, const QString &filter, const QString &)    \
    {                                                                                                             \
        QMutexLocker lock(&recordsLock);                                                                          \
        connectionPreferencesForSave(connectionName).adderOfRecord(filter);                                       \
    }

OMBREL_FILTER_LIST(getFileFilter, saveFileFilter, getFileFitler, addToFileFilter)
OMBREL_FILTER_LIST(getExcelFileFilter, saveExcelFileFilter, getExcelFileFitler, addToExcelFileFilter)
OMBREL_FILTER_LIST(getLdifFileFilter, saveLdifFileFilter, getLdifFileFitler, addToLDIFFileFilter)
#undef OMBREL_FILTER_LIST

// ---------------------------------------------------------------------------------------
// Export file and format settings: lists and switches of the connection's ConnectionPreferences2

#define OMBREL_REPORT_LIST(getter, field)                                                                         \
    QStringList ReadWriteFileSingleton::getter(const QString &connectionName)                                     \
    {                                                                                                             \
        QMutexLocker lock(&recordsLock);                                                                          \
        const auto record = connectionPreferences2(connectionName);                                               \
        return record && record->field ? *record->field : nullArray;                                              \
    }

OMBREL_REPORT_LIST(getPdfFileName, variable_5_list)
OMBREL_REPORT_LIST(getUpdateStatementFileName, variable_1_list)
OMBREL_REPORT_LIST(getInsertStatementFileName, variable_2_list)
OMBREL_REPORT_LIST(getDeleteStatementFileName, variable_4_list)
OMBREL_REPORT_LIST(getSqlStatementFileName, variable_3_list)
#undef OMBREL_REPORT_LIST

void ReadWriteFileSingleton::savePdfFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_5_list, value);
}

QStringList ReadWriteFileSingleton::getPdfFileFilter(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    if (!record || !record->variable_6_list || record->variable_6_list->isEmpty())
        return defaultFilterArray;
    return *record->variable_6_list;
}

void ReadWriteFileSingleton::savePdfFileFilter(const QString &connectionName, const QString &filter, const QString &)
{
    QMutexLocker lock(&recordsLock);
    if (filter.isEmpty() || filter.compare(ConnectionPreferences::defaultFilter, Qt::CaseInsensitive) == 0)
        return;
    auto &list = connectionPreferences2ForSave(connectionName).variable_6_list;
    addRecent(list, filter);
    if (!list->contains(ConnectionPreferences::defaultFilter))
        list->append(ConnectionPreferences::defaultFilter);
}

void ReadWriteFileSingleton::saveSqlStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_3_list, value);
}

void ReadWriteFileSingleton::saveUpdateStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_1_list, value);
    saveSqlStatementFileName(connectionName, value);
}

void ReadWriteFileSingleton::saveInsertStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_2_list, value);
    saveSqlStatementFileName(connectionName, value);
}

void ReadWriteFileSingleton::saveDeleteStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_4_list, value);
    saveSqlStatementFileName(connectionName, value);
}

bool ReadWriteFileSingleton::getExportDNForSQL(const QString &connectionName) { return readSetting(connectionName, setting::exportDNForSQL); }
void ReadWriteFileSingleton::saveExportDNForSQL(const QString &connectionName, bool v) { writeSetting(connectionName, setting::exportDNForSQL, v); }
bool ReadWriteFileSingleton::getSqlOperational(const QString &connectionName) { return readSetting(connectionName, setting::sqlOperational); }
void ReadWriteFileSingleton::saveSqlOperational(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sqlOperational, v); }
bool ReadWriteFileSingleton::getSQLExportInCSVFormat(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInCSVFormat); }
void ReadWriteFileSingleton::saveSQLExportInCsvFormat(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInCSVFormat, v); }
bool ReadWriteFileSingleton::getSQLExportInExcelFormat(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInExcelFormat); }
void ReadWriteFileSingleton::saveSQLExportInExcelFormat(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInExcelFormat, v); }
bool ReadWriteFileSingleton::getSQLExportInLdifFormat(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInLdifFormat); }
void ReadWriteFileSingleton::saveSQLExportInLdifFormat(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInLdifFormat, v); }
bool ReadWriteFileSingleton::getSQLExportInPdfStatement(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInPdfStatement); }
void ReadWriteFileSingleton::saveSQLExportInPdfStatement(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInPdfStatement, v); }
bool ReadWriteFileSingleton::getSQLExportInInsertStatement(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInInsertStatement); }
void ReadWriteFileSingleton::saveSQLExportInInsertStatement(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInInsertStatement, v); }
bool ReadWriteFileSingleton::getSQLExportInUpdateStatement(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInUpdateStatement); }
void ReadWriteFileSingleton::saveSQLExportInUpdateStatement(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInUpdateStatement, v); }
bool ReadWriteFileSingleton::getSQLExportInDeleteStatement(const QString &connectionName) { return readSetting(connectionName, setting::sQLExportInDeleteStatement); }
void ReadWriteFileSingleton::saveSQLExportInDeleteStatement(const QString &connectionName, bool v) { writeSetting(connectionName, setting::sQLExportInDeleteStatement, v); }
bool ReadWriteFileSingleton::getExcelSeprateByNewLine(const QString &connectionName) { return readSetting(connectionName, setting::excelSeprateByNewLine); }
void ReadWriteFileSingleton::setExcelSeperateByNewLine(const QString &connectionName, bool v) { writeSetting(connectionName, setting::excelSeprateByNewLine, v); }
bool ReadWriteFileSingleton::getExcelSeprateByTab(const QString &connectionName) { return readSetting(connectionName, setting::excelSeprateByTab); }
void ReadWriteFileSingleton::setExcelSeperateByTab(const QString &connectionName, bool v) { writeSetting(connectionName, setting::excelSeprateByTab, v); }
bool ReadWriteFileSingleton::getShowDisplayedAttributes(const QString &connectionName) { return readSetting(connectionName, setting::showDisplayedAttributes); }
void ReadWriteFileSingleton::setShowDisplayedAttributes(const QString &connectionName, bool v) { writeSetting(connectionName, setting::showDisplayedAttributes, v); }

QString ReadWriteFileSingleton::getCsvImportBase(const QString &connectionName) { return readSetting(connectionName, setting::csvImportBase); }
void ReadWriteFileSingleton::setCsvFileImportBase(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::csvImportBase, v); }



QString ReadWriteFileSingleton::getCsvImportFileName(const QString &connectionName) { return readSetting(connectionName, setting::csvImportFileName); }
void ReadWriteFileSingleton::setCsvFileImportFileName(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::csvImportFileName, v); }



void ReadWriteFileSingleton::clearCsvData(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    if (!record)
        return;
    record->clearCsvFormData();
    for (const QString &choice : attributeReturnArray)
        saveReturningAttributes(connectionName, choice);
}

ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getConnectionDOForExport(
    const ConnectionPreferences &record, const QString &searchBase)
{
    if (searchBase.isNull())
        return nullptr;
    for (const auto &set : record.variable_4_list) {
        if (set && !set->getBaseDn().isNull() && set->getBaseDn() == searchBase)
            return set;
    }
    return nullptr;
}

ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getExportConnectionDO(const QString &connectionName,
                                                                                      const QString &searchBase)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    return record ? getConnectionDOForExport(*record, searchBase) : nullptr;
}

void ReadWriteFileSingleton::addToConnectionDOForExport(const ConnectionDOPtr &set, ConnectionPreferences &record)
{
    if (!set)
        return;
    // An export parameter set never carries the bind password into the settings.
    auto kept = set->clone();
    kept->setSavePassword(false);
    kept->setPassword(QString());
    kept->setSavePassword(set->isSavePassword());
    const QString key = kept->getBaseDn();
    auto &list = record.variable_4_list;
    if (!key.isNull()) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i] && !list[i]->getBaseDn().isNull() && list[i]->getBaseDn() == key) {
                list.removeAt(i);
                break;
            }
        }
    }
    list.prepend(kept);
    if (list.size() > maxExportSets)
        list.removeAt(maxExportSets);
}

void ReadWriteFileSingleton::saveExportConnectionDO(const QString &connectionName, const ConnectionDOPtr &set)
{
    QMutexLocker lock(&recordsLock);
    addToConnectionDOForExport(set, connectionPreferencesForSave(connectionName));
}

std::shared_ptr<PdfExportPreferences> ReadWriteFileSingleton::getPdfPreferences()
{
    ReadWriteFileSingleton &store = instance();
    QMutexLocker lock(&store.d->pdfMutex);
    auto &list = store.d->preferences->variable_5_list;
    if (list && !list->isEmpty() && list->first())
        return list->first();
    if (list && list->isEmpty())
        list->append(std::make_shared<PdfExportPreferences>());
    return std::make_shared<PdfExportPreferences>();
}

void ReadWriteFileSingleton::setPdfPreferences(const std::shared_ptr<PdfExportPreferences> &pdf)
{
    ReadWriteFileSingleton &store = instance();
    QMutexLocker lock(&store.d->pdfMutex);
    auto &list = store.d->preferences->variable_5_list;
    if (!list)
        return;
    if (!list->isEmpty())
        list->removeFirst();
    list->append(pdf);
}

} // namespace ombrel::singletons

// ---------------------------------------------------------------------------------------
// Report column settings

namespace ombrel::singletons {

using connectionpreferences::QueryDO;

namespace {

const QString kColumnSeparator = QStringLiteral(",");

QHash<QString, QueryDO> &queryMapOf(connectionpreferences::ConnectionPreferences2 &record)
{
    if (!record.queryMap)
        record.queryMap = QHash<QString, QueryDO>();
    return *record.queryMap;
}

std::optional<QueryDO> entryOf(const std::shared_ptr<connectionpreferences::ConnectionPreferences2> &record,
                               const QString &report)
{
    if (!record || !record->queryMap)
        return std::nullopt;
    const auto it = record->queryMap->constFind(report);
    return it == record->queryMap->cend() ? std::nullopt : std::optional(*it);
}

} // namespace

QStringList ReadWriteFileSingleton::splitAttributes(const QString &text)
{
    return splitDroppingTrailingEmpty(text, kColumnSeparator);
}

QString ReadWriteFileSingleton::convertStringArrayToString(const QStringList &names)
{
    return names.join(kColumnSeparator);
}

QString ReadWriteFileSingleton::convertArrayListToString(const QStringList &names)
{
    return names.join(kColumnSeparator);
}

void ReadWriteFileSingleton::setReportAttributeListCheckFirst(const QString &connectionName, const QString &report,
                                                              const QString &columns)
{
    QMutexLocker lock(&recordsLock);
    auto &map = queryMapOf(connectionPreferences2ForSave(connectionName));
    if (!map.contains(report))
        map.insert(report, QueryDO(columns, false, false, true));
}

void ReadWriteFileSingleton::setReportAttributeList(const QString &connectionName, const QString &report,
                                                    const QString &columns)
{
    QMutexLocker lock(&recordsLock);
    auto &map = queryMapOf(connectionPreferences2ForSave(connectionName));
    auto it = map.find(report);
    if (it != map.end())
        it->attributes = columns;
    else
        map.insert(report, QueryDO(columns, false, false, true));
}

QStringList ReadWriteFileSingleton::getReportAttributeList(const QString &connectionName, const QString &report)
{
    // The default list is built before the records' lock is taken: it reads the browser in
    // front and its schema, which have locks of their own.
    bool haveEntry = false;
    {
        QMutexLocker lock(&recordsLock);
        haveEntry = entryOf(connectionPreferences2(connectionName), report).has_value();
    }
    const QString defaultList = haveEntry ? QString() : createStringReportList();

    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    auto entry = entryOf(record, report);
    if (!entry && haveEntry) {
        // Reset in the meantime: start again with a default list.
        lock.unlock();
        return getReportAttributeList(connectionName, report);
    }
    if (!record)
        return splitAttributes(defaultList);
    if (!entry) {
        setReportAttributeList(connectionName, report, defaultList);
        entry = entryOf(record, report);
    }
    if (entry->showAllAvailableAttributes || entry->showAttributesWithValues)
        return getAllUserAttr(connectionName);
    return entry->attributes.isNull() ? QStringList() : splitAttributes(entry->attributes);
}

QStringList ReadWriteFileSingleton::getReportAttributeArray(const QString &connectionName, const QString &report)
{
    return getReportAttributeList(connectionName, report);
}

std::optional<QStringList> ReadWriteFileSingleton::getReportAttributeArrayForDialog(const QString &connectionName,
                                                                                    const QString &report)
{
    QMutexLocker lock(&recordsLock);
    const auto entry = entryOf(connectionPreferences2(connectionName), report);
    if (!entry || entry->attributes.isNull())
        return std::nullopt;
    return splitAttributes(entry->attributes);
}

QString ReadWriteFileSingleton::createReportingFirstPart(const QString &connectionName, const QString &report)
{
    return convertStringArrayToString(getReportAttributeList(connectionName, report));
}

bool ReadWriteFileSingleton::getAllAvailableAttributesForReporting(const QString &connectionName, const QString &report)
{
    QMutexLocker lock(&recordsLock);
    const auto entry = entryOf(connectionPreferences2(connectionName), report);
    return entry && entry->showAllAvailableAttributes;
}

bool ReadWriteFileSingleton::getShowAllWithValuesForReporting(const QString &connectionName, const QString &report)
{
    QMutexLocker lock(&recordsLock);
    const auto entry = entryOf(connectionPreferences2(connectionName), report);
    return entry && entry->showAttributesWithValues;
}

bool ReadWriteFileSingleton::getSelectFromTheListForReporting(const QString &connectionName, const QString &report)
{
    QMutexLocker lock(&recordsLock);
    const auto entry = entryOf(connectionPreferences2(connectionName), report);
    return entry && entry->showSelected;
}

void ReadWriteFileSingleton::setReportFlag(const QString &connectionName, const QString &report,
                                           bool QueryDO::*flag, bool on)
{
    bool haveRecord = false;
    {
        QMutexLocker lock(&recordsLock);
        haveRecord = connectionPreferences2(connectionName) != nullptr;
    }
    // Built outside the lock, as in getReportAttributeList.
    const QString defaultList = haveRecord ? QString() : createStringReportList();
    QMutexLocker lock(&recordsLock);
    if (const auto record = connectionPreferences2(connectionName)) {
        // A connection with a record but no entry for the report keeps it that way: filling
        // the menus and reading the columns make the entries.
        if (record->queryMap) {
            auto it = record->queryMap->find(report);
            if (it != record->queryMap->end())
                (*it).*flag = on;
        }
        return;
    }
    QueryDO entry(haveRecord ? createStringReportList() : defaultList, false, false, false);
    entry.*flag = on;
    queryMapOf(connectionPreferences2ForSave(connectionName)).insert(report, entry);
}

void ReadWriteFileSingleton::setShowAllAvailableAttributesForReporting(const QString &connectionName,
                                                                       const QString &report, bool on)
{
    setReportFlag(connectionName, report, &QueryDO::showAllAvailableAttributes, on);
}

void ReadWriteFileSingleton::setShowAllWithValuesForReporting(const QString &connectionName, const QString &report,
                                                              bool on)
{
    setReportFlag(connectionName, report, &QueryDO::showAttributesWithValues, on);
}

void ReadWriteFileSingleton::setSelectFromTheListForReporting(const QString &connectionName, const QString &report,
                                                              bool on)
{
    setReportFlag(connectionName, report, &QueryDO::showSelected, on);
}

void ReadWriteFileSingleton::setAllUserAttr(const QString &connectionName,
                                            const std::optional<QStringList> &allAttributes,
                                            const std::optional<QStringList> &operationalAttributes)
{
    QMutexLocker lock(&recordsLock);
    if (!allAttributes || !operationalAttributes)
        return;
    ConnectionPreferences2 &record = connectionPreferences2ForSave(connectionName);
    if (!record.variable_7_list)
        record.variable_7_list = QList<QStringList>();
    auto &lists = *record.variable_7_list;
    while (lists.size() < 2)
        lists.append(QStringList());
    lists[0] = *allAttributes;
    lists[1] = *operationalAttributes;
}

QString ReadWriteFileSingleton::convertAllUserAttributeToString(const QString &connectionName)
{
    return convertStringArrayToString(getAllUserAttr(connectionName));
}

bool ReadWriteFileSingleton::checkOperationalAttribute(const QString &attributeName, const QString &connectionName)
{
    return getAllOperationalAttr(connectionName).contains(attributeName, Qt::CaseInsensitive);
}

QString ReadWriteFileSingleton::getAttributeDescription(const QString &syntax, const QString &attributeName,
                                                        const QString &connectionName)
{
    if (attributeName.isNull())
        return QStringLiteral("");
    if (checkOperationalAttribute(attributeName, connectionName))
        return QStringLiteral("Operational");
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    auto it = p.attributeEditors.constFind(attributeName.toLower());
    if (it == p.attributeEditors.cend()) {
        it = p.syntaxEditors.constFind(syntax);
        if (it == p.syntaxEditors.cend())
            return QStringLiteral("");
    }
    return it->getDescription();
}

std::optional<QString> ReadWriteFileSingleton::getAdAttributeFromLDAP(const QString &attributeName)
{
    static const QHash<QString, QString> adToLdapMap = {
        {QStringLiteral("cn"), QStringLiteral("Name")},
        {QStringLiteral("givenName"), QStringLiteral("First name")},
        {QStringLiteral("initials"), QStringLiteral("Initials")},
        {QStringLiteral("sn"), QStringLiteral("Last name")},
        {QStringLiteral("displayName"), QStringLiteral("Display name")},
        {QStringLiteral("description"), QStringLiteral("Description")},
        {QStringLiteral("physicalDeliveryOfficeName"), QStringLiteral("Office")},
        {QStringLiteral("telephoneNumber"), QStringLiteral("Telephone number")},
        {QStringLiteral("otherTelephone"), QStringLiteral("Other Telephone numbers")},
        {QStringLiteral("mail"), QStringLiteral("E-mail")},
        {QStringLiteral("wWWHomePage"), QStringLiteral("Web page")},
        {QStringLiteral("url"), QStringLiteral("Other Web pages")},
        {QStringLiteral("streetAddress"), QStringLiteral("Street")},
        {QStringLiteral("postOfficeBox"), QStringLiteral("P.O. Box")},
        {QStringLiteral("l"), QStringLiteral("City")},
        {QStringLiteral("st"), QStringLiteral("State/province")},
        {QStringLiteral("postalCode"), QStringLiteral("Zip/Postal Code")},
        {QStringLiteral("c"), QStringLiteral("Country/region")},
        {QStringLiteral("co"), QStringLiteral("Country/region")},
        {QStringLiteral("countryCode"), QStringLiteral("Country/region")},
        {QStringLiteral("userPrincipalName"), QStringLiteral("User logon name")},
        {QStringLiteral("sAMAccountName"), QStringLiteral("pre-Windows 2000 logon name")},
        {QStringLiteral("profilePath"), QStringLiteral("User Profile path")},
        {QStringLiteral("scriptPath"), QStringLiteral("Logon script")},
    };
    const auto it = adToLdapMap.constFind(attributeName);
    return it == adToLdapMap.cend() ? std::nullopt : std::optional(*it);
}

void ReadWriteFileSingleton::resetReportsAttributes()
{
    QMutexLocker lock(&recordsLock);
    auto &list = preferences().variable_1_list;
    if (list.isEmpty())
        return;
    for (const auto &record : std::as_const(list.first())) {
        if (record)
            record->queryMap = QHash<QString, QueryDO>();
    }
}

void ReadWriteFileSingleton::addToHashMapForQuery(const QString &unused, const QString &connectionName,
                                                  const QString &report, const QueryDO &entry)
{
    QMutexLocker lock(&recordsLock);
    Q_UNUSED(unused);
    queryMapOf(connectionPreferences2ForSave(connectionName)).insert(report, entry);
}

// ---------------------------------------------------------------------------------------
// The built-in catalogue and the saved query lists

ReportCatalogue::Context ReadWriteFileSingleton::currentCatalogueContext()
{
    return FrontBrowser::current()->catalogueContext();
}

ReportCatalogue::Context ReadWriteFileSingleton::catalogueContextFor(const QString &connectionName)
{
    ReportCatalogue::Context context = currentCatalogueContext();
    // Without a browser in front the defaults are recorded for the caller's connection, and
    // for none when the caller names none.
    if (context.connectionName.isEmpty())
        context.connectionName = connectionName;
    return context;
}

QList<util::dos::SQLQueryDO> ReadWriteFileSingleton::getSqlQueryListActiveDirectory(bool reports,
                                                                                    const QString &connectionName,
                                                                                    bool moreThanTwoControllers)
{
    return ReportCatalogue(catalogueContextFor(connectionName)).getSqlQueryListActiveDirectory(reports, moreThanTwoControllers);
}

QList<util::dos::SQLQueryDO> ReadWriteFileSingleton::getSqlQueryListLDAP(bool reports, const QString &connectionName)
{
    return ReportCatalogue(catalogueContextFor(connectionName)).getSqlQueryListLDAP(reports);
}

QString ReadWriteFileSingleton::createStringReportList()
{
    return ReportCatalogue(currentCatalogueContext()).createStringReportList();
}

QString ReadWriteFileSingleton::createStringForLogonReports()
{
    return ReportCatalogue(currentCatalogueContext()).createStringForLogonReports();
}

QString ReadWriteFileSingleton::createStringForOMAReport()
{
    return ReportCatalogue(currentCatalogueContext()).createStringForOMAReport();
}

void ReadWriteFileSingleton::addSQLQueryDOs(const QString &connectionName, const util::dos::SQLQueryDO &query)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferences2ForSave(connectionName).sqlQueryList.append(query);
}

std::optional<QList<util::dos::SQLQueryDO>> ReadWriteFileSingleton::getSQLQueryDOs(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    return record ? std::optional(record->sqlQueryList) : std::nullopt;
}

void ReadWriteFileSingleton::updateSQLQueryDOs(const QString &connectionName,
                                               const QList<util::dos::SQLQueryDO> &queries)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferences2ForSave(connectionName).sqlQueryList = queries;
}

} // namespace ombrel::singletons
