#pragma once

#include "ReportCatalogue.h"
#include "StatementHistory.h"
#include "preferences/Preferences.h"
#include "sql/HistoryDO.h"
#include "util/dos/SQLQueryDO.h"

#include <QColor>
#include <QJsonObject>
#include <QFont>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::singletons {

// The process-wide store of the user's settings. It owns the settings folder
// "~/.ombrelAdminRep", keeps one settings record (Preferences) in memory for the whole run,
// loads it from "connections.dat" on first use and writes it back only at fixed points
// (serializePreferences, saveConnectionToFile). Every other operation changes memory only.
//
// Files: "connections.dat" with its previous generation "connections.dat.bak", and
// "history.dat"; JSON with a record type and format version, written atomically, 0600 in a
// 0700 folder. A settings file that exists but cannot be read is moved aside to
// "<name>.damaged-<time>" (never touched by the rotation), the backup is tried and, read whole,
// kept as "<name>.last-good-<time>" until the user removes it, and the user
// is told once through the registered interaction interface. A file of a newer version of the
// program is left in place for it and never saved over; the user is told once per start.
//
// Threads: the first use and the whole-record writes are serialised by the store's lock;
// every write of "connections.dat" (foreground and background) goes through one writer, and
// an older snapshot never replaces a newer one. The parts of the record that workers read
// are guarded, and a write reads them under their locks: the per-connection records (every
// accessor of them holds the records' lock), the value-editor maps (editorMapsMutex), the
// PDF page setup, and the statement history. The other accessors are meant for the UI
// thread.
//
// Every file is written through util::AtomicFileWriter; temporaries that a crash during a
// save left in the settings folder are removed at the first use of the store.
class ReadWriteFileSingleton
{
public:
    using ConnectionDOPtr = std::shared_ptr<connection::ConnectionDO>;
    using ConnectionPreferences = singletons::connectionpreferences::ConnectionPreferences;
    using ConnectionPreferences2 = singletons::connectionpreferences::ConnectionPreferences2;
    using ConnectionPreferences2Map = preferences::Preferences::ConnectionPreferences2Map;

    static constexpr int maxHistoryEntries = StatementHistory::maxEntries;
    static constexpr int maxHostNames = 10;
    static constexpr int maxExportSets = 50;
    static inline const QString groupSeparator = QStringLiteral("#42");

    // "*" followed by the operational attributes.
    static const QStringList allUserAttr;
    static const QStringList operationalAttr;
    // What the recent-value getters give for a connection without a record: one empty text.
    static const QStringList nullArray;
    static const QStringList defaultFilterArray;
    // The five returning-attribute choices of the export wizards, in table order.
    static const QStringList attributeReturnArray;

    ~ReadWriteFileSingleton();
    ReadWriteFileSingleton(const ReadWriteFileSingleton &) = delete;
    ReadWriteFileSingleton &operator=(const ReadWriteFileSingleton &) = delete;

    // ---- the store ----
    // Creates and loads the store on the first call; later calls return the same object.
    static ReadWriteFileSingleton &instance();
    // The settings record in memory (loads the store first when needed).
    static preferences::Preferences &preferences();

    static QString fileName();
    static QString fileNameBak();
    // What the first load of the settings had to tell (a file that could not be read, and what
    // became of it); empty when the settings were read as they are. A run of a saved task
    // (UnattendedExportSingleton::runOnly) is not told at load: it writes this to its log.
    static QString loadNotice();
    static QString historyFileName();
    // The log of unattended runs, which the factory reset removes.
    static QString scheulerlogs();

