#pragma once

#include "browser/OmbrelAttribute.h"
#include "export/wizards/ExportWizardMember.h"
#include "search/SearchRun.h"
#include "sql/SqlStatementRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTabWidget;
class QToolBar;
class QTreeView;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::export_::reports {
class ReportsDO;
}
namespace ombrel::util::dos {
class SQLQueryDO;
}
namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}
namespace ombrel::sql::ui {
class SqlPane;
}

namespace ombrel::browser::ui {

class OmbrelBrowserView;
class ReportTable;

// The panes and windows of the feature packages that the connection tab and its menus open:
// the SQL pane and the statement runner's windows (sql/ui), the quick search and a search
// result tab (search/ui), the report row editor and the report's column chooser
// (export/reports/ui), the new-entry wizard (editors/newentry/ui), the membership windows
// (groups/ui), exports and imports (export/wizards/ui, export/ui) and the preference windows
// (preferences/ui). Those packages build on the tab (they show its entry tree and attribute
// table and act on the tab in front), so the tab reaches them only through this port: each
// package installs its part from a namespace-scope initializer beside the code it hands out
// (for example sql/ui/SqlPaneCommands.cpp, groups/ui/GroupTabFeatures.cpp), so it is in
// place once the widget library is loaded, before any tab opens. Without an installed part
// the tab offers nothing for it: no pane, no window.
struct TabFeatures
{
    // ---- sql/ui ----
    // The SQL pane of a tab, made on first use.
    struct SqlPaneParts
    {
        QWidget *widget = nullptr;         // the pane, for the tab folder
        sql::ui::SqlPane *pane = nullptr;  // the same object, for the SQL commands
        // Makes the pane follow the inner tab folder it was added to.
        std::function<void(QTabWidget *folder)> followFolder;
        // The text of the pane's editor.
        std::function<QString()> statementText;
        // Fills the tab's tool bars "8" and "1" with the pane's commands.
        std::function<void(QToolBar *toolBar8, QToolBar *toolBar1)> createToolBar;
        // Whether the editor's text may be dropped: true when nothing typed is unsaved or
        // the user answers OK to "Are you sure?".
        std::function<bool()> checkOverwrite;
        // Whether the editor holds typed text that is not saved (asks nothing).
        std::function<bool()> holdsUnsavedText;
    };
    std::function<SqlPaneParts(const std::shared_ptr<OmbrelBrowser> &browser,
                               std::function<sql::SqlStatementRunner *()> runner)>
        makeSqlPane;
    // The ports of a tab's statement runner answered by windows over the tab.
    std::function<sql::SqlStatementRunner::Ports(QWidget *parent, const std::shared_ptr<OmbrelBrowser> &browser)>
        sqlWindowPorts;
    // Adds "Show in Spreadsheet Layout  " to a tree menu: the runner of the tab, the selected
    // DNs in selection order, whether an entry is shown, the report attribute list.
    std::function<void(QMenu *treeMenu, std::function<sql::SqlStatementRunner *()> runner,
                       std::function<QStringList()> selectedDns, std::function<bool()> entryShown,
                       std::function<QStringList()> reportAttributes)>
        addShowInReportsMenu;
    // The SQL export wizard for a statement (format empty: the wizard asks).
    std::function<void(const std::shared_ptr<OmbrelBrowser> &browser, const QString &format, const QString &sql,
                       const QString &searchScope, int sizeLimit, QWidget *parent)>
        openSqlExportWizard;

    // ---- search/ui ----
    // A search result tab of the browser (the one of that title when open), running the request.
    std::function<QWidget *(const std::shared_ptr<OmbrelBrowser> &browser, const QString &title,
                            const search::SearchRun::Request &request)>
        openSearchResults;

    // The quick search window, from the given entry (fromCurrentDN) or with a search text.
    std::function<void(const std::shared_ptr<OmbrelBrowser> &browser, bool fromCurrentDN,
                       const std::optional<QString> &textSearch, const QString &currentDn)>
        openQuickSearch;
    // The search-base window of a report ("Specify Search Base"), modal; true when accepted.
    std::function<bool(QWidget *parent, const QString &connectionName)> chooseReportSearchBase;

