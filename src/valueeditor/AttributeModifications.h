#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPModification.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ombrel::ldap {
class LDAPSchema;
}

namespace ombrel::valueeditor {

// The three texts of a modification run: window title, message while working, and the title
// of the error report.
struct ModificationTitles
{
    QString title;
    QString message;
    QString errorTitle;

    static ModificationTitles modifying();
    static ModificationTitles deleting();
};

// One list of modifications of one entry, ready for the run that applies it.
struct ModificationRequest
{
    QString dn;
    QList<ombrel::ldap::LDAPModification> modifications;
    ModificationTitles titles;
    // The row written (add and modify): the run selects it again and verifies it.
    std::optional<ombrel::browser::OmbrelAttribute> newRow;
    bool verify = false;
    bool fromReports = false;
};

// The step that applies a request (a progress run on the job layer in the program; tests
// apply the list directly). Plugged in by whoever owns the entry operations.
using ApplyModifications = std::function<void(const ModificationRequest &request)>;

// What the table knows about the values of the rows it turns into modifications.
struct ValueFacts
{
    // Whether the row's value travels as its bytes (its editor is a byte editor). Unset: as text.
    std::function<bool(const ombrel::browser::OmbrelAttribute &row)> isByteEditorRow;
    // The stored values of an attribute whose schema gives it no equality rule, in table
    // order; none for every other attribute. Unset: none. The server cannot find one value
    // of such an attribute for a DELETE ("Inappropriate Matching"), so a change of some of
    // its values is one REPLACE with the whole new list.
    std::function<std::optional<QList<QByteArray>>(const QString &attribute)> valuesWithoutEquality;
};

// What a delete of selected table rows comes to.
struct DeletePlan
{
    // DELETE modifications, in selection order.
    QList<ombrel::ldap::LDAPModification> modifications;
    // Indexes (into the selection) of new, unsaved rows: removed from the table only.
    QList<int> tableOnlyRows;
    // Object classes selected for removal: these go through the object-class dialog, which
    // applies the modifications above together with its own when committed.
    QStringList objectClassesToRemove;
};

// Turns edited attribute-table rows into LDAP modifications. Values of byte editors (password,
// certificate, GUID, SID, file/hex, image, boolean) travel as the row's bytes, every other
// value as the UTF-8 of its text. A row lacking the value it needs yields nothing, so no
// modification without its value reaches the server.
class AttributeModifications
{
public:
    AttributeModifications() = delete;

    // Whether values of this editor travel as the row's bytes.
    static bool isByteEditor(const QString &editorName);
    // The editor a row opens in: the attribute's editor, except that bytes that are not
    // UTF-8 text open in "File/Hex Dialog" unless the attribute's editor works on bytes
    // itself. Such a value is never shown in or sent back from a text editor: its text form
    // would replace the bytes that cannot be decoded.
    static QString editorForRow(const QString &attributeEditor, const ombrel::browser::OmbrelAttribute &row);
    // Whether an edit empties the value in the hex, SID or GUID dialog ("Clear" then OK): the
    // stored value is then to be removed, as the table's delete removes it.
    static bool clearsValue(const QString &editorName, const ombrel::browser::OmbrelAttribute &oldRow,
                            const ombrel::browser::OmbrelAttribute &newRow);
    // Whether the schema defines the attribute (options after ";" ignored) without an
    // equality rule of its own or of a superior. A schema that names no equality rule for
    // any attribute says nothing about matching (Active Directory publishes none): false.
    static bool lacksEqualityRule(const ombrel::ldap::LDAPSchema &schema, const QString &attribute);
    // The bytes the row sends: binaryValue for a byte editor, else the UTF-8 of value.
    static std::optional<QByteArray> valueBytes(const ombrel::browser::OmbrelAttribute &row, bool byteEditor);

    // ADD of the row's value.
    static QList<ombrel::ldap::LDAPModification> forAdd(const ombrel::browser::OmbrelAttribute &newRow,
                                                        bool byteEditor);
    // Multi-valued row: DELETE of the old value then ADD of the new; single-valued: one REPLACE.
    // With storedValues (the attribute's values when it has no equality rule) a multi-valued
    // row gives one REPLACE with those values, the old one swapped for the new one.
    static QList<ombrel::ldap::LDAPModification>
    forModify(const ombrel::browser::OmbrelAttribute &oldRow, const ombrel::browser::OmbrelAttribute &newRow,
              bool byteEditor, const std::optional<QList<QByteArray>> &storedValues = std::nullopt);
    // An edit of a Value cell: an empty old row gives ADD; the same value gives nothing;
    // otherwise as forModify.
    static QList<ombrel::ldap::LDAPModification>
    forEdit(const ombrel::browser::OmbrelAttribute &oldRow, const ombrel::browser::OmbrelAttribute &newRow,
            bool byteEditor, const std::optional<QList<QByteArray>> &storedValues = std::nullopt);
    // Selected rows to delete. Values of an attribute without an equality rule leave through
    // one REPLACE with the values that remain (a DELETE of the attribute when none remain).
    static DeletePlan forDelete(const QList<ombrel::browser::OmbrelAttribute> &rows, const ValueFacts &facts);
};

} // namespace ombrel::valueeditor
