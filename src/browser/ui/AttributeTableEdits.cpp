#include "AttributeTableEdits.h"

#include "AttributeTable.h"
#include "BrowserCommandHooks.h"
#include "OmbrelBrowserView.h"
#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPSchema.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "messagebox/ui/DialogAnswer.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "shell/ui/BrowserTabFrame.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/PasswordValueMasker.h"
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

// Reads the entry again and selects the first row of that attribute with that value, unless
// the user chose rows of their own since the write began (userSelections then differs).
void reloadAndSelect(QPointer<AttributeTableView> table, const std::optional<OmbrelAttribute> &row,
                     quint64 userSelections)
{
    if (!table)
        return;
    table->reload([table, row, userSelections] {
        if (!table || !row || table->userSelections() != userSelections)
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

// Tells the connection's other views (the Table View, search-result and report tabs) that the
// entry's values changed, so that each one showing it reads it again. The table that wrote is
// the origin: it reads the entry itself and keeps what the user has begun in it meanwhile.
void announceModified(const std::weak_ptr<OmbrelBrowser> &browser, const AttributeTableView *table, const QString &dn)
{
    if (const auto written = browser.lock())
        written->announceWrites({.modified = {dn}, .origin = table});
}

valueeditor::ApplyModifications applierFor(OmbrelBrowserView &view, AttributeTableView *table)
{
    QPointer<AttributeTableView> guard(table);
    const std::weak_ptr<OmbrelBrowser> browser = view.browser();
    const quint64 userSelections = table->userSelections();
    const auto reread = [guard, userSelections](const ModificationRequest &request) {
        reloadAndSelect(guard, request.newRow, userSelections);
    };
    // Also after a refusal or a Cancel: the table shows what the server holds, whatever the
    // answer was. Only a list the server took changed the entry for the other views.
    return valueeditor::ui::modificationApplier(&view, targetOf(view), table,
                                                [reread, browser, table](const ModificationRequest &request) {
                                                    reread(request);
                                                    announceModified(browser, table, request.dn);
                                                },
                                                reread);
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

QString AttributeTableEdits::editorFor(const AttributeTableView *table, const OmbrelAttribute &row)
{
    return AttributeModifications::editorForRow(table->rowsModel()->editorName(row), row);
}

valueeditor::ValueFacts AttributeTableEdits::valueFacts(const OmbrelBrowserView &view, const AttributeTableView *table)
{
    QPointer<const AttributeTableView> guard(table);
    std::shared_ptr<const ldap::LDAPSchema> schema;
    if (const auto browser = view.browser(); browser && browser->getSchemaSingleton())
        schema = browser->getSchemaSingleton()->schema();
    valueeditor::ValueFacts facts;
    facts.isByteEditorRow = [guard](const OmbrelAttribute &row) {
        return guard && AttributeModifications::isByteEditor(editorFor(guard, row));
    };
    facts.valuesWithoutEquality = [guard, schema](const QString &attribute) -> std::optional<QList<QByteArray>> {
        if (!guard || !schema || !AttributeModifications::lacksEqualityRule(*schema, attribute))
            return std::nullopt;
        // The values as read: the rows of the attribute that are not new, each as it travels.
        QList<QByteArray> values;
        for (const OmbrelAttribute &row : guard->rowsModel()->rows()) {
            if (row.newValue || row.attribute.compare(attribute, Qt::CaseInsensitive) != 0)
                continue;
            const auto bytes =
                AttributeModifications::valueBytes(row, AttributeModifications::isByteEditor(editorFor(guard, row)));
            if (bytes)
                values.append(*bytes);
        }
        return values;
    };
    return facts;
}

AttributeTableEdits::ChosenRows AttributeTableEdits::chosenRows(const AttributeTableView *table)
{
    ChosenRows chosen;
    chosen.dn = table->entryDn();
    for (int r : table->selectedViewRows()) {
        chosen.rows.append(table->rowAt(r));
        chosen.places.append(table->placeOf(r));
    }
    return chosen;
}

QString AttributeTableEdits::subjectOf(const ChosenRows &chosen)
{
    constexpr int shownRows = 10;
    constexpr int shownChars = 80;
    const QStringList secret = singletons::ReadWriteFileSingleton::passwordAttributes();
    QStringList lines;
    for (const OmbrelAttribute &row : chosen.rows.mid(0, shownRows)) {
        const QString name = row.getAttribute();
        QString value = row.getValue().value_or(QString());
        if (secret.contains(name.section(QLatin1Char(';'), 0, 0), Qt::CaseInsensitive))
            value = util::PasswordValueMasker::mask;
        else if (value.size() > shownChars)
            value = value.left(shownChars) + QStringLiteral("\u2026");
        lines.append(name + QStringLiteral(": ") + value);
    }
    if (chosen.rows.size() > shownRows)
        lines.append(QStringLiteral("and %1 more").arg(chosen.rows.size() - shownRows));
    lines.append(QStringLiteral("Entry: ") + chosen.dn);
    return lines.join(QLatin1Char('\n'));
}

bool AttributeTableEdits::confirmDelete(QWidget *parent, const ChosenRows &chosen)
{
    if (!singletons::ReadWriteFileSingleton::preferences().confirmDeleteAttribute)
        return true;
    messagebox::ui::CopyCutDeleteConfirmDialog confirm(
        parent, messagebox::ui::CopyCutDeleteConfirmDialog::deleteAttributeQuestion, subjectOf(chosen));
    return messagebox::ui::execConfirmed(confirm);
}

void AttributeTableEdits::modifyAttribute(OmbrelBrowserView &view, AttributeTableView *table,
                                          const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow)
{
    const QString editor = editorFor(table, oldRow);
    if (AttributeModifications::clearsValue(editor, oldRow, newRow)) {
        // Asked once the cell's editor has closed, so the question stands alone.
        QPointer<OmbrelBrowserView> guardedView(&view);
        QPointer<AttributeTableView> guardedTable(table);
        const ChosenRows chosen{.dn = table->entryDn(), .rows = {oldRow}, .places = {QPersistentModelIndex()}};
        QMetaObject::invokeMethod(
            table,
            [guardedView, guardedTable, chosen] {
                if (guardedView && guardedTable && confirmDelete(guardedView, chosen) && guardedView && guardedTable)
                    deleteAttribute(*guardedView, guardedTable, chosen);
            },
            Qt::QueuedConnection);
        return;
    }
    const bool byteEditor = AttributeModifications::isByteEditor(editor);
    // An empty value is no value: leaving a cell empty sends nothing (Delete removes values).
    const std::optional<QByteArray> newBytes = AttributeModifications::valueBytes(newRow, byteEditor);
    if (!newBytes || newBytes->isEmpty())
        return;
    const QList<ldap::LDAPModification> modifications = AttributeModifications::forEdit(
        oldRow, newRow, byteEditor, valueFacts(view, table).valuesWithoutEquality(oldRow.attribute));
    if (modifications.isEmpty())
        return;
    applierFor(view, table)({.dn = table->entryDn(),
                             .modifications = modifications,
                             .titles = ModificationTitles::modifying(),
                             .newRow = newRow,
                             .verify = true,
                             .fromReports = table->fromReport()});
}

void AttributeTableEdits::deleteAttribute(OmbrelBrowserView &view, AttributeTableView *table, const ChosenRows &chosen)
{
    if (chosen.rows.isEmpty())
        return;
    const QString dn = chosen.dn;
    const QList<OmbrelAttribute> &selection = chosen.rows;
    const QList<QPersistentModelIndex> places = chosen.places;
    QPointer<OmbrelBrowserView> guardedView(&view);
    QPointer<AttributeTableView> guardedTable(table);
    valueeditor::ui::DeleteRowsSteps steps;
    steps.apply = applierFor(view, table);
    // An unsaved row leaves the table from its place, which a re-read of the table has
    // already taken away with the row.
    steps.removeFromTable = [guardedTable, places](int index) {
        if (guardedTable && index < places.size())
            guardedTable->removeRowAt(places.at(index));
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
        const std::weak_ptr<OmbrelBrowser> browser = guardedView->browser();
        const AttributeTableView *origin = guardedTable;
        valueeditor::ui::modificationApplier(guardedView, targetOf(*guardedView), guardedTable,
                                             [guardedView, dn, classes, browser, origin](const ModificationRequest &) {
                                                 announceModified(browser, origin, dn);
                                                 if (guardedView)
                                                     runRemoveObjectClasses(*guardedView, dn, classes);
                                             })({.dn = dn,
                                                 .modifications = alsoDelete,
                                                 .titles = ModificationTitles::deleting(),
                                                 .newRow = std::nullopt,
                                                 .verify = false,
                                                 .fromReports = false});
    };
    valueeditor::ui::deleteAttribute(&view, dn, selection, valueFacts(view, table), steps, table->fromReport());
}

} // namespace ombrel::browser::ui
