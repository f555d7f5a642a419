#include "SearchCommands.h"

#include "PreferenceMonitor.h"
#include "QuickSearchDialog.h"
#include "SearchDialog.h"
#include "SearchResultTab.h"

#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"

namespace ombrel::search::ui {

using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;

namespace {

void openAdvancedSearch(SearchDialog::Tab tab)
{
    if (auto browser = OmbrelMainApp::currentOmbrelBrowser())
        SearchDialog::openSearchDialog(browser, tab);
}

} // namespace

void registerSearchCommands()
{
    // "Search" and "Text Search": the browser tab's quick search window on one tab or the other.
    shell::ui::registerCommand(QStringLiteral("searchAction_1"), [](OmbrelMainAppWindow &) {
        if (auto browser = OmbrelMainApp::currentOmbrelBrowser())
            QuickSearchDialog::openQuickSearchDialog(browser, false, QStringLiteral("False"));
    });
    shell::ui::registerCommand(QStringLiteral("quickSearchAction"),
                               [](OmbrelMainAppWindow &) { openAdvancedSearch(SearchDialog::BuildFilterTab); });
    shell::ui::registerCommand(QStringLiteral("textSearchAction"), [](OmbrelMainAppWindow &) {
        if (auto browser = OmbrelMainApp::currentOmbrelBrowser())
            QuickSearchDialog::openQuickSearchDialog(browser, false, QStringLiteral("True"));
    });
    shell::ui::registerCommand(QStringLiteral("serverMonitorAction"), [](OmbrelMainAppWindow &window) {
        if (auto browser = OmbrelMainApp::currentOmbrelBrowser()) {
            PreferenceMonitor dialog(browser, &window);
            dialog.exec();
        }
    });
    shell::ui::registerCommand(QStringLiteral("quickSearchResultTab"), [](OmbrelMainAppWindow &window) {
        const auto quick = window.lastQuickSearch();
        auto browser = quick ? OmbrelMainApp::findBrowser(quick->connectionName) : nullptr;
        if (!browser)
            return;
        SearchRun::Request request;
        request.base = quick->base;
        request.scope = quick->scope;
        request.filter = quick->filter;
        request.attributes = quick->attributes;
        bool ok = false;
        const int limit = OmbrelMainApp::maxResultsText().trimmed().toInt(&ok);
        request.sizeLimit = ok && limit >= 0 ? limit : 1000;
        SearchResults::open(browser, quick->title, request);
    });
}

} // namespace ombrel::search::ui
