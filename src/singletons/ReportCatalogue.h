#pragma once

#include "util/dos/SQLQueryDO.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel::singletons {

class SchemaSingleton;

// The built-in catalogue of reports and predefined searches, built anew for each menu fill:
// the smaller one for plain LDAP servers and the one for Active Directory. While it builds,
// it records in the settings store the default column list of each report that has no
// column choice yet for the connection (setReportAttributeListCheckFirst).
//
// Everything the rows depend on comes in the context: the connection, its kind, its schema
// (attribute names take the schema's letter case) and the filter fragments of its object
// classes.
class ReportCatalogue
{
public:
    struct Context
    {
        QString connectionName;
        bool activeDirectory = false;
        bool adam = false;
        std::shared_ptr<SchemaSingleton> schema;  // may be absent: names stay as written
        // Where-clause fragments of the connection; a null text is written "null".
        QString userFilter;       // all users ("objectClass=... and objectClass=...")
        QString allGroupsFilter;  // every group class ("(objectClass=... or objectClass=...)")
        QString groupFilter;      // the group class
        QString membersPresent;   // groups with members
        QString membersAbsent;    // groups without members
        QString memberAttribute;  // "member" or "uniqueMember"
    };

    explicit ReportCatalogue(Context context);

    // Active Directory: 258 rows for the predefined searches; for reports 273, or 286 when
    // the connection has more than two domain controllers.
    QList<util::dos::SQLQueryDO> getSqlQueryListActiveDirectory(bool reports, bool moreThanTwoControllers) const;
    // Other servers: 56 rows for the predefined searches, 57 for reports.
    QList<util::dos::SQLQueryDO> getSqlQueryListLDAP(bool reports) const;

    // The sixteen created, modified and attribute-presence rows of one kind of object.
    void addToList(const QString &category, const QString &filterPrefix, QList<util::dos::SQLQueryDO> &list,
                   const QString &tabPrefix, bool reports, const QString &connectionName,
                   const QString &defaultColumns) const;
    // One operating-system row (a service pack of nullopt adds no service-pack clause).
    void addToListForComputerOS(const QString &name, const QString &pattern, const std::optional<QString> &servicePack,
                                const QString &tabName, QList<util::dos::SQLQueryDO> &list, bool reports,
                                const QString &connectionName) const;

    // The default column lists: of most reports, of the logon reports, of the mobile-access
    // report.
    QString createStringReportList() const;
    QString createStringForLogonReports() const;
    QString createStringForOMAReport() const;

    // The name as the connection's schema spells it, else unchanged.
    QString correctCase(const QString &name) const;

    // The statement text of a row: first part, column text, third part, a blank, the search
    // base, a blank and the last part ("null" for an absent part).
    static QString createStatement(const util::dos::SQLQueryDO &row, const QString &columnText,
                                   const QString &searchBase);

    // Texts the rows carry.
    static const QString querySecondPart;  // "QuerySecondPart": stands for the report's columns
    static const QString currentConnectionOnly;  // " (Search Current Connection Only)"

private:
    QString expand(const char *text) const;
    void recordDefault(const QString &tabName, const QString &columns) const;

    Context m_context;
};

} // namespace ombrel::singletons
