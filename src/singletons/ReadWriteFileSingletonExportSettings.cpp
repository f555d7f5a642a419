/*
 * Stores and returns what a connection last used for group searches, reports, audits and exports.
 * Single values go through readSetting and writeSetting, while recent file names and filters are
 * lists inside the two per-connection records. Reading normally leaves an unknown connection
 * without a record and gives a default; saving creates the record, and getReturningAttributes is
 * the reader that also saves. Methods call each other with recordsLock already held, so it has to
 * be recursive. Export parameter sets are keyed by base DN, and the PDF preferences are shared by
 * all connections under a mutex of their own.
 */
#include "ReadWriteFileSingletonInternals.h"

#include "connection/ConnectionDO.h"

// The settings store: the group containers, the report and audit locations, and the export
// file and format settings of a connection (recent file names, filters, switches).

namespace ombrel::singletons {

using namespace settingsstore;
using connection::ConnectionDO;
using preferences::PdfExportPreferences;
using preferences::Preferences;

// ---------------------------------------------------------------------------------------
// Group containers, report and audit locations

bool ReadWriteFileSingleton::getSearchSpecificContainer(const QString &connectionName) { return readSetting(connectionName, setting::searchSpecificContainer); }
// Only the switch is written; the container list in string_variable_2 is left alone.
void ReadWriteFileSingleton::setSearchSpecificContainer(const QString &connectionName, bool v) { writeSetting(connectionName, setting::searchSpecificContainer, v); }

// Empty optional both for an unknown connection and for one whose container text is empty, so a
// caller cannot tell the two apart.
std::optional<QStringList> ReadWriteFileSingleton::getSpecificGroupContainers(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    if (!record)
        return std::nullopt;
    return getSpecificGroupSearchMembers(record->string_variable_2);
}

// Compares the DN as plain text, case and spacing included, so two spellings of one DN count as
// different. Without a container list the answer is false.
bool ReadWriteFileSingleton::containDNForGroupSpecific(const QString &dn, const QString &connectionName)
{
    const auto containers = getSpecificGroupContainers(connectionName);
    return containers && containers->contains(dn);
}

// Rewrites the joined text with the DN at the end: A and B become A, B and C. A DN that is already
// listed is added a second time, so ask containDNForGroupSpecific first. The DN must not contain
// groupSeparator, or it would be read back as several entries.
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

// Uses the plain look-up, so removing from an unknown connection does not create a record. All
// copies of the DN go, including repeated ones.
void ReadWriteFileSingleton::removeGroupMemberFromString(const QString &dn, const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    if (!record || record->string_variable_2.isEmpty())
        return;
    QStringList list = splitDroppingTrailingEmpty(record->string_variable_2, groupSeparator);
    // Returning here leaves the stored text exactly as it was; splitting and joining it again
    // would drop trailing empty entries.
    if (!list.contains(dn))
        return;
    list.removeAll(dn);
    // An emptied list is stored as an empty, non-null text, the same form setSpecificGroupMembers
    // gives an empty list.
    record->string_variable_2 = list.isEmpty() ? QStringLiteral("") : list.join(groupSeparator);
}

// Replaces the whole list and creates the record if needed; passing no list stores a null text.
void ReadWriteFileSingleton::setSpecificGroupContainers(const QString &connectionName,
                                                        const std::optional<QStringList> &dns)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferencesForSave(connectionName).string_variable_2 = setSpecificGroupMembers(dns);
}

// Keeps no list and an empty list apart in the stored text: no list gives a null string, an empty
// list gives an empty one, and A with B gives both joined by groupSeparator.
QString ReadWriteFileSingleton::setSpecificGroupMembers(const std::optional<QStringList> &members)
{
    if (!members)
        return QString();
    const QString joined = members->join(groupSeparator);
    // Joining an empty list can give a null string, which would look like no list at all.
    return joined.isNull() ? QStringLiteral("") : joined;
}

