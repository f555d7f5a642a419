/*
 * Opens the LDIF and SQL import dialogs and copies a single entry to the clipboard as LDIF. Each
 * action exists in two forms: one takes the tab in front, the other a tab given by the caller.
 * Main window commands use the first form and are added by registerImportCommands(), while the tab
 * menus use the second through hooks installed during static initialisation. Both import dialogs
 * go through one template, which also connects what an import wrote to the tab's change
 * announcements.
 */
#include "ImportCommands.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TabFeatures.h"
#include "export/LdifCopyProgress.h"
#include "export/ui/ImportDialogBase.h"
#include "export/ui/LdifToLdapDialog.h"
#include "export/ui/SQLToLdapDialog.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace ombrel::export_::ui {

namespace {

template<typename Dialog>
QWidget *openFor(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (!browser)
        return nullptr;
    shell::ui::BrowserTabFrame *frame = window.frameOf(browser);
    // Without a frame for this tab the dialog gets a null log listener and still opens.
    auto *dialog = new Dialog(&window, browser, frame ? frame->logListener() : nullptr);
    if (frame && frame->browserView()) {
        // Every open view of the connection follows what the import changed, as after any
        // other write.
        const std::weak_ptr<browser::OmbrelBrowser> written = browser;
        dialog->setLevelReloader([written](const ImportDialogBase::Written &w) {
            if (const auto b = written.lock())
                b->announceWrites(
                    {.deleted = w.deleted, .moved = w.moved, .changedLevels = w.levels, .modified = w.modified});
        });
    }
    // Shown without blocking: the caller gets the dialog back while it is open, and the dialog
    // deletes itself after closing.
    dialog->show();
    return dialog;
}

} // namespace

QWidget *openLdifImport(shell::ui::OmbrelMainAppWindow &window)
{
    return openFor<LdifToLdapDialog>(window, shell::OmbrelMainApp::currentOmbrelBrowser());
}

QWidget *openSqlImport(shell::ui::OmbrelMainAppWindow &window)
{
    return openFor<SQLToLdapDialog>(window, shell::OmbrelMainApp::currentOmbrelBrowser());
}

QWidget *openLdifImport(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    return openFor<LdifToLdapDialog>(window, browser);
}

QWidget *openSqlImport(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    return openFor<SQLToLdapDialog>(window, browser);
}

// The commands look up the tab in front when they are triggered, not when they are registered, so
// one registration serves whichever tab is current. The returned dialog is dropped, as it manages
// its own lifetime.
void registerImportCommands()
{
    shell::ui::registerCommand(QStringLiteral("ldifImportAction"),
                               [](shell::ui::OmbrelMainAppWindow &window) { openLdifImport(window); });
    shell::ui::registerCommand(QStringLiteral("sqlImportAction"),
                               [](shell::ui::OmbrelMainAppWindow &window) { openSqlImport(window); });
}

void copyEntryAsLdif(shell::ui::OmbrelMainAppWindow &window, const QString &dn)
{
    copyEntryAsLdif(window, shell::OmbrelMainApp::currentOmbrelBrowser(), dn);
}

void copyEntryAsLdif(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                     const QString &dn)
{
    if (!browser)
        return;
    try {
        auto session = browser->getConn();
        if (!session) {
            shell::OmbrelMainApp::reconnect(browser);
            // Fetched again because the pointer read before the reconnect is null and does not
            // change by itself.
            session = browser->getConn();
        }
        if (!session)
            throw ldap::LDAPException(91, QStringLiteral("The connection is closed"));
        // Held by both this function and the reading lambda, so the string exists as long as
        // either of them may touch it.
        auto ldif = std::make_shared<QString>();
        if (!progressmonitor::waitWithProgress(&window, QStringLiteral("Copy Entry as Ldif"),
                                               QStringLiteral("Reading ") + dn,
                                               [session, dn, ldif](progressmonitor::JobMonitor &) {
                                                   *ldif = LdifCopyProgress::entryAsLdif(*session, dn);
                                               }))
            return;
        // The text is looked at only after the wait has reported success; a false result returns
        // above and leaves clipboard and status line as they were.
        const QString text = *ldif;
        // An empty result stands for an entry that could not be read. It is shown in the status
        // line, and the clipboard keeps its earlier content instead of being emptied.
        if (text.isEmpty()) {
            QLineEdit *status = window.leftLabel();
            status->setText(LdifCopyProgress::FAILED);
            QPalette palette = status->palette();
            palette.setColor(QPalette::Text, Qt::red);
            status->setPalette(palette);
            return;
        }
        QApplication::clipboard()->setText(text);
    } catch (const ldap::LDAPException &e) {
        messagebox::ErrorStatus::report(QStringLiteral("Error Occured"), e);
    } catch (const std::exception &e) {
        messagebox::ErrorStatus::report(QStringLiteral("Error Occured"), e);
    }
}

namespace {

// "Copy Entry as Ldif" and the import windows as the connection tab's menus open them
// (browser/ui/TabFeatures), installed when the widget library loads.
[[maybe_unused]] const bool importTabFeaturesInstalled = [] {
    using Browser = std::shared_ptr<browser::OmbrelBrowser>;
    // Runs once as the initializer of the constant above, whose value has no use of its own. The
    // three hooks pass on the tab they are given, so a menu used on a tab behind acts on that tab
    // and not on the one in front.
    browser::ui::TabFeatures &features = browser::ui::tabFeatures();
    features.copyEntryAsLdif = [](shell::ui::OmbrelMainAppWindow &window, const Browser &browser, const QString &dn) {
        copyEntryAsLdif(window, browser, dn);
    };
    features.openLdifImport = [](shell::ui::OmbrelMainAppWindow &window, const Browser &browser) {
        openLdifImport(window, browser);
    };
    features.openSqlImport = [](shell::ui::OmbrelMainAppWindow &window, const Browser &browser) {
        openSqlImport(window, browser);
    };
    return true;
}();

} // namespace

} // namespace ombrel::export_::ui