    // Reads a settings record from the file (or, when it is missing, from the backup). A
    // file that exists but cannot be read is moved aside, the backup is tried, and the user
    // is told; when nothing can be read a record with the defaults comes back. Never throws.
    static std::unique_ptr<preferences::Preferences> loadConnectionFromFile(const QString &file);
    // Keeps the current file as the backup and writes the whole record; then saves the
    // statement history. A failed write leaves the old file as it was, keeps the settings
    // in memory for the next write point and is told to the user once (through the
    // interaction, without waiting) until a write of that file succeeds again.
    static void serializePreferences();
    // Replaces a definition of the same name (letter case aside) by this one at the end of
    // the list, at once, and writes the settings on the store's one background writer;
    // returns at once. Failures are told as for serializePreferences.
    static void saveConnectionToFile(const ConnectionDOPtr &connection);
    // Removes "connections.dat", "connections.dat.bak", "history.dat" and the scheduler log
    // ("scheduler.txt") when the process ends, after the last write of the run.
    static void deleteAllFilesForFactoryReset();
    static void setInstallationLocation();
    static QString getInstallationLocation();
    static bool checkForUpgradesDialog();
    static void setcheckForUpgradesDialog(bool show);
    // The start-up step that brings the value-editor maps of earlier releases up to date and
    // fills the settings a new record gets (the latter once per settings file, while the
    // date pattern is present and empty).
    static void setValuesCreatedAfter2Release();

    // ---- value-editor maps ----
    // The value editors, in the order the attribute-editor dialogs offer them.
    static const QStringList valueEditors;
    // Fill the syntax map with the built-in rows when it holds fewer than two rows, and the
    // attribute map when it is empty.
    static void createSyntaxMap();
    static void createAttributeMap();
    // "Restore Defaults" of the "Value Editors" page: both maps hold only the built-in rows.
    static void restoreDefaultValueEditors();
    // The editor of the attribute's own row (lower-cased name), else of the syntax's row
    // (the OID exactly as given); "" for neither, and for an absent (null) attribute name.
    static QString getValueEditor(const QString &syntax, const QString &attributeName);
    // The attribute name as the schema of the browser in front spells it (unchanged without).
    static QString getCorrectSyntax(const QString &attributeName);
    // The rows of a map, ordered by description (letter case ignored, then exactly).
    static QList<util::tableeditor::EditorDescription> createEditorArray();
    static QList<util::tableeditor::EditorDescription> createSyntaxArray();
    // The two maps are read by export workers while the UI thread may change them: every
    // operation of the store on them holds this lock. Other code reads them only while
    // holding it and changes them only through the four operations below, never through
    // Preferences::attributeEditors or Preferences::syntaxEditors directly.
    static QMutex &editorMapsMutex();
    // Puts or removes one row (the attribute map's key is the lower-cased attribute name).
    static void putAttributeEditor(const QString &key, const util::tableeditor::EditorDescription &row);
    static void putSyntaxEditor(const QString &key, const util::tableeditor::EditorDescription &row);
    static bool removeAttributeEditor(const QString &key);
    static bool removeSyntaxEditor(const QString &key);

    // ---- statement history ----
    // Adds an entry at the front (newest first); values of password attributes are masked in
    // its text, and the statement as typed is kept beside it in the protected form of a
    // stored password, so that "history.dat" holds no clear password.
    static void addToSqlHistory(const sql::HistoryDO &entry);
    // The statement of an entry as it was typed, to be run or copied again: the protected
    // text decrypted, or the entry's text when it held no password (or came from a file of an
    // earlier version, which kept the masked text alone). Throws
    // util::encrypter::EncrypterException when the protected text cannot be read.
    static QString statementAsTyped(const sql::HistoryDO &entry);
    static QList<sql::HistoryDO> getSqlHistoryList();
    static bool isHistorySqlProcessed();
    // Merges "history.dat" behind the entries of this run (once per run).
    static void loadHistoryFromFile();
    // Merges first when not yet done, keeps the 50 newest and writes "history.dat".
    static void saveHistoryToFile();
    // Attributes whose values the history never keeps: the built-in ones and every
    // attribute mapped to a password editor.
    static QStringList passwordAttributes();

    // ---- key-store passwords (throw util::encrypter::EncrypterException when unreadable) ----
    static QString getServerKeyStorePassword();
    static void setServerKeyStorePassword(const QString &password);
    static QString getClientKeyStorePassword();
    static void setClientKeyStorePassword(const QString &password);

