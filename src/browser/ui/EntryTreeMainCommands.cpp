#include "EntryTreeMainCommands.h"

#include "BrowserCommandHooks.h"
#include "EntryTreeModel.h"
#include "OmbrelBrowserView.h"
#include "TreeCommands.h"

#include "export/ui/ImportCommands.h"
#include "messagebox/Messages.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QTabWidget>
#include <QTreeView>

namespace ombrel::browser::ui {

namespace {

OmbrelBrowserView *mainCommandView(shell::ui::OmbrelMainAppWindow &window)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    OmbrelBrowserView *view = frame ? frame->browserView() : nullptr;
    return view && view->tabFolder() ? view : nullptr;
}

// The tab in front while its entry tree's tab is in front; nullptr otherwise.
OmbrelBrowserView *entryTreeMainView(shell::ui::OmbrelMainAppWindow &window)
{
    OmbrelBrowserView *view = mainCommandView(window);
    if (!view || view->frontView().tabText != OmbrelBrowserView::tableViewCaption)
        return nullptr;
    return view;
}

// The selected entries of a tree, or nothing after telling the user to select one.
QList<QModelIndex> entryTreeMainSelection(QTreeView *tree)
{
    const QList<QModelIndex> items = TreeCommands::selectedItems(tree);
    if (items.isEmpty())
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Select an Entry"), QStringLiteral("Please select an Entry"));
    return items;
}

QList<QModelIndex> entryTreeMainSelection(OmbrelBrowserView &view)
{
    return entryTreeMainSelection(view.entryTree());
}

// The DN of the first selected entry of a tree; empty (after telling the user) without a
// selection.
QString entryTreeMainFirstDn(QTreeView *tree)
{
    const QList<QModelIndex> items = entryTreeMainSelection(tree);
    auto *model = qobject_cast<EntryTreeModel *>(tree->model());
    if (items.isEmpty() || !model)
        return {};
    return model->itemData(items.first(), QStringLiteral("childDn")).toString();
}

QString entryTreeMainFirstDn(OmbrelBrowserView &view)
{
    return entryTreeMainFirstDn(view.entryTree());
}

} // namespace

void EntryTreeMainCommands::refresh(shell::ui::OmbrelMainAppWindow &window)
{
    // The tab in front refreshes as its own Refresh does: a tree's selected entries (the
    // Table View's or a result tab's), a report tab's run.
    if (OmbrelBrowserView *view = mainCommandView(window)) {
        if (const shell::ui::FrontView front = view->frontView(); front.refresh)
            front.refresh();
    }
}

void EntryTreeMainCommands::up(shell::ui::OmbrelMainAppWindow &window)
{
    OmbrelBrowserView *view = entryTreeMainView(window);
    if (!view)
        return;
    const QList<QModelIndex> items = entryTreeMainSelection(*view);
    if (items.isEmpty())
        return;
    view->entryTree()->setCurrentIndex(items.first());
    view->goUp();
}

void EntryTreeMainCommands::copyEntryAsLdif(shell::ui::OmbrelMainAppWindow &window)
{
    OmbrelBrowserView *view = entryTreeMainView(window);
    if (!view)
        return;
    const QString dn = entryTreeMainFirstDn(*view);
    if (!dn.isEmpty())
        export_::ui::copyEntryAsLdif(window, dn);
}

void EntryTreeMainCommands::viewProperties(shell::ui::OmbrelMainAppWindow &window)
{
    // The first selected entry of the tree in front, the Table View's or a result tab's, as
    // that tree's own Properties.
    OmbrelBrowserView *view = mainCommandView(window);
    if (!view)
        return;
    const shell::ui::FrontView front = view->frontView();
    if (!front.tree)
        return;
    const QString dn = entryTreeMainFirstDn(front.tree);
    if (!dn.isEmpty())
        runEntryProperties(*view, dn);
}

namespace {

// The main window's entry commands on the tab in front (shell/ui/CommandRegistry's built-in
// list), added when the widget library loads.
[[maybe_unused]] const bool entryTreeMainCommandsAdded = [] {
    shell::ui::addBuiltInCommands([] {
        using Window = shell::ui::OmbrelMainAppWindow;
        return shell::ui::BuiltInCommands{
            {QStringLiteral("refreshAction"), [](Window &window) { EntryTreeMainCommands::refresh(window); }},
            {QStringLiteral("upTreeOperationAction"), [](Window &window) { EntryTreeMainCommands::up(window); }},
            {QStringLiteral("copyEntryAsLdifAction"), [](Window &window) { EntryTreeMainCommands::copyEntryAsLdif(window); }},
            {QStringLiteral("viewPropertiesTreeOperationAction"),
             [](Window &window) { EntryTreeMainCommands::viewProperties(window); }},
        };
    });
    return true;
}();

} // namespace

} // namespace ombrel::browser::ui
