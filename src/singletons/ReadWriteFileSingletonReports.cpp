/*
 * Reads and writes what a connection's record holds for reports: for each report name, a
 * comma-joined column list with three flags, and beside that map the saved query list and the full
 * and operational attribute lists. Records are reached under recordsLock, with the ForSave
 * accessor on the writing paths and the plain one on the reading paths. Default column lists come
 * from a ReportCatalogue built on the context of the browser in front, and reading a report's
 * columns stores that default when a record exists without an entry. The remaining functions
 * describe or label single attributes.
 */
#include "ReadWriteFileSingletonInternals.h"

#include "FrontBrowser.h"
#include "ReportCatalogue.h"

// The settings store: the report column settings of a connection (the attribute lists and
// flags of each report) and the built-in catalogue with the saved query lists.

namespace ombrel::singletons {

using namespace settingsstore;
using preferences::Preferences;

// ---------------------------------------------------------------------------------------
// Report column settings

using connectionpreferences::QueryDO;

namespace {

const QString kColumnSeparator = QStringLiteral(",");

// Gives the record's map for changing and creates an empty one first if the optional holds none.
// The reference points into the record, so callers hold recordsLock for as long as they use it.
QHash<QString, QueryDO> &queryMapOf(connectionpreferences::ConnectionPreferences2 &record)
{
    if (!record.queryMap)
        record.queryMap = QHash<QString, QueryDO>();
    return *record.queryMap;
}

// Returns a copy of the entry, so changing the result does not reach the record. No record, no map
// and no entry for the report all give nullopt, which spares the getters three separate tests.
std::optional<QueryDO> entryOf(const std::shared_ptr<connectionpreferences::ConnectionPreferences2> &record,
                               const QString &report)
{
    if (!record || !record->queryMap)
        return std::nullopt;
    const auto it = record->queryMap->constFind(report);
    return it == record->queryMap->cend() ? std::nullopt : std::optional(*it);
}

} // namespace

// Empty pieces are dropped at the end only: "cn,sn,," gives cn and sn, while ",cn" gives an empty
// name and then cn. An empty text gives an empty list, not a list with one empty name.
QStringList ReadWriteFileSingleton::splitAttributes(const QString &text)
{
    return splitDroppingTrailingEmpty(text, kColumnSeparator);
}

// Counterpart of splitAttributes. Nothing is escaped, so a name that contains a comma would come
// back as two, and empty names at the end do not survive the round trip.
QString ReadWriteFileSingleton::convertStringArrayToString(const QStringList &names)
{
    return names.join(kColumnSeparator);
}

QString ReadWriteFileSingleton::convertArrayListToString(const QStringList &names)
{
    return names.join(kColumnSeparator);
}

// Stores the columns only when the report has no entry yet. An existing entry keeps its columns
// and flags, whatever they are, so this can be called repeatedly to fill in defaults without
// undoing the user's choice.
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
    // Only the columns of an existing entry are replaced and its flags stay. If one of the two
    // "show all" flags is on, the new columns are stored, but getReportAttributeList goes on
    // returning the connection's full attribute list.
    if (it != map.end())
        it->attributes = columns;
    else
        map.insert(report, QueryDO(columns, false, false, true));
}

// Works in two looks at the record: the first decides whether a default list is needed, the second
// does the work. The lock is free in between, so the second look has to check again for everything
// the first one found.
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
        // The mutex is recursive, so without the unlock above, the nested call would build the
        // default list while this frame still held the lock.
        return getReportAttributeList(connectionName, report);
    }
    // Without a record the default is returned but not stored; reading alone does not create a
    // record for the connection.
    if (!record)
        return splitAttributes(defaultList);
    if (!entry) {
        // Takes recordsLock a second time on this thread, which works only because it is
        // recursive. The entry is then read back from the record and not assembled here, so the
        // flags tested below are the stored ones.
        setReportAttributeList(connectionName, report, defaultList);
        entry = entryOf(record, report);
    }
    // Either flag overrides the stored columns, and both lead to the same list here. Telling "all
    // available" from "only those with values" is left to callers, through the flag getters.
    if (entry->showAllAvailableAttributes || entry->showAttributesWithValues)
        return getAllUserAttr(connectionName);
    return entry->attributes.isNull() ? QStringList() : splitAttributes(entry->attributes);
}

QStringList ReadWriteFileSingleton::getReportAttributeArray(const QString &connectionName, const QString &report)
{
    return getReportAttributeList(connectionName, report);
}

// Shows what is stored and nothing else: no default is built, no entry is made and the flags are
// ignored. Nullopt means that no columns were ever set, whereas a stored empty, non-null text
// gives an empty list.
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

