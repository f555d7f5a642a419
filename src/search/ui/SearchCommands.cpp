/*
 * Ties the main window's search actions to the search windows and runs catalogue statements.
 * registerSearchCommands() installs the host that places result tabs and one handler per action
 * name; each handler looks up its browser when the action fires and does nothing without one. A
 * predefined query passes through fillPlaceholders() and then either runStatement() or, for
 * reports, the browser view. Statements and quick-search requests alike end up as a request for
 * SearchResults::open(), except that a count statement goes to StatementCount.
 */
#include "SearchCommands.h"

#include "BrowseSearchBase.h"
#include "PreferenceMonitor.h"
#include "PrequeryBaseDNDialog.h"
#include "QueryParameterDialogs.h"
#include "QuickSearchDialog.h"
#include "SearchDialog.h"
#include "SearchResultTab.h"
#include "StatementCount.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/OmbrelBrowser.h"
#include "search/QueryParameters.h"
#include "search/StatementSearch.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QMessageBox>
#include "browser/ui/OmbrelBrowserView.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/BrowserTabFrame.h"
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

// The DN of the entry the connection's tab shows (its tree's current entry); "" for none.
QString shownEntryDn(OmbrelMainAppWindow &window, const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    // The entry the tab in front shows: the Table View's or a result tab's.
    return window.frameOf(browser) ? shell::ui::frontViewOf(browser).shownEntryDn : QString();
}

// Reads the limit from the application's setting, which is text: "250" gives 250, while an empty
// text, "abc", "-5" or a number too large for an int gives 1000. 0 is passed on as 0.
int maxResults()
{
    // toInt() returns 0 on failure too, so this flag is what tells a real "0" from unreadable
    // text.
    bool ok = false;
    const int limit = OmbrelMainApp::maxResultsText().trimmed().toInt(&ok);
    return ok && limit >= 0 ? limit : 1000;
}

} // namespace

// Both pointers are read or written without a check and must not be null. On Cancel neither string
// has been changed, and a statement without a placeholder returns true untouched. Only the "is
// null" and "is not null" kinds change the tab name.
bool fillPlaceholders(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser, QString *statement,
                      QString *tabName)
{
    using Kind = QueryParameters::Kind;
    const Kind kind = QueryParameters::firstPlaceholder(*statement);
    switch (kind) {
    case Kind::None:
        return true;
    case Kind::GeneralizedTime:
    case Kind::ADTime: {
        // Describes the server, whereas the kind describes the statement, and the dialog gets
        // both: a generalized time placeholder on an Active Directory connection passes false and
        // then true. Without a browser this is false.
        const bool ad = browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory());
        // The "to" placeholder goes before the "from" one, as in the constructor's parameter list.
        // Both are plain strings, so the compiler would accept them swapped.
        FromToQueryDialog dialog(parent, kind == Kind::ADTime, ad, *statement, QueryParameters::placeholderTo(kind),
                                 QueryParameters::placeholderFrom(kind));
        if (!messagebox::ui::execConfirmed(dialog))
            return false;
        *statement = dialog.queryPreviewString();
        return true;
    }
    case Kind::AttributeNull:
    case Kind::AttributeNotNull:
    case Kind::LogOff: {
        // Without a browser or a schema the dialog still opens, with an empty attribute list.
        const auto schema = browser ? browser->getSchemaSingleton() : nullptr;
        const auto mode = kind == Kind::AttributeNull      ? NullValueQueryDialog::Mode::Null
                          : kind == Kind::AttributeNotNull ? NullValueQueryDialog::Mode::NotNull
                                                           : NullValueQueryDialog::Mode::LogOff;
        NullValueQueryDialog dialog(parent, *statement, mode, schema ? schema->getAttributeList() : QStringList());
        if (!messagebox::ui::execConfirmed(dialog))
            return false;
        *statement = dialog.queryText();
        // Read from QueryParameters and not from the dialog object, and only after the dialog has
        // been confirmed.
        const QString attribute = QueryParameters::queryAttribute();
        // For the attribute "mail" the tab becomes "Attribute (mail) not Present" or "Attribute
        // (mail) is Present". A log-off statement keeps the tab name it came with.
        if (kind != Kind::LogOff) {
            *tabName = QStringLiteral("Attribute (") + attribute
                       + (kind == Kind::AttributeNull ? QStringLiteral(") not Present") : QStringLiteral(") is Present"));
            // Has to follow the renaming, because the column list is stored under the new tab
            // name. The list is the general report list with a comma and the chosen attribute
            // added at the end.
            if (browser)
                singletons::ReadWriteFileSingleton::setReportAttributeListCheckFirst(
                    browser->connectionName(), *tabName,
                    singletons::ReadWriteFileSingleton::createStringReportList() + QStringLiteral(",") + attribute);
        }
        return true;
    }
    }
    // Each case above returns, so only a value outside the listed kinds gets here; its statement
    // goes on unchanged.
    return true;
}

// Prepares the statement first, so an error is shown in a message box before any tab is opened.
// The title is used only for a result tab, not for a count. For an ordinary SELECT true means that
// the request was handed to a tab, not that entries were found.
bool runStatement(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &statement,
                  const QString &title)
{
    auto session = browser ? browser->getConn() : nullptr;
    const StatementSearch::Prepared prepared = StatementSearch::prepare(session, statement, 2, maxResults(),
                                                                        browser ? browser->connectionName() : QString());
    if (!prepared.error.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("SQL Error"), prepared.error);
        return false;
    }
    if (prepared.count)
        return StatementCount::runAndShow(parent, browser, prepared.request, statement);
    SearchResults::open(browser, title, prepared.request);
    return true;
}