// Null and empty texts both read as no list, so an empty list that was saved comes back as an
// empty optional.
std::optional<QStringList> ReadWriteFileSingleton::getSpecificGroupSearchMembers(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return splitDroppingTrailingEmpty(text, groupSeparator);
}

// Reports, predefined searches and audits each have a search base of their own, so setting one
// leaves the others as they were.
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

// The setting constant decides the value type: the same two helpers carry text above and a switch
// here.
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

// Each line defines a getter that gives nullArray for an unknown connection and a saver that
// creates the record. The last two arguments are methods of the record, and their names do not
// always follow the pattern, as addToImportLdifFileName shows.
OMBREL_RECENT_LIST(getCsvFileName, saveCsvFileName, getCsvFileName, addToCsvFileName)
OMBREL_RECENT_LIST(getExcelFileName, saveExcelFileName, getExcelFileName, addToExcelFileName)
OMBREL_RECENT_LIST(getLdifFileName, saveLdifFileName, getLdifFileName, addToLdifFileName)
OMBREL_RECENT_LIST(getLdifImportFileName, saveLdifImportFileName, getLdifImportFileName, addToImportLdifFileName)
OMBREL_RECENT_LIST(getSearchBase, saveSearchBase, getSearchBase, addToSearchBase)
#undef OMBREL_RECENT_LIST

void ReadWriteFileSingleton::saveReturningAttributes(const QString &connectionName, const QString &value)
{
    // Also called from getReturningAttributes and clearCsvData while they hold the lock.
    QMutexLocker lock(&recordsLock);
    connectionPreferencesForSave(connectionName).addToReturningAttributes(value);
}

// Returns the stored entries followed by the standard choices that are missing. It writes as well:
// a connection without a record, or with an empty list, first gets the standard choices saved.
QStringList ReadWriteFileSingleton::getReturningAttributes(const QString &connectionName)
{
    const auto saveChoices = [&] {
        for (const QString &choice : attributeReturnArray)
            saveReturningAttributes(connectionName, choice);
    };
    QMutexLocker lock(&recordsLock);
    // Saving a choice is what creates the record, so attributeReturnArray must have at least one
    // entry for the look-up below to find one.
    if (!connectionPreferences(connectionName))
        saveChoices();
    // Looked up only after the choices are saved, because a pointer fetched earlier would still be
    // null for a new connection.
    const auto record = connectionPreferences(connectionName);
    const QStringList stored = record->getReturningAttributes();
    if (stored.isEmpty()) {
        saveChoices();
        // Read again from the record, since the copy taken above is still the empty list.
        return record->getReturningAttributes();
    }
    // Built for the caller only and not saved. Stored entries of an empty text and cn, with
    // standard choices X and Y, give cn, X, Y.
    QStringList result;
    for (const QString &entry : stored) {
        if (!entry.isEmpty())
            result.append(entry);
    }
    for (const QString &choice : attributeReturnArray) {
        // The comparison is case-sensitive, so a stored entry that differs from a choice only in
        // case does not replace it.
        if (!result.contains(choice))
            result.append(choice);
    }
    return result;
}

// Like the recent-list macro, but the generated saver takes a third argument, which is ignored;
// only the filter itself is stored.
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

// The record's getters are spelled Fitler, and the macro arguments must match that spelling to
// compile.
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
    // Tested before the ForSave call, so an empty name neither enters the list nor creates a
    // record.
    if (value.isEmpty())
        return;
    // The list itself may still be unset in a new record; addRecent receives the member, not a
    // copy, so that it can fill it.
    addRecent(connectionPreferences2ForSave(connectionName).variable_5_list, value);
}

// Falls back to defaultFilterArray where the file-name getters give nullArray, so the caller is
// offered a filter even before one is saved.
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
    // The default filter is not recorded as a recent one, in whatever case it is typed, because it
    // is added to the list separately below.
    if (filter.isEmpty() || filter.compare(ConnectionPreferences::defaultFilter, Qt::CaseInsensitive) == 0)
        return;
    auto &list = connectionPreferences2ForSave(connectionName).variable_6_list;
    addRecent(list, filter);
    // Checked after every addition so that the default can still be chosen whatever addRecent
    // keeps. The first filter saved for a connection is thus followed by the default.
    if (!list->contains(ConnectionPreferences::defaultFilter))
        list->append(ConnectionPreferences::defaultFilter);
}