// A missing record or entry reads as false, and asking does not create either. The two getters
// below follow the same rule.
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

// Shared body of the three flag setters; the member pointer picks the flag to change. The other
// two flags are left alone, so turning one on does not turn another off, and a caller that wants a
// single choice has to clear the rest itself.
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
    // The new entry starts with its three flag arguments false, so the chosen flag is the only one
    // that can be on. With on = false a record and an entry are still created.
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

// Both lists must be given; if either is nullopt, nothing is stored and no record is created.
// Position 0 holds all attributes and position 1 the operational ones.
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
    // A new or short list is padded first, because assigning by index to a QList needs the
    // position to exist.
    while (lists.size() < 2)
        lists.append(QStringList());
    lists[0] = *allAttributes;
    lists[1] = *operationalAttributes;
}

QString ReadWriteFileSingleton::convertAllUserAttributeToString(const QString &connectionName)
{
    return convertStringArrayToString(getAllUserAttr(connectionName));
}

// Ignores case, so "CreateTimestamp" matches a stored "createTimestamp".
bool ReadWriteFileSingleton::checkOperationalAttribute(const QString &attributeName, const QString &connectionName)
{
    return getAllOperationalAttr(connectionName).contains(attributeName, Qt::CaseInsensitive);
}

// The first match wins: an operational attribute, then an editor registered for the attribute
// name, then one for its syntax, and otherwise an empty text.
QString ReadWriteFileSingleton::getAttributeDescription(const QString &syntax, const QString &attributeName,
                                                        const QString &connectionName)
{
    if (attributeName.isNull())
        return QStringLiteral("");
    // Done before editorMapsLock is taken, because the lock order puts recordsLock ahead of it.
    if (checkOperationalAttribute(attributeName, connectionName))
        return QStringLiteral("Operational");
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    // Names are looked up in lower case, so "Mail" finds the key "mail". The syntax below is
    // looked up exactly as passed.
    auto it = p.attributeEditors.constFind(attributeName.toLower());
    if (it == p.attributeEditors.cend()) {
        it = p.syntaxEditors.constFind(syntax);
        if (it == p.syntaxEditors.cend())
            return QStringLiteral("");
    }
    // The iterator points into the shared map, so the description is fetched while the lock is
    // still held.
    return it->getDescription();
}

// The lookup is case-sensitive: "sn" gives "Last name", but "SN" gives nullopt. Labels are not
// unique, since c, co and countryCode share one, so the table cannot be reversed to find the
// attribute.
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

// Empties the report entries of every record in the first map but keeps the records and their
// other settings. The next getReportAttributeList for a report finds no entry and stores a fresh
// default.
void ReadWriteFileSingleton::resetReportsAttributes()
{
    QMutexLocker lock(&recordsLock);
    auto &list = preferences().variable_1_list;
    if (list.isEmpty())
        return;
    // The hash is walked as const to avoid detaching it. The records are held by pointer, so the
    // assignment still changes the stored ones.
    for (const auto &record : std::as_const(list.first())) {
        if (record)
            record->queryMap = QHash<QString, QueryDO>();
    }
}

// Replaces any existing entry as a whole, flags included, unlike setReportAttributeList, which
// changes only the columns.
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

// The connection of the browser in front takes precedence: with "A" in front and "B" passed, the
// context stays on "A". The passed name counts only when the context has none.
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

// Takes no connection name: the default columns follow the browser in front, even when the caller
// stores them for another connection.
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

// Appends without looking for an equal query, so adding the same one twice stores it twice.
void ReadWriteFileSingleton::addSQLQueryDOs(const QString &connectionName, const util::dos::SQLQueryDO &query)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferences2ForSave(connectionName).sqlQueryList.append(query);
}

// Nullopt means the connection has no record; a record without saved queries gives an empty list.
// The result is a copy and can be used after the lock is released.
std::optional<QList<util::dos::SQLQueryDO>> ReadWriteFileSingleton::getSQLQueryDOs(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    const auto record = connectionPreferences2(connectionName);
    return record ? std::optional(record->sqlQueryList) : std::nullopt;
}

// Replaces the whole list, so a caller that changes one query must pass the others along too.
void ReadWriteFileSingleton::updateSQLQueryDOs(const QString &connectionName,
                                               const QList<util::dos::SQLQueryDO> &queries)
{
    QMutexLocker lock(&recordsLock);
    connectionPreferences2ForSave(connectionName).sqlQueryList = queries;
}

} // namespace ombrel::singletons
