#include "PropertyDialogCommands.h"

#include "AttributePropertiesDialog.h"
#include "EntryPropertiesDialog.h"
#include "OpenAndWait.h"
#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/operationalattributes/ui/OperationalAttributesDialog.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommandHooks.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "editors/add/util/CreateAttributeList.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QTreeView>

namespace ombrel::browser::properties::ui {

using browser::ui::OmbrelBrowserView;
using Facts = util::EntryPropertiesFacts;

namespace {

// The tree item of the entry: the current item when it is that entry, else the first item
// with that DN.
QModelIndex treeItemOf(OmbrelBrowserView &view, const QString &dn)
{
    browser::ui::EntryTreeModel *model = view.entryModel();
    const QModelIndex current = view.entryTree()->currentIndex();
    if (current.isValid() &&
        model->itemData(current, QStringLiteral("childDn")).toString().compare(dn, Qt::CaseInsensitive) == 0)
        return current;
    return model->findDn(dn);
}

// Reads the entry the tab's attribute table shows again.
std::function<void()> viewRefresh(QPointer<OmbrelBrowserView> view)
{
    return [view] {
        if (view && view->attributeTable())
            view->attributeTable()->reload();
    };
}

// Reads the entry's rows and counts on its connection's session (off the UI thread, with the
// progress window and its Cancel once the read takes a moment), then opens its window while
// context lives. quiet: a failed or empty read opens nothing and says nothing. A second
// Properties while one is read for the window starts nothing.
void readAndOpen(QWidget *context, const std::shared_ptr<OmbrelBrowser> &browser, EntryPropertiesDialog::Entry entry,
                 bool quiet)
{
    const QStringList attributes = singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    QPointer<QWidget> guard(context);
    const QString dn = entry.dn;
    progressmonitor::runReadWithProgress(
        context, {.title = QStringLiteral("Entry Properties"), .message = QStringLiteral("Reading ") + dn},
        [browser, dn, attributes] { return EntryReader::read(browser, dn, attributes, std::nullopt, 0); },
        [guard, browser, entry, quiet](EntryReader::Result result) mutable {
            if (!guard)
                return;
            if (result.error) {
                if (!quiet)
                    browser->displayError(*result.error, QStringLiteral("Error Occured"),
                                          QStringLiteral("Unable to read the entry ") + entry.dn);
                return;
            }
            if (quiet && result.rows.isEmpty())
                return;
            entry.attributeArray = result.rows;
            entry.counts = {QString::number(result.requiredCount), QString::number(result.optionalCount),
                            QString::number(result.rows.size())};
            const bool activeOrAdam = browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory();
            if (entry.entryType.isEmpty())
                entry.entryType =
                    editors::add::util::CreateAttributeList::getEntryTypeFromAttributeArray(result.rows, activeOrAdam);
            if (activeOrAdam)
                entry.primaryGroupId = editors::add::util::CreateAttributeList::getPrimaryGroupId(result.rows);
            openAndWait(new EntryPropertiesDialog(guard->window(), entry, browser));
        });
}

} // namespace

void openEntryProperties(OmbrelBrowserView &view, const QString &dn)
{
    const std::shared_ptr<OmbrelBrowser> browser = view.browser();
    if (!browser)
        return;
    EntryPropertiesDialog::Entry entry;
    entry.dn = dn;
    QPointer<OmbrelBrowserView> guardedView(&view);
    const QModelIndex item = treeItemOf(view, dn);
    if (item.isValid()) {
        browser::ui::EntryTreeModel *model = view.entryModel();
        entry.entryType = model->itemData(item, QStringLiteral("ItemType")).toString();
        const QVariant empty = model->itemData(item, QStringLiteral("HasEmptyChilds"));
        const bool expanded = model->itemData(item, QStringLiteral("AlreadyExpanded")).toBool();
        int children = model->rowCount(item);
        if (children == 1 && model->isPlaceholder(model->index(0, 0, item)))
            children = 0;
        entry.subEntries = Facts::subEntriesOfTreeItem(!empty.isValid() || empty.toBool(), expanded, children);
        // The item is found again by its DN: the tree may have been read anew meanwhile.
        entry.refreshTreeItem = [guardedView, dn](const QString &entryType) {
            if (!guardedView)
                return;
            browser::ui::EntryTreeModel *model = guardedView->entryModel();
            const QModelIndex found = model->findDn(dn);
            if (!found.isValid())
                return;
            model->setItemData(found, QStringLiteral("ItemType"), entryType);
            model->setTreeItemImage(found, entryType);
        };
    }
    entry.refreshView = viewRefresh(guardedView);
    readAndOpen(&view, browser, entry, false);
}

void openEntryPropertiesOf(QWidget *parent, const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                           std::function<void()> refreshView)
{
    if (!browser || dn.isEmpty())
        return;
    EntryPropertiesDialog::Entry entry;
    entry.dn = dn;
    entry.subEntries = Facts::unknown;
    entry.refreshView = std::move(refreshView);
    readAndOpen(parent, browser, entry, true);
}

void openAttributeProperties(OmbrelBrowserView &view, const QString &attributeName)
{
    const std::shared_ptr<OmbrelBrowser> browser = view.browser();
    browser::ui::AttributeTableView *table = view.attributeTable();
    const QString name = attributeName.trimmed();
    // The first selected row of the attribute, else its first row, else a bare row.
    std::optional<OmbrelAttribute> row;
    if (table && table->selectionModel()) {
        QModelIndexList selected = table->selectionModel()->selectedRows();
        std::sort(selected.begin(), selected.end(),
                  [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        for (const QModelIndex &index : selected) {
            const OmbrelAttribute &candidate = table->rowAt(index.row());
            if (candidate.getAttribute().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                row = candidate;
                break;
            }
        }
        if (!row) {
            for (const OmbrelAttribute &candidate : table->rowsModel()->rows()) {
                if (candidate.getAttribute().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                    row = candidate;
                    break;
                }
            }
        }
    }
    if (!row)
        row = OmbrelAttribute(name, std::nullopt);
    AttributePropertiesDO properties;
    if (browser) {
        if (const auto schema = browser->getSchemaSingleton())
            properties = AttributePropertiesDialog::propertiesOf(*schema, name);
    }
    // Modal, as the table's menu expects; made with new so that a parent closing meanwhile
    // cannot delete it twice.
    openAndWait(new AttributePropertiesDialog(view.window(), *row, view.tableEntryDn(), properties, browser), true);
}

void openOperationalAttributes(OmbrelBrowserView &view)
{
    openAndWait(new operationalattributes::ui::OperationalAttributesDialog(view.browser(), view.window()));
}

void registerPropertyDialogs()
{
    auto &hooks = browser::ui::browserCommandHooks();
    hooks.entryProperties = [](OmbrelBrowserView &view, const QString &dn) { openEntryProperties(view, dn); };
    hooks.attributeProperties = [](OmbrelBrowserView &view, const QString &name) { openAttributeProperties(view, name); };
    hooks.selectOperationalAttributes = [](OmbrelBrowserView &view) { openOperationalAttributes(view); };
    // The connection tab menu's item of the same name, for the tab in front.
    shell::ui::registerCommand(QStringLiteral("Select Operational Attributes to Display"),
                               [](shell::ui::OmbrelMainAppWindow &window) {
                                   shell::ui::BrowserTabFrame *frame = window.currentFrame();
                                   if (OmbrelBrowserView *view = frame ? frame->browserView() : nullptr)
                                       openOperationalAttributes(*view);
                               });
}

} // namespace ombrel::browser::properties::ui