// The handlers capture no window or browser: the window is passed in and the connection is looked
// up on each call, so they follow whichever tab is in front at that moment.
void registerSearchCommands()
{
    // Result tabs go into the inner tab folder of the connection's tab in the main window.
    SearchResults::setHost([](const std::shared_ptr<browser::OmbrelBrowser> &browser,
                              SearchResultTab *tab) -> QTabWidget * {
        // The window, its frame for this connection and the frame's view may each be absent. A
        // null result says that no tab folder took the tab.
        auto *window = OmbrelMainAppWindow::instance();
        auto *frame = window ? window->frameOf(browser) : nullptr;
        auto *view = frame ? frame->browserView() : nullptr;
        if (!view)
            return nullptr;
        // Must be noted before the new tab is added and selected, or the tab would record itself
        // as the one that was in front before it.
        tab->setFrontBefore(view->tabFolder()->currentWidget());
        view->tabFolder()->setCurrentIndex(view->addResultTab(tab, tab->title()));
        return view->tabFolder();
    });
    // The DN editor's "Browse.." opens the directory tree picker.
    BrowseSearchBase::registerAsDnBrowser();
    // "Search" and "Text Search": the browser tab's quick search window on one tab or the other,
    // starting from the entry the tab shows (its tree's current entry), as the tree's own
    // Search does; without one it starts from "RootDSE".
    shell::ui::registerCommand(QStringLiteral("searchAction_1"), [](OmbrelMainAppWindow &window) {
        if (auto browser = OmbrelMainApp::currentOmbrelBrowser())
            QuickSearchDialog::openQuickSearchDialog(browser, false, QStringLiteral("False"),
                                                     shownEntryDn(window, browser));
    });
    // Despite its name this action opens the full search window; the quick search window belongs
    // to "searchAction_1" and "textSearchAction".
    shell::ui::registerCommand(QStringLiteral("quickSearchAction"),
                               [](OmbrelMainAppWindow &) { openAdvancedSearch(SearchDialog::BuildFilterTab); });
    shell::ui::registerCommand(QStringLiteral("textSearchAction"), [](OmbrelMainAppWindow &window) {
        if (auto browser = OmbrelMainApp::currentOmbrelBrowser())
            QuickSearchDialog::openQuickSearchDialog(browser, false, QStringLiteral("True"),
                                                     shownEntryDn(window, browser));
    });
    shell::ui::registerCommand(QStringLiteral("serverMonitorAction"), [](OmbrelMainAppWindow &window) {
        if (auto browser = OmbrelMainApp::currentOmbrelBrowser()) {
            // exec() returns only when the dialog is closed, so it can live on the stack, and the
            // local browser pointer outlasts it.
            PreferenceMonitor dialog(browser, &window);
            dialog.exec();
        }
    });
    // One entry of "Predefined Searches" (or "Reports"): placeholders asked for, then the
    // statement runs into a result tab (a report tab for "Reports") named after the entry.
    shell::ui::registerCommand(QStringLiteral("predefinedQueryAction"), [](OmbrelMainAppWindow &window) {
        const auto query = window.lastPredefinedQuery();
        auto browser = OmbrelMainApp::currentOmbrelBrowser();
        if (!query || !browser)
            return;
        // Works on copies, so filled-in dates or attributes apply to this run only and the
        // catalogue entry keeps its placeholders for the next one.
        QString statement = query->statement;
        QString tabName = query->row.getTabName();
        if (!fillPlaceholders(&window, browser, &statement, &tabName))
            return;
        if (query->forReports) {
            // A report runs through the statement runner of the tab in front into a report tab.
            if (auto *view = browser::ui::OmbrelBrowserView::findView(browser->connectionName()))
                view->runReport(query->row, statement, tabName);
            return;
        }
        // The result can be ignored, since a statement that cannot be prepared has already been
        // reported to the user.
        runStatement(&window, browser, statement, tabName);
    });
    // Registers two actions with one handler body. The flag is captured by value because the loop
    // variable is gone by the time a handler runs.
    for (const bool reports : {false, true}) {
        shell::ui::registerCommand(reports ? QStringLiteral("defineReportSearchBase") : QStringLiteral("definePreQuerySearchBase"),
                                   [reports](OmbrelMainAppWindow &window) {
                                       if (auto browser = OmbrelMainApp::currentOmbrelBrowser()) {
                                           PrequeryBaseDNDialog dialog(&window, browser->connectionName(), reports);
                                           dialog.exec();
                                       }
                                   });
    }
    shell::ui::registerCommand(QStringLiteral("quickSearchResultTab"), [](OmbrelMainAppWindow &window) {
        // Uses the connection named in the quick search itself, which need not be the tab in
        // front; if no browser is found under that name, nothing happens.
        const auto quick = window.lastQuickSearch();
        auto browser = quick ? OmbrelMainApp::findBrowser(quick->connectionName) : nullptr;
        if (!browser)
            return;
        SearchRun::Request request;
        request.base = quick->base;
        request.scope = quick->scope;
        request.filter = quick->filter;
        request.attributes = quick->attributes;
        // The quick search brings no limit of its own here, so the application's setting is read
        // at the moment of the search.
        request.sizeLimit = maxResults();
        SearchResults::open(browser, quick->title, request);
    });
}

} // namespace ombrel::search::ui
