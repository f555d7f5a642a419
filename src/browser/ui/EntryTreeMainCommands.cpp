#include "EntryTreeMainCommands.h"

#include "BrowserCommandHooks.h"
#include "EntryTreeModel.h"
#include "OmbrelBrowserView.h"
#include "TreeCommands.h"

#include "export/ui/ImportCommands.h"
#include "messagebox/Messages.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QTabWidget>
#include <QTreeView>

namespace ombrel::browser::ui {

namespace {

// The tab in front while its entry tree's tab is in front; nullptr otherwise.
OmbrelBrowserView *entryTreeMainView(shell::ui::OmbrelMainAppWindow &window)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    OmbrelBrowserView *view = frame ? frame->browserView() : nullptr;
    if (!view || !view->tabFolder())
        return nullptr;
    const int index = view->tabFolder()->currentIndex();
    if (index < 0 || view->tabFolder()->tabText(index) != OmbrelBrowserView::tableViewCaption)
        return nullptr;
    return view;
}

// The selected entries, or nothing after telling the user to select one.
QList<QModelIndex> entryTreeMainSelection(OmbrelBrowserView &view)
{
    const QList<QModelIndex> items = TreeCommands::selectedItems(view.entryTree());
    if (items.isEmpty())
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Select an Entry"), QStringLiteral("Please select an Entry"));
    return items;
}

// The DN of the first selected entry; empty (after telling the user) without a selection.
QString entryTreeMainFirstDn(OmbrelBrowserView &view)
{
    const QList<QModelIndex> items = entryTreeMainSelection(view);
    auto *model = qobject_cast<EntryTreeModel *>(view.entryTree()->model());
    if (items.isEmpty() || !model)
        return {};
    return model->itemData(items.first(), QStringLiteral("childDn")).toString();
}

} // namespace

void EntryTreeMainCommands::refresh(shell::ui::OmbrelMainAppWindow &window)
{
    if (OmbrelBrowserView *view = entryTreeMainView(window))
        view->refreshItem();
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
    OmbrelBrowserView *view = entryTreeMainView(window);
    if (!view)
        return;
    const QString dn = entryTreeMainFirstDn(*view);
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
