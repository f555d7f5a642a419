#include "PreferenceCommands.h"

#include "ConnectionPreferences.h"
#include "MainPreferences.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/TabFeatures.h"
#include "messagebox/ui/DialogAnswer.h"
#include "preferences/Preferences.h"
#include "preferences/ProductLinks.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/ui/DesktopOpenerUi.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

MainPreferences *openPreferences(QWidget *mainWindow, const QString &screen)
{
    return MainPreferences::open(mainWindow, shell::OmbrelMainApp::currentOmbrelBrowser(), screen);
}

MainPreferences *openLastPreferences(QWidget *mainWindow)
{
    return openPreferences(mainWindow, ReadWriteFileSingleton::preferences().lastPreferenceScreen);
}

MainPreferences *openPreferencesFromTab(QWidget *tab, std::shared_ptr<browser::OmbrelBrowser> browser,
                                        const QString &screen)
{
    QWidget *shell = tab ? tab->window() : nullptr;
    auto *dialog = new MainPreferences(shell, std::move(browser), screen);
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        const QRect area = primary->geometry();
        dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

MainPreferences *openLastPreferencesFromTab(QWidget *tab, std::shared_ptr<browser::OmbrelBrowser> browser)
{
    return openPreferencesFromTab(tab, std::move(browser), ReadWriteFileSingleton::preferences().lastPreferenceScreen);
}

MainPreferences *openDateTimeFormatPreferences(QWidget *wizard, std::shared_ptr<browser::OmbrelBrowser> browser)
{
    return MainPreferences::open(wizard ? wizard->window() : nullptr, std::move(browser),
                                 MainPreferences::CREATE_GENERAL_SCREEN);
}

namespace {

bool openMakerPage(QWidget *parent, const QString &caption, const QString &address)
{
    if (address.isEmpty()) {
        QMessageBox::information(parent, caption,
                                 QStringLiteral("No address is configured for \"%1\" in this build.").arg(caption));
        return false;
    }
    const util::DesktopOpener::Result result = util::DesktopOpener::open(QUrl(address), util::DesktopOpener::Target::WebPage);
    if (!result.opened) {
        qCWarning(util::lcShown).noquote() << caption << "could not be opened:" << address;
        QMessageBox::warning(parent, caption, result.text);
        return false;
    }
    return true;
}

} // namespace

bool openProductHome(QWidget *parent)
{
    return openMakerPage(parent, QStringLiteral("Product Home"), ProductLinks::productHome());
}

bool openSupportPage(QWidget *parent)
{
    return openMakerPage(parent, QStringLiteral("Get Support"), ProductLinks::supportPage());
}

namespace {

// The preference windows as the connection tab's menus open them (browser/ui/TabFeatures) and
// as the main window and its Welcome tab open them (shell/ui/CommandRegistry's built-in list:
// "preferencesAction", and "productHome", "supportPage" and "configureTestServer" of the
// Welcome tab), installed when the widget library loads.
[[maybe_unused]] const bool preferenceTabFeaturesInstalled = [] {
    using Browser = std::shared_ptr<browser::OmbrelBrowser>;
    browser::ui::TabFeatures &features = browser::ui::tabFeatures();
    features.editConnectionSettings = [](QWidget *parent, const Browser &browser) {
        ConnectionPreferences dialog(parent, browser->getConnectionDO());
        dialog.setSizeGripEnabled(true);
        return messagebox::ui::execConfirmed(dialog);
    };
    features.openPreferences = [](QWidget *tab, const Browser &browser, const QString &screen) {
        openPreferencesFromTab(tab, browser, screen);
    };
    features.openLastPreferences = [](QWidget *tab, const Browser &browser) { openLastPreferencesFromTab(tab, browser); };
    shell::ui::addBuiltInCommands([] {
        using Window = shell::ui::OmbrelMainAppWindow;
        return shell::ui::BuiltInCommands{
            {QStringLiteral("preferencesAction"), [](Window &window) { openLastPreferences(&window); }},
            {QStringLiteral("productHome"), [](Window &window) { openProductHome(&window); }},
            {QStringLiteral("supportPage"), [](Window &window) { openSupportPage(&window); }},
            {QStringLiteral("configureTestServer"),
             [](Window &window) { openPreferences(&window, QStringLiteral("createTestConnectionElement")); }},
        };
    });
    return true;
}();

} // namespace

} // namespace ombrel::preferences::ui
