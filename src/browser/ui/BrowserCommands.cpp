/*
 * Registers callbacks under command names. Each callback is handed the main window when it runs
 * and looks up the view in front only then, so no tab is held from registration on and a closed
 * tab cannot be reached through it.
 */
#include "BrowserCommands.h"

#include "OmbrelBrowserView.h"
#include "TreeCommands.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"

namespace ombrel::browser::ui {

namespace {

// Null without a current frame, or when the frame has no view; both callbacks test for it.
OmbrelBrowserView *viewInFront(shell::ui::OmbrelMainAppWindow &window)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    return frame ? frame->browserView() : nullptr;
}

} // namespace

void registerBrowserCommands()
{
    // Copy, cut, paste, delete, rename, Copy DN and the password command of the Edit menu.
    registerTreeCommands();
    shell::ui::registerCommand(QStringLiteral("closeAllSearchTabs"), [](shell::ui::OmbrelMainAppWindow &window) {
        if (OmbrelBrowserView *view = viewInFront(window))
            view->closeAllSQLTabs();
    });
    shell::ui::registerCommand(QStringLiteral("closeCurrentTab"), [](shell::ui::OmbrelMainAppWindow &window) {
        if (OmbrelBrowserView *view = viewInFront(window))
            view->closeCurrentTab();
    });
}

} // namespace ombrel::browser::ui
