#pragma once

#include "progressmonitor/EntryOperationTarget.h"
#include "valueeditor/AttributeModifications.h"

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace ombrel::valueeditor::ui {

// The apply step of table edits in the program: the entry operations' modification run
// (LdapModificationProgress in its window, texts from the request's titles) on the tab's
// target, which logs the changes and reports a refusal under the request's error title.
// afterSuccess runs on the UI thread once the server accepted the list, while context lives
// (the table reads the entry again there); afterFailure likewise after a refusal or cancel.
// An empty list sends nothing.
ApplyModifications modificationApplier(QWidget *parent, progressmonitor::EntryOperationTarget target, QObject *context,
                                       std::function<void(const ModificationRequest &)> afterSuccess = {},
                                       std::function<void(const ModificationRequest &)> afterFailure = {});

// What the table's delete does with the selected rows: unsaved rows leave the table only
// (removeFromTable gets their selection index) and nothing is sent for them; selected object
// classes go to the object-class step, which receives the collected DELETE modifications
// to apply with its own (without that step, a set-up fault, it says so and nothing is
// deleted); otherwise the DELETE list is applied under the "Deleting Attribute(s)" titles.
struct DeleteRowsSteps
{
    ApplyModifications apply;
    std::function<void(int selectionIndex)> removeFromTable;
    std::function<void(const QStringList &objectClasses, const QList<ldap::LDAPModification> &alsoDelete)>
        removeObjectClasses;
};
void deleteAttribute(QWidget *parent, const QString &dn, const QList<browser::OmbrelAttribute> &selection,
                     const ValueFacts &facts, const DeleteRowsSteps &steps, bool fromReports = false);

} // namespace ombrel::valueeditor::ui
