#pragma once

#include "valueeditor/AttributeModifications.h"

#include <memory>

class QWidget;

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::valueeditor::ui {

// The apply step of table edits in the program: a progress window titled with the request's
// title runs the modification on the job layer; afterSuccess runs on the UI thread when the
// server accepted it (the table reads the entry again there).
ApplyModifications progressApplier(QWidget *parent, std::shared_ptr<ldap::LDAPConnection> session,
                                   std::function<void(const ModificationRequest &)> afterSuccess = {});

// What the table's delete does with the selected rows: unsaved rows leave the table only
// (removeFromTable gets their selection index) and nothing is sent for them; selected object
// classes go to the object-class step, which receives the collected DELETE modifications
// to apply with its own (until that dialog exists it says it is not in this build and nothing
// is deleted); otherwise the DELETE list is applied under the "Deleting Attribute(s)" titles.
struct DeleteRowsSteps
{
    ApplyModifications apply;
    std::function<void(int selectionIndex)> removeFromTable;
    std::function<void(const QStringList &objectClasses, const QList<ldap::LDAPModification> &alsoDelete)>
        removeObjectClasses;
};
void deleteAttribute(QWidget *parent, const QString &dn, const QList<browser::OmbrelAttribute> &selection,
                     const std::function<bool(const QString &attribute)> &isByteEditorAttribute,
                     const DeleteRowsSteps &steps, bool fromReports = false);

} // namespace ombrel::valueeditor::ui