    // ---- connection list and host-name history ----
    static QList<ConnectionDOPtr> getConnectionList();
    static bool connectionNameExists(const QString &name);
    // The first definition with exactly this name, else the last definition, else nullptr.
    static ConnectionDOPtr getConnectionDO(const QString &name);
    static ConnectionDOPtr getConnectionDOOrNull(const QString &name);
    static bool removeConnectionName(const QString &name);
    static QString getConnectionName();
    static void setConnectionNamae(const QString &name);
    static QStringList gethostNames();
    static void sethostNames(const QString &hostName);
    static ConnectionPreferences2Map &getNewConnectionsMap();
    static void removeAllFromConnectionMap();

    // ---- per-connection search filters ----
    static void saveConnectionFilter(const QString &connectionName, const QString &filter, const QString &rawFilter);
    static QStringList getConnectionFilter(const QString &connectionName);
    static QStringList getRawFilter(const QString &connectionName);
    static void saveTextConnectionFilter(const QString &connectionName, const QString &text);
    static QString getTextConnectionFilter(const QString &connectionName);
    static void saveMonitorFilter(const QString &connectionName, const QString &filter);
    static QString getMonitorFilter(const QString &connectionName);

    // ---- display and behaviour ----
    static bool getConfirmElementCopy();
    static void setConfirmElementCopy(bool v);
    static bool getConfirmElementDelete();
    static void setConfirmElementDelete(bool v);
    static bool getConfirmElementMove();
    static void setConfirmElementMove(bool v);
    static bool getConfirmAttributeDelete();
    static void setConfirmAttributeDelete(bool v);
    static bool getReadOnlyMode();
    static void setReadOnlyMode(bool v);
    // Always true: the value editors of the attribute table always have a border.
    static bool getEditBorder();
    static void setEditBorder(bool v);
    static bool getShowSSLTip();
    static void setShowSSLTip(bool v);
    static bool getShowLdifTip();
    static void setShowLdifTip(bool v);
    static bool getAddressRawDataFlag();
    static void saveAddressRawDataFlag(bool v);
    // Format dates while exporting (Excel and CSV).
    static bool formatDates();
    static bool getLdapPagedResultControlFlag();
    // The date pattern as stored (Java pattern letters).
    static QString getFormatDate();
    // The page size; a text that is no number is replaced by "1000".
    static int getPageSizeLimit();
    // The group search time limit in seconds; a text that is no number is replaced by "300".
    static int getGroupSearchTimeLimit();
    static QList<QColor> getAttributeColorArray();
    void setAttributeColorArray(const QList<QColor> &colors);
    static QColor getAttributeColor(const QString &attribute, bool required, bool isNew, const QString &connectionName);
    static QColor getNewAttributeColor();
    static QColor getSizeLimitColor();
    // A font of the row kind's face name, bold/italic as set; nothing when neither is set.
    static std::optional<QFont> GetFontForAttribute(const QString &attribute, int height, bool required, bool isNew,
                                                    const QString &connectionName);
    static std::optional<QFont> GetFontForSizeLimit(int height);
    // The connection's attribute lists, else the built-in ones.
    static QStringList getAllUserAttr(const QString &connectionName);
    static QStringList getAllOperationalAttr(const QString &connectionName);

