#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::preferences::ui {

class MainPreferences;

// The commands that open the Preferences window and the maker's pages, for the main window,
// its Welcome tab and a connection tab's view menu.

// The main window's "Preferences", the Welcome tab's "Options" (screen: the last page
// shown) and its configure icons (the Test Connections page): the window over the main
// window, with the connection tab in front.
MainPreferences *openPreferences(QWidget *mainWindow, const QString &screen);
MainPreferences *openLastPreferences(QWidget *mainWindow);
// A connection tab's "Show Value Editors" and "Preferences...": the window centred on the
// primary monitor, with that tab's browser.
MainPreferences *openPreferencesFromTab(QWidget *tab, std::shared_ptr<browser::OmbrelBrowser> browser,
                                        const QString &screen);
MainPreferences *openLastPreferencesFromTab(QWidget *tab, std::shared_ptr<browser::OmbrelBrowser> browser);
// The export wizards' "DateTime Format" link: the General page over the wizard's window,
// with the browser the wizard exports from.
MainPreferences *openDateTimeFormatPreferences(QWidget *wizard, std::shared_ptr<browser::OmbrelBrowser> browser);

// The Welcome tab's "Product Home" and "Get Support": the configured address in the web
// browser (never through a shell); without a configured address the user is told so.
// False when nothing was opened.
bool openProductHome(QWidget *parent);
bool openSupportPage(QWidget *parent);

} // namespace ombrel::preferences::ui
