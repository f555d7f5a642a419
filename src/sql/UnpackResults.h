#pragma once

#include "sql/FieldStore.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPEntry;
class LDAPSearchResults;
}

namespace ombrel::sql {

class JndiLdapConnection;

// Turns the entries of a running search into rows: a map from column name to text per row,
// with the column names in the order first seen and their guessed type codes. Values that are
// not LDIF-safe come as Base64. Multi-valued attributes become name_0, name_1 ... columns, or
// one "[a][b]" column (CONCAT_ATTS), or one row per value (EXP_ROWS). A referral becomes a
// row whose DN starts with "cn=Referral[". Without pre-fetch an entry is read only when a row
// beyond those read is asked for.
class UnpackResults
{
public:
    using Row = QHash<QString, QString>;

    explicit UnpackResults(JndiLdapConnection *connection);
    ~UnpackResults();
    UnpackResults(const UnpackResults &) = delete;
    UnpackResults &operator=(const UnpackResults &) = delete;

    // Starts reading a new search.
    void unpackJldap(std::unique_ptr<ldap::LDAPSearchResults> results, bool retrieveDN, const QString &fromBase,
                     const QString &baseDN, const std::optional<QMap<QString, QString>> &revMap);
    // Whether the row with that index (from 0) is available, reading one more entry if need be.
    // Throws SQLNamingException for a failure the search reports.
    bool moveNext(int index);
    QString getFieldName(const QString &attributeName) const;
    QStringList getFieldNames() const { return fieldNames; }
    QList<int> getFieldTypes() const { return fieldTypes; }
    // The rows kept; row i of the result is at i - droppedRows().
    const QList<Row> &getRows() const { return rows; }
    // Forgets the rows read so far (a caller that streams rows keeps memory flat); the row
    // numbering goes on.
    void dropRows();
    int droppedRows() const { return dropped; }
    // Turns hexadecimal DN escapes (\2C, \2B, \22, \5C, \3C, \3E, \3B) into backslash escapes.
    static QString cleanDn(const QString &dn);

private:
    void getNextEntry();
    void extractEntry(const ldap::LDAPEntry &entry);

    JndiLdapConnection *con;
    QHash<QString, FieldStore> names;
    QList<Row> rows;
    std::unique_ptr<ldap::LDAPSearchResults> searchResults;
    QString fromContext;
    QString baseDN;
    QString lastDn;
    bool hasLastEntry = false;
    QStringList fieldNames;
    QList<int> fieldTypes;
    std::optional<QMap<QString, QString>> revMap;
    bool dn = false;
    bool hasMoreEntries = false;
    int dropped = 0;
};

} // namespace ombrel::sql