    // ---- report column settings (per connection, per report tab name) ----
    // Records a default column list for a report that has no column choice yet.
    static void setReportAttributeListCheckFirst(const QString &connectionName, const QString &report,
                                                 const QString &columns);
    // Stores the report's column list, keeping its flags.
    static void setReportAttributeList(const QString &connectionName, const QString &report, const QString &columns);
    // The report's effective columns: the connection's all-attributes list when the report
    // shows all attributes or those with values, else its stored list; the default list
    // (stored first when the connection has a record) when it has none.
    static QStringList getReportAttributeList(const QString &connectionName, const QString &report);
    static QStringList getReportAttributeArray(const QString &connectionName, const QString &report);
    // The stored list as it is, or nothing when there is no record, entry or list.
    static std::optional<QStringList> getReportAttributeArrayForDialog(const QString &connectionName,
                                                                       const QString &report);
    static QString createReportingFirstPart(const QString &connectionName, const QString &report);
    static bool getAllAvailableAttributesForReporting(const QString &connectionName, const QString &report);
    static bool getShowAllWithValuesForReporting(const QString &connectionName, const QString &report);
    static bool getSelectFromTheListForReporting(const QString &connectionName, const QString &report);
    // Set one flag of the report's entry. For a connection without a record, a record is
    // made whose entry has the default list and only this flag set.
    static void setShowAllAvailableAttributesForReporting(const QString &connectionName, const QString &report, bool on);
    static void setShowAllWithValuesForReporting(const QString &connectionName, const QString &report, bool on);
    static void setSelectFromTheListForReporting(const QString &connectionName, const QString &report, bool on);
    // Stores both attribute lists of the connection; does nothing when either is absent.
    static void setAllUserAttr(const QString &connectionName, const std::optional<QStringList> &allAttributes,
                               const std::optional<QStringList> &operationalAttributes);
    static QString convertAllUserAttributeToString(const QString &connectionName);
    static bool checkOperationalAttribute(const QString &attributeName, const QString &connectionName);
    // "Operational" for an operational attribute of the connection, else the description of
    // the attribute's (or else its syntax's) value-editor row; "" for none.
    static QString getAttributeDescription(const QString &syntax, const QString &attributeName,
                                           const QString &connectionName);
    // The label Active Directory's own tools show for an attribute (exact name).
    static std::optional<QString> getAdAttributeFromLDAP(const QString &attributeName);
    // Forgets the column choices of every connection.
    static void resetReportsAttributes();
    static void addToHashMapForQuery(const QString &unused, const QString &connectionName, const QString &report,
                                     const connectionpreferences::QueryDO &entry);
    // A column-list text cut at every ","; empty pieces at the end are dropped.
    static QStringList splitAttributes(const QString &text);
    static QString convertStringArrayToString(const QStringList &names);
    static QString convertArrayListToString(const QStringList &names);

    // ---- the built-in catalogue of reports and predefined searches ----
    // Built for the current browser tab's connection (its kind, schema and object classes);
    // records the default column lists of its reports for that connection.
    static QList<util::dos::SQLQueryDO> getSqlQueryListActiveDirectory(bool reports, const QString &connectionName,
                                                                       bool moreThanTwoControllers);
    static QList<util::dos::SQLQueryDO> getSqlQueryListLDAP(bool reports, const QString &connectionName);
    // The default column lists for the current browser tab's kind of directory.
    static QString createStringReportList();
    static QString createStringForLogonReports();
    static QString createStringForOMAReport();
    // The connection's saved query list (not part of the built-in catalogue).
    static void addSQLQueryDOs(const QString &connectionName, const util::dos::SQLQueryDO &query);
    static std::optional<QList<util::dos::SQLQueryDO>> getSQLQueryDOs(const QString &connectionName);
    static void updateSQLQueryDOs(const QString &connectionName, const QList<util::dos::SQLQueryDO> &queries);

    // ---- group containers, report and audit locations ----
    static bool getSearchSpecificContainer(const QString &connectionName);
    static void setSearchSpecificContainer(const QString &connectionName, bool on);
    static std::optional<QStringList> getSpecificGroupContainers(const QString &connectionName);
    static bool containDNForGroupSpecific(const QString &dn, const QString &connectionName);
    static void addGroupMemberToString(const QString &dn, const QString &connectionName);
    static void removeGroupMemberFromString(const QString &dn, const QString &connectionName);
    static void setSpecificGroupContainers(const QString &connectionName, const std::optional<QStringList> &dns);
    // Joined with "#42"; a null text for an absent list.
    static QString setSpecificGroupMembers(const std::optional<QStringList> &members);
    static std::optional<QStringList> getSpecificGroupSearchMembers(const QString &text);
    static QString getSearchBaseForReports(const QString &connectionName);
    static void setSearchBaseForReports(const QString &connectionName, const QString &base);
    static QString getSearchBaseForPredefinedSearch(const QString &connectionName);
    static void setSearchBaseForPredefinedSearch(const QString &connectionName, const QString &base);
    static QString getSearchBaseForAudit(const QString &connectionName);
    static void setSearchBaseForAudit(const QString &connectionName, const QString &base);
    static QString getAuditFolderName(const QString &connectionName);
    static void setAuditFolderName(const QString &connectionName, const QString &folder);
    static QString getAuditCheckedExport(const QString &connectionName);
    static void setAuditCheckedExport(const QString &connectionName, const QString &checked);
    static bool getReportLayOutForSQL(const QString &connectionName);
    static void setReportLayOutForSQL(const QString &connectionName, bool v);
    static bool getOperationalAttributesRegardlessOfValue(const QString &connectionName);
    static void saveOperationalAttributesRegardlessOfValue(const QString &connectionName, bool v);