    // ---- export/reports/ui ----
    // The editor of one report row ("Edit Entry"), shown non-modal over parent.
    std::function<QWidget *(QWidget *parent, const QString &searchFilter, const QStringList &attributes,
                            const export_::reports::ReportsDO &row, const QStringList &additionalControls,
                            ReportTable *report)>
        openReportRowEditor;
    // "Add/Remove Columns" of a catalogue report shown in a tab of the browser (modal); true
    // when the user changed the report's columns.
    std::function<bool(QWidget *parent, const util::dos::SQLQueryDO &report, const std::shared_ptr<OmbrelBrowser> &browser)>
        chooseReportColumns;

    // ---- editors/newentry/ui ----
    // The wizard's screen for a "New Entry" menu caption.
    std::function<QString(const QString &caption)> newEntryScreenOfCaption;
    // The wizard on the entry selected in the tab's tree.
    std::function<void(OmbrelBrowserView &view, const QString &screen)> openNewEntryFromTree;
    // The wizard on an entry with its rows (a result tree's entry).
    std::function<void(QWidget *parent, const std::shared_ptr<OmbrelBrowser> &browser,
                       const QList<OmbrelAttribute> &rows, const QString &dn, const QString &screen)>
        openNewEntry;
    // The wizard in copy mode: the copied entry's rows pasted under pasteDn.
    std::function<void(OmbrelBrowserView &view, const QList<OmbrelAttribute> &rows, const QString &copiedDn,
                       const QString &pasteDn)>
        openNewEntryForPaste;
    // What a password reset asks with (the Set/Reset Password dialog over parent).
    std::function<std::function<std::optional<QString>(const QString &dn)>(
        QWidget *parent, const std::shared_ptr<OmbrelBrowser> &browser)>
        passwordAsker;

    // ---- groups/ui ----
    // The membership commands on the entry selected in the tab's Table View tree.
    std::function<void(OmbrelBrowserView &view)> changeGroupMembership;
    std::function<void(OmbrelBrowserView &view)> editGroup;
    std::function<void(OmbrelBrowserView &view)> showNestedMemberOfOfTable;
    std::function<void(OmbrelBrowserView &view)> showNestedMembersOfTable;
    // "Show Values from All DC's" for an attribute of the entry the table shows.
    std::function<void(OmbrelBrowserView &view, const QString &attributeName)> showOtherDCValues;
    // The membership windows of an entry given by DN (a result tree's or a report row's); the
    // nested views refresh the tab's open one instead when there is one.
    std::function<void(const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                       const std::optional<QString> &primaryGroupId, const QList<OmbrelAttribute> &rows,
                       QWidget *parent)>
        openMemberOf;
    std::function<void(const std::shared_ptr<OmbrelBrowser> &browser, const QString &groupDn, QWidget *parent)>
        openMembers;
    std::function<void(const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                       const std::optional<QString> &primaryGroupId, QWidget *parent)>
        showNestedMemberOf;
    std::function<void(const std::shared_ptr<OmbrelBrowser> &browser, const QString &groupDn, QWidget *parent)>
        showNestedMembers;

    // ---- export/wizards/ui, export/ui ----
    // The export wizard of a kind on the entries selected in a tree of the tab.
    std::function<void(OmbrelBrowserView &view, QTreeView *tree, export_::wizards::ExportKind kind)> openTreeExport;
    // The export wizard of a kind on one entry, titled title.
    std::function<void(export_::wizards::ExportKind kind, const std::shared_ptr<OmbrelBrowser> &browser,
                       const QString &dn, const QString &title, QWidget *parent)>
        openEntryExport;
    // "Copy Entry as Ldif", "LDIF Import" and "SQL Import" on the tab's browser (the main
    // window hosts the import windows).
    std::function<void(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<OmbrelBrowser> &browser,
                       const QString &dn)>
        copyEntryAsLdif;
    std::function<void(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<OmbrelBrowser> &browser)>
        openLdifImport;
    std::function<void(shell::ui::OmbrelMainAppWindow &window, const std::shared_ptr<OmbrelBrowser> &browser)>
        openSqlImport;

    // ---- preferences/ui ----
    // The connection properties dialog of the browser's definition; true when accepted.
    std::function<bool(QWidget *parent, const std::shared_ptr<OmbrelBrowser> &browser)> editConnectionSettings;
    // The Preferences window from the tab: at a screen, or at the page shown last.
    std::function<void(QWidget *tab, const std::shared_ptr<OmbrelBrowser> &browser, const QString &screen)>
        openPreferences;
    std::function<void(QWidget *tab, const std::shared_ptr<OmbrelBrowser> &browser)> openLastPreferences;
};

// The parts in force (process-wide; installed while the widget library loads).
TabFeatures &tabFeatures();

} // namespace ombrel::browser::ui
