#pragma once

#include "export/ui/ImportDialogBase.h"
#include "sql/table/AttributeDO.h"

#include <QList>

class QTableWidgetItem;

namespace ombrel::export_::ui {

// "SQL Import": reads a file of INSERT, UPDATE and DELETE statements into a table (one row per
// statement: Select, #, SQL, Status, Action, Messages), then runs the ticked rows one after the
// other on the connection tab it was opened for (SqlImportExecutor). Each statement gets a line
// " Successfully Processed: ..." or " Error Occured while processing: ... Message: ..." in the
// pane and the tab's log, password values masked; the run stops at the first failure unless
// errors are skipped. The statement text in the table may be edited before its turn comes.
//
// Every column but "SQL" sorts on a header click: ascending, descending, then the file's
// order again ("#" ascending means the larger number first). The rows of the table move, the
// statements do not: the run goes through the statements in file order and finds each one's
// row wherever the sort has put it. "SQL" takes 55 % and "Action" 12 % of the table's width.
class SQLToLdapDialog : public ImportDialogBase
{
    Q_OBJECT
public:
    SQLToLdapDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, log::LogListener *log);
    ~SQLToLdapDialog() override;

    // Loads the file named in the combo (as Reload does).
    void reload();
    const QList<sql::table::AttributeDO> &rows() const { return m_rows; }
    // The table row that shows statement `index` (-1 without a table).
    int tableRowOf(int index) const;

    static inline const QString NO_RECORD = QStringLiteral(
        "No Record Found. Only update, delete and insert statments are allowed with basescope;. Also make sure semicolon(;) is present after basescope");

Q_SIGNALS:
    void loaded();

protected:
    void setUpTable(QTableWidget *table) override;
    void startWorker() override;
    void setClose() override;
    void logOnlyChanged(bool on) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setStart();
    void startLoadingFile();
    void fillTable();
    // The statement text of row i as it stands in the table now (UI thread).
    std::optional<QString> statementAt(int index) const;
    // unanswered: the statement's request went out and its answer never came; error then says
    // so, and the statement is counted neither as done nor as failed.
    void updateStatus(int index, const std::optional<QString> &error, bool unanswered = false);
    QString masked(const QString &statement) const;
    void headerClicked(int column);
    // Orders the rows by the sort in force (the file's order without one).
    void applySort();
    // Negative, zero or positive as statement a sorts before, with or after b in `column`.
    int compareStatements(int column, int a, int b) const;
    void setTableColumnWidths();

    QList<sql::table::AttributeDO> m_rows;
    int m_count = 0;
    int m_loadGeneration = 0;  // a load that a newer one replaced is dropped
    bool m_loading = false;  // a file is being read
    bool m_finished = false;
    // The "#" cell of each statement, which finds its row after a sort.
    QList<QTableWidgetItem *> m_numberItems;
    int m_sortColumn = -1;  // -1: the file's order
    int m_sortDirection = 0;  // 1 ascending, -1 descending
};

} // namespace ombrel::export_::ui