    // ---- export file and format settings ----
    static QStringList getCsvFileName(const QString &connectionName);
    static void saveCsvFileName(const QString &connectionName, const QString &value);
    static QStringList getExcelFileName(const QString &connectionName);
    static void saveExcelFileName(const QString &connectionName, const QString &value);
    static QStringList getLdifFileName(const QString &connectionName);
    static void saveLdifFileName(const QString &connectionName, const QString &value);
    static QStringList getLdifImportFileName(const QString &connectionName);
    static void saveLdifImportFileName(const QString &connectionName, const QString &value);
    static QStringList getSearchBase(const QString &connectionName);
    static void saveSearchBase(const QString &connectionName, const QString &value);
    static QStringList getReturningAttributes(const QString &connectionName);
    static void saveReturningAttributes(const QString &connectionName, const QString &value);
    static QStringList getFileFilter(const QString &connectionName);
    static void saveFileFilter(const QString &connectionName, const QString &filter, const QString &rowText);
    static QStringList getExcelFileFilter(const QString &connectionName);
    static void saveExcelFileFilter(const QString &connectionName, const QString &filter, const QString &rowText);
    static QStringList getLdifFileFilter(const QString &connectionName);
    static void saveLdifFileFilter(const QString &connectionName, const QString &filter, const QString &rowText);

    static QStringList getPdfFileName(const QString &connectionName);
    static void savePdfFileName(const QString &connectionName, const QString &value);
    static QStringList getPdfFileFilter(const QString &connectionName);
    static void savePdfFileFilter(const QString &connectionName, const QString &filter, const QString &rowText);
    static QStringList getUpdateStatementFileName(const QString &connectionName);
    static void saveUpdateStatementFileName(const QString &connectionName, const QString &value);
    static QStringList getInsertStatementFileName(const QString &connectionName);
    static void saveInsertStatementFileName(const QString &connectionName, const QString &value);
    static QStringList getDeleteStatementFileName(const QString &connectionName);
    static void saveDeleteStatementFileName(const QString &connectionName, const QString &value);
    static QStringList getSqlStatementFileName(const QString &connectionName);
    static void saveSqlStatementFileName(const QString &connectionName, const QString &value);

