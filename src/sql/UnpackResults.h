#pragma once

#include "sql/FieldStore.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ombrel::ldap {
class LDAPAttribute;
class LDAPEntry;
class LDAPSearchResults;
}

namespace ombrel::sql {

class JndiLdapConnection;

// Turns the entries of a running search into rows: a value per column name per row, with the
// column names in the order first seen and their guessed type codes. Values that are not
// LDIF-safe come as Base64. Multi-valued attributes become name_0, name_1 ... columns, or one
// "[a][b]" column (CONCAT_ATTS), or one row per value (EXP_ROWS). A referral becomes a row
// whose DN starts with "cn=Referral[". Without pre-fetch an entry is read only when a row
// beyond those read is asked for.
//
// A row holds its values in cells indexed by a slot: every name a row of this search has
// given a value to (the columns of getFieldNames(), and names a row holds without being a
// column, such as "mail" after "mail" became mail_0, mail_1 ...) has one slot for the whole
// search. slotOf() finds a name's slot, fieldSlot() a column's.
class UnpackResults
{
public:
    class Row
    {
    public:
        // The value of that slot; nullptr when the row has none (no such attribute, or a
        // slot of -1).
        const QString *value(int slot) const
        {
            if (slot < 0 || size_t(slot) >= cells.size() || !cells[size_t(slot)].present)
                return nullptr;
            return &cells[size_t(slot)].text;
        }

    private:
        friend class UnpackResults;
        struct Cell
        {
            // Kept when the row is reused, so that the next value can be written into the
            // same buffer.
            QString text;
            bool present = false;
        };
        std::vector<Cell> cells;
    };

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
    int getFieldCount() const { return int(fieldNames.size()); }
    // The slot of the column with that index (from 0) in getFieldNames().
    int fieldSlot(int column) const { return fieldSlots.value(column, -1); }
    // The slot of a name; -1 when no row of this search has given it a value.
    int slotOf(const QString &name) const { return slots.value(name, -1); }
    // The rows kept; row i of the result is at i - droppedRows().
    std::span<const Row> getRows() const { return {rows.data(), liveRows}; }
    // Forgets the rows read so far (a caller that streams rows keeps memory flat); the row
    // numbering goes on.
    void dropRows();
    int droppedRows() const { return dropped; }
    // Turns hexadecimal DN escapes (\2C, \2B, \22, \5C, \3C, \3E, \3B) into backslash escapes.
    static QString cleanDn(const QString &dn);

private:
    // A column of the search, by the name an attribute's values go under (after revMap).
    struct Column
    {
        FieldStore store;
        // The slot of the name itself.
        int slot = -1;
        // The slots of name_0, name_1 ..., made as values of those numbers are first met.
        std::vector<int> indexedSlots;
    };
    // An attribute name as the server spells it and the column it resolved to.
    struct ResolvedName
    {
        QString attributeName;
        int column = -1;
    };

    void getNextEntry();
    void extractEntry(const ldap::LDAPEntry &entry);
    void extractAttribute(const ldap::LDAPAttribute &attribute, int position, size_t firstRow, bool expandRow,
                          bool concat);
    // The column of an attribute name: resolved once per name and search; *isNew tells when
    // this call made the column.
    int columnOf(const QString &attributeName, int position, bool *isNew);
    int makeColumn(const QString &name, bool *isNew);
    int slotFor(const QString &name);
    int indexedSlot(int column, int index);
    // Adds a slot's name to the columns of getFieldNames() unless it is one already.
    void addField(int slot, int type);
    // A fresh row at the end of the kept rows, reusing a dropped row's storage.
    size_t appendRow();
    static QString &setCell(Row &row, int slot);

    JndiLdapConnection *con;
    std::vector<Column> columns;
    QHash<QString, int> columnByName;
    QHash<QString, int> columnByAttribute;
    // The name met at each position of the last entries: entries of one search mostly list
    // their attributes in the same order, so a name is usually found here without hashing.
    std::vector<ResolvedName> columnByPosition;
    QHash<QString, int> slots;
    QStringList slotNames;
    std::vector<bool> slotIsField;
    QList<int> fieldSlots;
    int dnColumn = -1;
    // Kept rows are rows[0, liveRows); the ones after are dropped rows kept for their storage.
    std::vector<Row> rows;
    size_t liveRows = 0;
    // Scratch space for the values of a multi-valued attribute.
    QStringList values;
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
