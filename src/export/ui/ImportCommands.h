#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::export_::ui {

// Plugs the import dialogs into the main window's Import menu: "Ldif" (ldifImportAction,
// Ctrl+Alt+I) and "SQL" (sqlImportAction, Ctrl+Alt+S). Each opens its dialog, not modal, for
// the connection tab in front; nothing opens without one.
void registerImportCommands();

// Opens the dialogs for the tab in front of the window; the dialog, or nullptr without a tab.
QWidget *openLdifImport(shell::ui::OmbrelMainAppWindow &window);
QWidget *openSqlImport(shell::ui::OmbrelMainAppWindow &window);
// The same for a given tab (the tab whose tree menu was used, whichever tab is in front).
QWidget *openLdifImport(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser);
QWidget *openSqlImport(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser);

// "Copy Entry as Ldif" for an entry of the tab in front: its LDIF text on the clipboard, or
// "Copy Entry as LDIF Operation Failed" in red in the status line when it cannot be read; a
// lost session or another failure is shown in the error box "Error Occured".
void copyEntryAsLdif(shell::ui::OmbrelMainAppWindow &window, const QString &dn);
// The same on a given tab's connection (reconnected first when it was lost).
void copyEntryAsLdif(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                     const QString &dn);

} // namespace ombrel::export_::ui
