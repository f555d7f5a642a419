#pragma once

#include "sql/SqlStatementRunner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql::ui {

// A modal message box over `parent` with the icon of the severity and one OK button.
void showRunnerMessage(QWidget *parent, SqlStatementRunner::Severity severity, const QString &title,
                       const QString &text);

// The ports of a connection tab's statement runner answered by windows over `parent`: message
// boxes, the shared not-in-this-build message, the wait cursor, and search result tabs of
// the browser (a count(*) statement shows its count in "SQL count(*)" and is recorded in the
// statement history). The pane, report-tab and confirmation ports are left for their owners.
SqlStatementRunner::Ports windowPorts(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser);

// Adds the submenu "Show in Spreadsheet Layout  " with its three items to a tree menu. An item
// asks, when chosen, for the runner (none: nothing happens), the selected DNs in selection
// order, whether an entry has been shown in the attribute table, and the connection's report
// attribute list, and runs ShowInSpreadsheet with its scope word.
struct ShowInReportsSource
{
    std::function<SqlStatementRunner *()> runner;
    std::function<QStringList()> selectedDns;
    std::function<bool()> entryShown;
    std::function<QStringList()> reportAttributes;
};
QMenu *addShowInReportsMenu(QMenu *treeMenu, ShowInReportsSource source);

} // namespace ombrel::sql::ui