    static bool getExportDNForSQL(const QString &connectionName);
    static void saveExportDNForSQL(const QString &connectionName, bool v);
    static bool getSqlOperational(const QString &connectionName);
    static void saveSqlOperational(const QString &connectionName, bool v);
    static bool getSQLExportInCSVFormat(const QString &connectionName);
    static void saveSQLExportInCsvFormat(const QString &connectionName, bool v);
    static bool getSQLExportInExcelFormat(const QString &connectionName);
    static void saveSQLExportInExcelFormat(const QString &connectionName, bool v);
    static bool getSQLExportInLdifFormat(const QString &connectionName);
    static void saveSQLExportInLdifFormat(const QString &connectionName, bool v);
    static bool getSQLExportInPdfStatement(const QString &connectionName);
    static void saveSQLExportInPdfStatement(const QString &connectionName, bool v);
    static bool getSQLExportInInsertStatement(const QString &connectionName);
    static void saveSQLExportInInsertStatement(const QString &connectionName, bool v);
    static bool getSQLExportInUpdateStatement(const QString &connectionName);
    static void saveSQLExportInUpdateStatement(const QString &connectionName, bool v);
    static bool getSQLExportInDeleteStatement(const QString &connectionName);
    static void saveSQLExportInDeleteStatement(const QString &connectionName, bool v);
    static bool getExcelSeprateByNewLine(const QString &connectionName);
    static void setExcelSeperateByNewLine(const QString &connectionName, bool v);
    static bool getExcelSeprateByTab(const QString &connectionName);
    static void setExcelSeperateByTab(const QString &connectionName, bool v);
    static bool getShowDisplayedAttributes(const QString &connectionName);
    static void setShowDisplayedAttributes(const QString &connectionName, bool v);
    static QString getCsvImportBase(const QString &connectionName);
    static void setCsvFileImportBase(const QString &connectionName, const QString &v);
    static QString getCsvImportFileName(const QString &connectionName);
    static void setCsvFileImportFileName(const QString &connectionName, const QString &v);

    static void clearCsvData(const QString &connectionName);
    // Export parameter sets keyed by their baseDn. Stored sets carry no password.
    static ConnectionDOPtr getExportConnectionDO(const QString &connectionName, const QString &searchBase);
    static void saveExportConnectionDO(const QString &connectionName, const ConnectionDOPtr &set);
    static ConnectionDOPtr getConnectionDOForExport(const ConnectionPreferences &record, const QString &searchBase);
    static void addToConnectionDOForExport(const ConnectionDOPtr &set, ConnectionPreferences &record);
    // The program-wide PDF page setup; safe to call from export workers.
    static std::shared_ptr<preferences::PdfExportPreferences> getPdfPreferences();
    static void setPdfPreferences(const std::shared_ptr<preferences::PdfExportPreferences> &pdf);

    // Whether the store has been loaded in this process (its first use has happened).
    static bool loaded();

    // ---- for tests ----
    // Waits until every background write has finished.
    static void waitForPendingWrites();
    // Waits for the writes, then drops the store, so that the next use loads it again.
    static void resetForTesting();

private:
    ReadWriteFileSingleton();

    // `loaded`, when given, receives the record as read (empty when none could be read);
    // `readWhole` whether it came from `file` itself (not from its backup or the defaults).
    // `newerFormat` whether `file` was left in place as a newer version's.
    static std::unique_ptr<preferences::Preferences> load(const QString &file, QString *notice,
                                                          QJsonObject *loaded = nullptr, bool *readWhole = nullptr,
                                                          bool *newerFormat = nullptr);
    static void upgradeSettings(preferences::Preferences &prefs);
    static void createSyntaxMap(preferences::Preferences &prefs);
    static void createAttributeMap(preferences::Preferences &prefs);
    static void upgradeEditorMaps(preferences::Preferences &prefs);
    // What the catalogue and the default column lists read of the current browser tab.
    static ReportCatalogue::Context currentCatalogueContext();
    static ReportCatalogue::Context catalogueContextFor(const QString &connectionName);
    static void setReportFlag(const QString &connectionName, const QString &report,
                              bool connectionpreferences::QueryDO::*flag, bool on);
    void writeSnapshot(quint64 sequence, const QJsonObject &record);
    quint64 nextSnapshot();
    // The whole record as it is to be written, read under the locks of its shared parts.
    QJsonObject snapshot() const;
    // Tells the user of a failed write once (until a write of that file succeeds again).
    void writeOutcome(const QString &file, const QString &error);
    static void removeTemporariesOfInterruptedSaves();
    static void tellHistoryNotice(const QString &notice);

    static std::shared_ptr<ConnectionPreferences> connectionPreferences(const QString &connectionName);
    static ConnectionPreferences &connectionPreferencesForSave(const QString &connectionName);
    static std::shared_ptr<ConnectionPreferences2> connectionPreferences2(const QString &connectionName);
    static ConnectionPreferences2 &connectionPreferences2ForSave(const QString &connectionName);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ombrel::singletons