// Feeds the list common to all statement kinds; the update, insert and delete savers below end
// here too.
void ReadWriteFileSingleton::saveSqlStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_3_list, value);
}

// Records the file in two lists, the one for update statements and the common one. A file used for
// an update export is therefore also offered by getSqlStatementFileName.
void ReadWriteFileSingleton::saveUpdateStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    // The numbers in the field names do not follow the order of the methods: 1 is update, 2
    // insert, 3 the common list, 4 delete, 5 PDF. Each saver must use the field that its getter
    // reads above.
    addRecent(connectionPreferences2ForSave(connectionName).variable_1_list, value);
    saveSqlStatementFileName(connectionName, value);
}

void ReadWriteFileSingleton::saveInsertStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    if (value.isEmpty())
        return;
    // Insert files have their own list, so they do not show up among the update or delete files.
    addRecent(connectionPreferences2ForSave(connectionName).variable_2_list, value);
    saveSqlStatementFileName(connectionName, value);
}

void ReadWriteFileSingleton::saveDeleteStatementFileName(const QString &connectionName, const QString &value)
{
    QMutexLocker lock(&recordsLock);
    // With an empty name, neither the delete list nor the common list changes.
    if (value.isEmpty())
        return;
    addRecent(connectionPreferences2ForSave(connectionName).variable_4_list, value);
    saveSqlStatementFileName(connectionName, value);
}

// The switches from here on are independent: no setter turns another one off, so several export
// formats can be on together. Code that wants just one format has to clear the rest itself.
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
// The getter and the setter spell the name differently but share one constant; the same holds for
// the tab pair below.
bool ReadWriteFileSingleton::getExcelSeprateByNewLine(const QString &connectionName) { return readSetting(connectionName, setting::excelSeprateByNewLine); }
void ReadWriteFileSingleton::setExcelSeperateByNewLine(const QString &connectionName, bool v) { writeSetting(connectionName, setting::excelSeprateByNewLine, v); }
bool ReadWriteFileSingleton::getExcelSeprateByTab(const QString &connectionName) { return readSetting(connectionName, setting::excelSeprateByTab); }
void ReadWriteFileSingleton::setExcelSeperateByTab(const QString &connectionName, bool v) { writeSetting(connectionName, setting::excelSeprateByTab, v); }
bool ReadWriteFileSingleton::getShowDisplayedAttributes(const QString &connectionName) { return readSetting(connectionName, setting::showDisplayedAttributes); }
void ReadWriteFileSingleton::setShowDisplayedAttributes(const QString &connectionName, bool v) { writeSetting(connectionName, setting::showDisplayedAttributes, v); }

// The import base and the import file name are single values, so a new one replaces the old and no
// history is kept.
QString ReadWriteFileSingleton::getCsvImportBase(const QString &connectionName) { return readSetting(connectionName, setting::csvImportBase); }
void ReadWriteFileSingleton::setCsvFileImportBase(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::csvImportBase, v); }

QString ReadWriteFileSingleton::getCsvImportFileName(const QString &connectionName) { return readSetting(connectionName, setting::csvImportFileName); }
void ReadWriteFileSingleton::setCsvFileImportFileName(const QString &connectionName, const QString &v) { writeSetting(connectionName, setting::csvImportFileName, v); }

// Clears the stored CSV form data of a connection and puts the standard attribute choices back. An
// unknown connection is left without a record.
void ReadWriteFileSingleton::clearCsvData(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    if (!record)
        return;
    record->clearCsvFormData();
    // Added after the clearing so that the clearing cannot remove them, and under the same lock,
    // so a reader cannot come in between.
    for (const QString &choice : attributeReturnArray)
        saveReturningAttributes(connectionName, choice);
}

