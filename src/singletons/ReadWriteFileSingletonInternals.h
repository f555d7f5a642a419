#pragma once

#include "SettingsFile.h"

// What the files of the settings store (ReadWriteFileSingleton*.cpp) share: the locks of the
// record's parts, the paths, the small text rules of the stored lists, the table of the
// per-connection settings that are one field of a record, and the store's private state.
// Only those files include it.

#include "ReadWriteFileSingleton.h"
#include "StatementHistory.h"
#include "connectionpreferences/ConnectionPreferences.h"
#include "connectionpreferences/ConnectionPreferences2.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"

#include <QJsonObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace ombrel::singletons {

namespace settingsstore {

inline const QString preferencesRecordType = QStringLiteral("Preferences");

// Guards the two value-editor maps of the settings record (read by export workers).
inline QMutex editorMapsLock;

// Guards the per-connection records: connectionSpecificMap, the report-settings map and the
// records in them. Workers read them (the operational attributes, attribute descriptions)
// while the UI thread adds records. Recursive: accessors call one another. Lock order:
// storeLock, recordsLock, pdfMutex, editorMapsLock.
inline QRecursiveMutex recordsLock;

inline QString settingsPath(const QString &file)
{
    return shell::StaticVersion::settingsFolder() + QLatin1Char('/') + file;
}

// Java's String.split: pieces between separators, empty pieces at the end dropped.
inline QStringList splitDroppingTrailingEmpty(const QString &text, const QString &separator)
{
    QStringList parts = text.split(separator);
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

inline bool isDecimalInteger(const QString &text, int *value)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

// Plain rule of the recent lists in the report settings: empty values are ignored.
inline void addRecent(std::optional<QStringList> &list, const QString &value)
{
    if (!list)
        list = QStringList();
    list->removeOne(value);
    list->prepend(value);
    while (list->size() > singletons::connectionpreferences::ConnectionPreferences::maxRecent)
        list->removeAt(singletons::connectionpreferences::ConnectionPreferences::maxRecent);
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
inline const ConnectionSetting<CP, QString> textFilter{&CP::textFilter, QString()};
inline const ConnectionSetting<CP, QString> monitorFilter{&CP::string_variable_1, QString()};
inline const ConnectionSetting<CP, bool> searchSpecificContainer{&CP::variable_1, false};
inline const ConnectionSetting<CP2, QString> reportsSearchBase{&CP2::reportsSearchBase, QStringLiteral("RootDSE")};
inline const ConnectionSetting<CP2, QString> predefinedSearchBase{&CP2::predefinedQuerySearchBase, QStringLiteral("RootDSE")};
inline const ConnectionSetting<CP2, QString> auditSearchBase{&CP2::string_variable1, QStringLiteral("RootDSE")};
inline const ConnectionSetting<CP2, QString> auditFolderName{&CP2::string_variable_2, QStringLiteral("")};
inline const ConnectionSetting<CP2, QString> auditCheckedExport{&CP2::string_variable_4, QStringLiteral("")};
inline const ConnectionSetting<CP2, QString> csvImportBase{&CP2::string_variable_6, QStringLiteral("")};
inline const ConnectionSetting<CP2, QString> csvImportFileName{&CP2::string_variable_5, QStringLiteral("")};
inline const ConnectionSetting<CP2, bool> reportLayoutForSQL{&CP2::variable_1, false};
inline const ConnectionSetting<CP2, bool> operationalRegardlessOfValue{&CP2::variable_8, true};
inline const ConnectionSetting<CP2, bool> exportDNForSQL{&CP2::exportSQLDN, true};
inline const ConnectionSetting<CP2, bool> sqlOperational{&CP2::exportSQLOperational, true};
inline const ConnectionSetting<CP2, bool> sQLExportInCSVFormat{&CP2::sqlExportInCSVFormat, false};
inline const ConnectionSetting<CP2, bool> sQLExportInExcelFormat{&CP2::sqlExportInExcelFormat, false};
inline const ConnectionSetting<CP2, bool> sQLExportInLdifFormat{&CP2::sqlExportInLdifFormat, false};
inline const ConnectionSetting<CP2, bool> sQLExportInPdfStatement{&CP2::variable_12, false};
inline const ConnectionSetting<CP2, bool> sQLExportInInsertStatement{&CP2::variable_6, false};
inline const ConnectionSetting<CP2, bool> sQLExportInUpdateStatement{&CP2::variable_5, false};
inline const ConnectionSetting<CP2, bool> sQLExportInDeleteStatement{&CP2::variable_7, false};
inline const ConnectionSetting<CP2, bool> excelSeprateByNewLine{&CP2::variable_4, true};
inline const ConnectionSetting<CP2, bool> excelSeprateByTab{&CP2::variable_11, false};
inline const ConnectionSetting<CP2, bool> showDisplayedAttributes{&CP2::variable_2, true};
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

} // namespace settingsstore

struct ReadWriteFileSingleton::Private
{
    std::unique_ptr<preferences::Preferences> preferences;
    QString fileName;
    QString fileNameBak;

    // One writer of "connections.dat" at a time; a snapshot older than the last one written
    // is dropped.
    QMutex writeMutex;
    // The thread that holds writeMutex, while it does.
    std::atomic<QThread *> writer{nullptr};
    std::atomic<quint64> snapshots{0};
    quint64 lastWritten = 0;
    // The record as this instance last read or wrote it (under writeMutex): what another
    // running instance saved since differs from it on disk and is kept by the merge.
    QJsonObject writtenBase;
    // Whether a write may replace "connections.dat.bak": when the settings were read whole from
    // "connections.dat", or no backup stood at load. Loaded from the backup or the defaults
    // beside one, the backup stays the last good copy (SettingsFile::Backup).
    SettingsFile::Backup backup = SettingsFile::Backup::KeepBackup;
    // What the first load had to tell (loadNotice()).
    QString loadNotice;
    QThreadPool savePool;

    StatementHistory history{settingsstore::settingsPath(QStringLiteral("history.dat"))};

    QMutex pdfMutex;

    // What failed to be written and was told to the user; told again only after a write of
    // that file succeeded in between.
    QMutex failureMutex;
    QSet<QString> failuresTold;
};

} // namespace ombrel::singletons
