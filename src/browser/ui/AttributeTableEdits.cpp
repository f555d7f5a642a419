#include "AttributeTableEdits.h"

#include "AttributeTable.h"
#include "BrowserCommandHooks.h"
#include "OmbrelBrowserView.h"
#include "browser/OmbrelBrowser.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "shell/ui/BrowserTabFrame.h"
#include "valueeditor/AttributeModifications.h"
#include "valueeditor/ui/ModificationRun.h"

#include <QPointer>

namespace ombrel::browser::ui {

using valueeditor::AttributeModifications;
using valueeditor::ModificationRequest;
using valueeditor::ModificationTitles;

namespace {

// The tab's target: its session, server facts and operation log (none outside a tab frame).
progressmonitor::EntryOperationTarget targetOf(OmbrelBrowserView &view)
{
    log::LogListener *log = nullptr;
    for (QWidget *w = view.parentWidget(); w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<shell::ui::BrowserTabFrame *>(w)) {
            log = frame->logListener();
            break;
        }
    }
    return progressmonitor::EntryOperationTarget::forBrowser(view.browser(), log);
}

// Reads the entry again and selects the first row of that attribute with that value.
void reloadAndSelect(QPointer<AttributeTableView> table, const std::optional<OmbrelAttribute> &row)
{
    if (!table)
        return;
    table->reload([table, row] {
        if (!table || !row)
            return;
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            const OmbrelAttribute &shown = table->rowAt(r);
            if (shown.getAttribute().compare(row->getAttribute(), Qt::CaseInsensitive) == 0
                && OmbrelAttribute::objectMatch(shown.getValue(), row->getValue())) {
                table->selectViewRows({r}, true);
                return;
            }
        }
    });
}

valueeditor::ApplyModifications applierFor(OmbrelBrowserView &view, AttributeTableView *table)
{
    QPointer<AttributeTableView> guard(table);
    return valueeditor::ui::modificationApplier(
        &view, targetOf(view), table, [guard](const ModificationRequest &request) { reloadAndSelect(guard, request.newRow); });
}

} // namespace

void AttributeTableEdits::install(OmbrelBrowserView &view, AttributeTableView *table)
{
    QPointer<OmbrelBrowserView> guardedView(&view);
    QPointer<AttributeTableView> guardedTable(table);
    table->setWriteBack([guardedView, guardedTable](const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow) {
        if (guardedView && guardedTable)
            modifyAttribute(*guardedView, guardedTable, oldRow, newRow);
    });
}

void AttributeTableEdits::modifyAttribute(OmbrelBrowserView &view, AttributeTableView *table,
                                          const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow)
{
    const bool byteEditor = AttributeModifications::isByteEditor(table->rowsModel()->editorName(oldRow));
    // An empty value is no value: leaving a cell empty sends nothing (Delete removes values).
    const std::optional<QByteArray> newBytes = AttributeModifications::valueBytes(newRow, byteEditor);
    if (!newBytes || newBytes->isEmpty())
        return;
    const QList<ldap::LDAPModification> modifications = AttributeModifications::forEdit(oldRow, newRow, byteEditor);
    if (modifications.isEmpty())
        return;
    applierFor(view, table)({.dn = table->entryDn(),
                             .modifications = modifications,
                             .titles = ModificationTitles::modifying(),
                             .newRow = newRow,
                             .verify = true,
                             .fromReports = table->fromReport()});
}

void AttributeTableEdits::deleteAttribute(OmbrelBrowserView &view, AttributeTableView *table)
{
    const QList<int> viewRows = table->selectedViewRows();
    if (viewRows.isEmpty())
        return;
    QList<OmbrelAttribute> selection;
    for (int r : viewRows)
        selection.append(table->rowAt(r));
    AttributeTableModel *model = table->rowsModel();
    const auto isByteEditorAttribute = [model](const QString &attribute) {
        return AttributeModifications::isByteEditor(model->editorName(OmbrelAttribute(attribute, std::nullopt)));
    };
    const QString dn = table->entryDn();
    QPointer<OmbrelBrowserView> guardedView(&view);
    QPointer<AttributeTableView> guardedTable(table);
    valueeditor::ui::DeleteRowsSteps steps;
    steps.apply = applierFor(view, table);
    // Called from the last unsaved row to the first, so the view rows before it stay valid.
    steps.removeFromTable = [guardedTable, viewRows](int index) {
        if (guardedTable)
            guardedTable->removeViewRow(viewRows.at(index));
    };
    steps.removeObjectClasses = [guardedView, guardedTable, dn](const QStringList &classes,
                                                                 const QList<ldap::LDAPModification> &alsoDelete) {
        if (!guardedView || !guardedTable)
            return;
        if (alsoDelete.isEmpty() || !browserCommandHooks().removeObjectClasses) {
            // Without the removal in this build nothing is deleted: its message says so.
            runRemoveObjectClasses(*guardedView, dn, classes);
            return;
        }
        // The other selected values go first; the classes follow once the server took them.
        valueeditor::ui::modificationApplier(guardedView, targetOf(*guardedView), guardedTable,
                                             [guardedView, dn, classes](const ModificationRequest &) {
                                                 if (guardedView)
                                                     runRemoveObjectClasses(*guardedView, dn, classes);
                                             })({.dn = dn,
                                                 .modifications = alsoDelete,
                                                 .titles = ModificationTitles::deleting(),
                                                 .newRow = std::nullopt,
                                                 .verify = false,
                                                 .fromReports = false});
    };
    valueeditor::ui::deleteAttribute(&view, dn, selection, isByteEditorAttribute, steps, table->fromReport());
}

} // namespace ombrel::browser::ui
