#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTreeView;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::shell::ui {

// What the connection tab in front shows in its inner tab folder, as the main window's Edit
// menu, entry-command switches and printing need it. The browser view answers for its tab
// through the provider it registers (setFrontViewProvider); until one is registered a
// connection tab reports that it has no inner tab folder.
struct FrontView
{
    enum class Kind {
        NoFolder,     // the tab has no inner tab folder (or no tab in it is selected)
        NoComposite,  // the selected inner tab holds no tree view: Copy only
        SchemaView,   // "  Schema View   "
        EntryTree,    // the entry tree has the focus
        EntryTable,   // the attribute table beside the tree has the focus
        ResultTable,  // a search-result or report table
        Other,        // the SQL tab and any other view without Edit commands
    };
    Kind kind = Kind::NoFolder;
    // The text of the selected inner tab.
    QString tabText;
    // A result table that shows a report ("fromReport" = "TRUE").
    bool fromReport = false;
    // Fills the Edit menu with the commands of the control with the focus (the tree's, the
    // attribute table's or the report table's context-menu commands).
    std::function<void(QMenu *)> fillEditMenu;
    // The text of the SQL editor, when the SQL tab is in front.
    QString sqlText;
    // The table shown, for printing: the Table View's attribute table, a search or SQL
    // result tab's attribute table (the chosen entry's values), a report tab's rows.
    QPointer<QAbstractItemModel> table;
    // The statement the selected tab keeps for an SQL export ("sqlForExport"): a report
    // tab's, an SQL result tab's (with its scope word); absent for any other tab.
    std::optional<QString> sqlForExport;
    // The entry tree the entry commands act on: the Table View's or a result tab's tree.
    QPointer<QTreeView> tree;
    // The DN of the entry the tab in front shows (its tree's current entry); empty when it
    // shows none. The searches and exports of the main window start from it.
    QString shownEntryDn;
    // What "Refresh" does for the tab in front: the tree's selected entries read again, a
    // report tab's run again (as its own Refresh button); empty where it means nothing.
    std::function<void()> refresh;
    // The entry type of the first selected entry in the Table View ("user", "group" ...);
    // empty without a selection. Only for the "    Table View   " tab.
    QString selectedItemType;
};

using FrontViewProvider = std::function<FrontView(const std::shared_ptr<browser::OmbrelBrowser> &browser)>;

// Registered by the browser view; an empty function removes it.
void setFrontViewProvider(FrontViewProvider provider);
// What the tab of that browser shows (Kind::NoFolder for no browser or no provider).
FrontView frontViewOf(const std::shared_ptr<browser::OmbrelBrowser> &browser);

} // namespace ombrel::shell::ui
