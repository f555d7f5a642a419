#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::singletons::connectionpreferences {

// The recent values that one connection remembers: search filters, export and import file
// names, search bases, returning attributes, export parameter sets, the quick-search text,
// the server-monitor filter and the group-container settings. Kept in the settings under
// the exact connection name.
//
// Every recent list holds at most maxRecent entries, newest first, without repeats (exact
// comparison). Texts that may be absent are null QStrings.
class ConnectionPreferences
{
public:
    static constexpr int maxRecent = 5;
    static inline const QString defaultFilter = QStringLiteral("(objectclass=*)");

    QStringList filter;
    QStringList rawFilter;
    QStringList csvFileName;
    QStringList searchBase;
    QStringList returningAttributes;
    QStringList excelFileName;
    QStringList ldifFileName;
    QStringList ldifImportFileName;
    QStringList variable_1_list;  // LDAP filters of the CSV and the statement exports
    QStringList variable_2_list;  // LDAP filters of the Excel export
    QStringList variable_3_list;  // LDAP filters of the LDIF export
    // Export parameter sets, newest first, at most one per search base (baseDn).
    QList<std::shared_ptr<connection::ConnectionDO>> variable_4_list;
    QString string_variable_1 = QStringLiteral("");  // server-monitor filter
    QString string_variable_2 = QStringLiteral("");  // group containers joined with "#42"
    QString string_variable_3 = QStringLiteral("");
    QString string_variable_4 = QStringLiteral("");
    QString textFilter;                               // last quick-search text; absent at first
    bool variable_1 = false;                          // group-container search on
    bool variable_2 = false;
    bool variable_3 = false;
    bool variable_4 = false;
    bool csvFinished = false;

    void addToFilter(const QString &value) { addWithFilterRule(filter, value); }
    QStringList getFitler() const { return filter; }
    void addToRawFilter(const QString &value) { addWithPlainRule(rawFilter, value); }
    QStringList getRawFitler() const { return rawFilter; }
    void addToCsvFileName(const QString &value) { addWithPlainRule(csvFileName, value); }
    QStringList getCsvFileName() const { return csvFileName; }
    void addToSearchBase(const QString &value) { addWithPlainRule(searchBase, value); }
    QStringList getSearchBase() const { return searchBase; }
    void addToReturningAttributes(const QString &value) { addWithPlainRule(returningAttributes, value); }
    QStringList getReturningAttributes() const { return returningAttributes; }
    void addToExcelFileName(const QString &value) { addWithPlainRule(excelFileName, value); }
    QStringList getExcelFileName() const { return excelFileName; }
    void addToLdifFileName(const QString &value) { addWithPlainRule(ldifFileName, value); }
    QStringList getLdifFileName() const { return ldifFileName; }
    void addToImportLdifFileName(const QString &value) { addWithPlainRule(ldifImportFileName, value); }
    QStringList getLdifImportFileName() const { return ldifImportFileName; }
    void addToFileFilter(const QString &value) { addWithFilterRule(variable_1_list, value); }
    QStringList getFileFitler() const { return variable_1_list; }
    void addToExcelFileFilter(const QString &value) { addWithFilterRule(variable_2_list, value); }
    QStringList getExcelFileFitler() const { return variable_2_list; }
    void addToLDIFFileFilter(const QString &value) { addWithFilterRule(variable_3_list, value); }
    QStringList getLdifFileFitler() const { return variable_3_list; }

    // Empties filter, rawFilter, csvFileName, searchBase and returningAttributes.
    void clearCsvFormData();

    // Plain rule: an equal entry is removed, the value goes to the front, the list is cut
    // to maxRecent.
    static void addWithPlainRule(QStringList &list, const QString &value);
    // Filter rule: as the plain rule, except that a value equal to "(objectclass=*)"
    // ignoring case that the list already holds (exactly) changes nothing.
    static void addWithFilterRule(QStringList &list, const QString &value);

    QJsonObject toJson() const;
    static std::shared_ptr<ConnectionPreferences> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<ConnectionPreferences> &jsonFields();
};

} // namespace ombrel::singletons::connectionpreferences
