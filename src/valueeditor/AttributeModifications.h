#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPModification.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    // The bytes the row sends: binaryValue for a byte editor, else the UTF-8 of value.
    static std::optional<QByteArray> valueBytes(const ombrel::browser::OmbrelAttribute &row, bool byteEditor);

    // ADD of the row's value.
    static QList<ombrel::ldap::LDAPModification> forAdd(const ombrel::browser::OmbrelAttribute &newRow,
                                                        bool byteEditor);
    // Multi-valued row: DELETE of the old value then ADD of the new; single-valued: one REPLACE.
    static QList<ombrel::ldap::LDAPModification> forModify(const ombrel::browser::OmbrelAttribute &oldRow,
                                                           const ombrel::browser::OmbrelAttribute &newRow,
                                                           bool byteEditor);
    // An edit of a Value cell: an empty old row gives ADD; the same value gives nothing;
    // otherwise as forModify.
    static QList<ombrel::ldap::LDAPModification> forEdit(const ombrel::browser::OmbrelAttribute &oldRow,
                                                         const ombrel::browser::OmbrelAttribute &newRow,
                                                         bool byteEditor);
    // Selected rows to delete; isByteEditorAttribute answers per attribute name.
    static DeletePlan forDelete(const QList<ombrel::browser::OmbrelAttribute> &rows,
                                const std::function<bool(const QString &attribute)> &isByteEditorAttribute);
};

} // namespace ombrel::valueeditor
