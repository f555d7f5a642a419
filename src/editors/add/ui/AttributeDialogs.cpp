/*
 * Opens the add-attribute and object-class dialogs for an entry of a browser tab, or removes
 * object classes without a window. The three commands go through withEntryRows, which reads the
 * entry on a worker and continues on the UI thread, so they return before the outcome is known and
 * report it through their callback. The continuations reach the view through a QPointer and hand
 * the dialog a refresh callback for the tab's table. registerAttributeDialogs plugs the commands
 * into the tab's hooks.
 */
#include "AttributeDialogs.h"

#include "AddNewAttributeDialog.h"
#include "AddRemoveObjectClassesDialog.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommandHooks.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/ui/BrowserTabFrame.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QPointer>
#include <QTreeView>

namespace ombrel::editors::add::ui {

using browser::EntryReader;
using browser::ui::OmbrelBrowserView;

namespace {

// Walks from the view itself up through its parents to the first BrowserTabFrame and gives that
// tab's log; a view outside such a frame, or a null view, gives nullptr.
log::LogListener *tabLog(QWidget *view)
{
    for (QWidget *w = view; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<shell::ui::BrowserTabFrame *>(w))
            return frame->logListener();
    }
    return nullptr;
}

// Shows the entry again in the tab's table when the tab still shows it.
std::function<void(const QString &)> refreshOf(OmbrelBrowserView &view)
{
    // The callback is handed to a dialog and may be called after the view is gone; the QPointer
    // turns null then and the call does nothing.
    QPointer<OmbrelBrowserView> guard(&view);
    return [guard](const QString &dn) {
        if (!guard)
            return;
        // The row selected now decides, not the one selected when the command began: if the user
        // has moved on to another entry, its table is left alone. The DNs are compared exactly,
        // case included.
        const QModelIndex current = guard->entryTree()->currentIndex();
        if (current.isValid() && guard->entryModel()->itemData(current, QStringLiteral("childDn")).toString() == dn)
            guard->setTableViewerInput(current);
    };
}

// Reads the entry on a worker (the progress window titled `title`, with its Cancel, shows once
// the read takes a moment), then hands its rows to `then` on the UI thread; a failed read is
// shown on the tab and ends there, as does a cancelled one (which says nothing). A second
// command of the same title while the read runs starts nothing.
void withEntryRows(OmbrelBrowserView &view, const QString &title, const QString &dn,
                   std::function<void(const QList<browser::OmbrelAttribute> &)> then,
                   std::function<void()> failed)
{
    const auto browser = view.browser();
    // Fetched before the worker starts, so that its lambda captures copies and no reference to the
    // view.
    const QStringList attributes = singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    // Copied before `failed` is moved into the result handler below, which leaves `failed` empty.
    // The copy serves the cancelled read and the read that was not started.
    const std::function<void()> withoutResult = failed;
    const auto started = progressmonitor::runReadWithProgress(
        &view, {.title = title, .message = QStringLiteral("Reading ") + dn, .withoutResult = withoutResult},
        [browser, dn, attributes] { return EntryReader::read(browser, dn, attributes, std::nullopt, 0); },
        [browser, then = std::move(then), failed = std::move(failed)](const EntryReader::Result &result) {
            if (result.error) {
                browser->displayError(*result.error, QStringLiteral("Error Occured"), QStringLiteral("Error Occured"));
                if (failed)
                    failed();
                return;
            }
            then(result.rows);
        });
    // Tells the caller when no read was started, so that a callback waiting for the window or the
    // outcome still gets its nullptr or false.
    if (!started && withoutResult)
        withoutResult();
}

} // namespace

void openAddAttributes(OmbrelBrowserView &view, const QString &dn, std::function<void(QWidget *)> opened)
{
    QPointer<OmbrelBrowserView> guard(&view);
    withEntryRows(
        view, AddNewAttributeDialog::title, dn,
        [guard, dn, opened](const QList<browser::OmbrelAttribute> &rows) {
            auto *dialog = new AddNewAttributeDialog(guard->window(), guard->browser(), rows, dn);
            dialog->setRefresh(refreshOf(*guard));
            dialog->show();
            if (opened)
                opened(dialog);
        },
        [opened] {
            if (opened)
                opened(nullptr);
        });
}

void openAddRemoveObjectClass(OmbrelBrowserView &view, const QString &dn, std::function<void(QWidget *)> opened)
{
    QPointer<OmbrelBrowserView> guard(&view);
    withEntryRows(
        view, AddRemoveObjectClassesDialog::title, dn,
        [guard, dn, opened](const QList<browser::OmbrelAttribute> &rows) {
            auto *dialog = new AddRemoveObjectClassesDialog(guard->window(), rows, guard->browser(),
                                                            {dn, tabLog(guard), refreshOf(*guard)});
            dialog->show();
            if (opened)
                opened(dialog);
        },
        [opened] {
            if (opened)
                opened(nullptr);
        });
}

void removeObjectClasses(OmbrelBrowserView &view, const QString &dn, const QStringList &classes,
                         std::function<void(bool)> done)
{
    QPointer<OmbrelBrowserView> guard(&view);
    withEntryRows(
        view, AddRemoveObjectClassesDialog::title, dn,
        [guard, dn, classes, done](const QList<browser::OmbrelAttribute> &rows) {
            const bool started = AddRemoveObjectClassesDialog::removeWithoutWindow(
                guard->window(), rows, guard->browser(), {dn, tabLog(guard), refreshOf(*guard)}, classes);
            if (done)
                done(started);
        },
        [done] {
            if (done)
                done(false);
        });
}

void registerAttributeDialogs()
{
    auto &hooks = browser::ui::browserCommandHooks();
    // The hooks have no place for a callback, so commands run from them use the empty default and
    // report to nobody.
    hooks.addAttributes = [](OmbrelBrowserView &view, const QString &dn) { openAddAttributes(view, dn); };
    hooks.addRemoveObjectClass = [](OmbrelBrowserView &view, const QString &dn) { openAddRemoveObjectClass(view, dn); };
    hooks.removeObjectClasses = [](OmbrelBrowserView &view, const QString &dn, const QStringList &classes) {
        removeObjectClasses(view, dn, classes);
    };
}

} // namespace ombrel::editors::add::ui