// Finds the parameter set saved for a base DN. An empty base DN is a valid key, while a null one
// matches nothing.
ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getConnectionDOForExport(
    const ConnectionPreferences &record, const QString &searchBase)
{
    if (searchBase.isNull())
        return nullptr;
    for (const auto &set : record.variable_4_list) {
        // Qt treats a null string as equal to an empty one, so without the isNull tests a set that
        // has no base DN would be returned for an empty search base.
        if (set && !set->getBaseDn().isNull() && set->getBaseDn() == searchBase)
            return set;
    }
    return nullptr;
}

// The result is the stored object itself, so changes made to it change the settings. It is null
// when the connection has no record or no set matches.
ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getExportConnectionDO(const QString &connectionName,
                                                                                      const QString &searchBase)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences(connectionName);
    return record ? getConnectionDOForExport(*record, searchBase) : nullptr;
}

// Keeps the sets most recent first with one per base DN: sets for a, b and c with b saved again
// become b, a, c. A null set is ignored. The changes are made on a clone, so the caller's object
// keeps its password.
void ReadWriteFileSingleton::addToConnectionDOForExport(const ConnectionDOPtr &set, ConnectionPreferences &record)
{
    if (!set)
        return;
    // An export parameter set never carries the bind password into the settings.
    auto kept = set->clone();
    // The save flag is off only while the password is cleared; afterwards it takes the caller's
    // value again, so the kept set still records that choice.
    kept->setSavePassword(false);
    kept->setPassword(QString());
    kept->setSavePassword(set->isSavePassword());
    const QString key = kept->getBaseDn();
    auto &list = record.variable_4_list;
    // A set with a null base DN has no key, so it replaces nothing and several such sets can stand
    // side by side.
    if (!key.isNull()) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i] && !list[i]->getBaseDn().isNull() && list[i]->getBaseDn() == key) {
                list.removeAt(i);
                // One removal is enough, because each save through this method leaves at most one
                // set per key.
                break;
            }
        }
    }
    list.prepend(kept);
    // The list grows by one at most, so removing the entry just past the limit, the oldest,
    // restores the size.
    if (list.size() > maxExportSets)
        list.removeAt(maxExportSets);
}

// The record is looked up before the set is examined, so a null set still creates the record for a
// new connection.
void ReadWriteFileSingleton::saveExportConnectionDO(const QString &connectionName, const ConnectionDOPtr &set)
{
    QMutexLocker lock(&recordsLock);
    addToConnectionDOForExport(set, connectionPreferencesForSave(connectionName));
}

// Never returns null. When the list holds an object at its front, that shared object is returned,
// and edits to it reach the preferences.
std::shared_ptr<PdfExportPreferences> ReadWriteFileSingleton::getPdfPreferences()
{
    ReadWriteFileSingleton &store = instance();
    // The list belongs to the preferences as a whole and not to a connection, so pdfMutex guards
    // it in place of recordsLock.
    QMutexLocker lock(&store.d->pdfMutex);
    auto &list = store.d->preferences->variable_5_list;
    if (list && !list->isEmpty() && list->first())
        return list->first();
    if (list && list->isEmpty())
        list->append(std::make_shared<PdfExportPreferences>());
    return std::make_shared<PdfExportPreferences>();
}

// Puts the given object in place of the stored one: a list holding only the old object ends up
// holding only the new one, and an empty list receives it. The pointer is stored as passed, so
// later changes by the caller show in the settings.
void ReadWriteFileSingleton::setPdfPreferences(const std::shared_ptr<PdfExportPreferences> &pdf)
{
    ReadWriteFileSingleton &store = instance();
    QMutexLocker lock(&store.d->pdfMutex);
    auto &list = store.d->preferences->variable_5_list;
    // Without a list in the preferences there is nowhere to keep the object, and the call has no
    // effect.
    if (!list)
        return;
    if (!list->isEmpty())
        list->removeFirst();
    list->append(pdf);
}

} // namespace ombrel::singletons
