#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::browser::ui {
class OmbrelBrowserView;
}

namespace ombrel::shell::ui {

// The browser view of a connection tab (browser/ui/OmbrelBrowserView) as the tab frame and the
// main window know it. The view builds on the window (it reads the window's bars and switches
// its commands), so the window reaches it only through this port, which the view's package
// installs when the widget library loads. Until then a tab has no browser view.
struct TabViewPort
{
    struct Made
    {
        QWidget *widget = nullptr;                   // the view, for the frame's layout
        browser::ui::OmbrelBrowserView *view = nullptr;  // the same object
    };
    // Makes the view of a tab. The callbacks answer the view's requests to show or hide the
    // Connections pane and the Messages pane, for as long as context lives.
    std::function<Made(const std::shared_ptr<browser::OmbrelBrowser> &browser, QObject *context,
                       std::function<void()> showHideConnections, std::function<void()> showHideConsole)>
        make;
    // The tab's Messages and Connections panes are shown or not: the view's pane toggles say so.
    // `consoleTipName` follows the console toggle's tip ("Hide log window <name>"): the toggle's
    // own press names the connection, other changes of the panes leave it empty.
    std::function<void(browser::ui::OmbrelBrowserView &view, bool consoleShown, bool connectionsShown,
                       const QString &consoleTipName)>
        showPaneState;
    // Shows "n Items" of the view in the status bar.
    std::function<void(browser::ui::OmbrelBrowserView &view)> showItemsStatus;
    // The view's inner tab folder and its schema tree (nullptr when it has none).
    std::function<QTabWidget *(browser::ui::OmbrelBrowserView &view)> tabFolder;
    std::function<QTreeWidget *(browser::ui::OmbrelBrowserView &view)> schemaTree;
    // Calls read with the domain controllers the view read in the background, for as long as
    // context lives.
    std::function<void(browser::ui::OmbrelBrowserView &view, QObject *context,
                       std::function<void(const QStringList &controllers)> read)>
        onDomainControllersRead;
    // Calls recorded each time the view recorded a place in the navigation history (an entry
    // chosen in one of its trees, an inner tab brought forward), for as long as context lives.
    std::function<void(browser::ui::OmbrelBrowserView &view, QObject *context, std::function<void()> recorded)>
        onHistoryRecorded;
    // Whether the tab may close with the typed, unsaved text of its SQL editor: true without
    // such text, otherwise the user's answer to "Are you sure?".
    std::function<bool(browser::ui::OmbrelBrowserView &view)> mayDropSqlText;
    // Whether the tab's SQL editor holds typed, unsaved text (asks nothing).
    std::function<bool(browser::ui::OmbrelBrowserView &view)> holdsUnsavedSql;
};

// The port in force (process-wide; installed while the widget library loads).
TabViewPort &tabViewPort();

} // namespace ombrel::shell::ui
