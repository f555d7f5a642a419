#pragma once

#include "SpreadsheetRowMenu.h"
#include "export/reports/ReportsDO.h"

#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QLineEdit;

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::ui {

class OmbrelBrowserView;
class ReportDnFilter;
class ReportTableModel;
class SpreadsheetRowMenu;

// The result of a report shown as a spreadsheet: the DN filter box, the counts line (and,
// when the server stopped at the size limit, "Displaying first <n> Items - Size Limit
// Exceeded" in red) and the table, one line per result row, with the row menu. A double
// click on a line opens the row's edit dialog; closing that dialog reads the row's entry
// again on the session the report ran on and puts the new row in place of the line.
class ReportTable : public QWidget
{
    Q_OBJECT
public:
    struct Input
    {
        QList<export_::reports::ReportsDO> rows;
        int columnCount = 0;          // "Columns Returned:"
        QStringList attributes;       // the attribute names the report asked for
        QString searchFilter;         // the report's filter, used again when a row is re-read
        QStringList additionalControls;  // the statement's control OIDs (report markers included)
        bool sizeLimitExceeded = false;
        // The session the report ran on and its connection definition: every later read of a
        // row goes to this session, whichever tab is in front.
        std::shared_ptr<ldap::LDAPConnection> session;
        std::shared_ptr<connection::ConnectionDO> connection;
    };

    // host: the browser tab the report belongs to (its row menu and the edit dialog's
    // attribute table act through it).
    ReportTable(OmbrelBrowserView *host, Input input, QWidget *parent = nullptr);
    ~ReportTable() override;

    static inline const QString sizeLimitText = QStringLiteral(" Items - Size Limit Exceeded");

    QTableView *tableView() const { return m_view; }
    ReportTableModel *rowsModel() const { return m_model; }
    ReportDnFilter *dnFilter() const { return m_filter; }
    QLineEdit *filterBox() const { return m_filterBox; }
    QLabel *countsLabel() const { return m_counts; }
    // Shown only when the search stopped at the size limit.
    QLabel *sizeLimitLabel() const { return m_sizeLimit; }
    SpreadsheetRowMenu *rowMenu() const { return m_menu; }
    // Fills another menu (the main window's Edit menu) with the row menu's commands, acting on
    // this table; what an earlier fill of that menu left is removed first.
    void fillEditMenu(QMenu *menu);
    OmbrelBrowserView *host() const;
    const Input &input() const { return m_input; }
    QString connectionName() const;

    // The row of a line as shown (after filtering); none outside the table.
    std::optional<export_::reports::ReportsDO> rowAtViewRow(int viewRow) const;
    // The line that shows the entry with this DN now (-1: none, or filtered out).
    int viewRowOfDn(const QString &dn) const;
    // The row last acted on (double click or row menu).
    std::optional<export_::reports::ReportsDO> currentReportsDO() const { return m_current; }

    // Opens the edit dialog of the line (not modal); nullptr for no line. It is what a double
    // click and "Edit this entry" do.
    QWidget *editRow(int viewRow);
    // Reads the entry of the row with this DN again (base scope, the report's filter,
    // attributes and sendable controls, on the report's session) on a worker; the new row
    // replaces the line of that DN and keeps its number. A failed read, or an entry that no
    // longer matches the filter, leaves the line as it was. finished runs afterwards (on the
    // UI thread, while the table lives) with whether the line was replaced.
    void reReadRow(const QString &dn, std::function<void(bool replaced)> finished = {});
    // "Show Entry in Ldap Layout (TreeTable)": the line's entry alone (base scope, every
    // attribute of the connection's list) in a new result tab named after its DN; nullptr
    // for no line.
    QWidget *showEntryInLdapLayout(int viewRow);
    // The name of that tab: the DN's first RDN as a user reads it (escapes such as "\," and
    // "\2C" shown as ","); a DN of one RDN whole.
    static QString tabNameOfDn(const QString &dn);

    // The blocking read behind reReadRow (call it on a worker): the entry as a report row,
    // numbered `number`; none when the entry is not found or the read fails (`failed` then
    // says which). The row keeps the kind the report's run gave the entry: the object classes
    // are read for it whether or not the report shows them.
    static std::optional<export_::reports::ReportsDO>
    readRow(const std::shared_ptr<ldap::LDAPConnection> &session, const std::shared_ptr<OmbrelBrowser> &browser,
            const QString &connectionName, const QString &dn, const QString &filter, const QStringList &attributes,
            const QStringList &controls, int number, bool *failed = nullptr);

    // Drops the line of the entry with this DN (its entry was deleted) and counts the rest.
    void removeRowOfDn(const QString &dn);
    // A write on the connection: the lines of deleted entries and of entries below them go,
    // and the lines of entries whose values changed are read again. The line of an entry
    // renamed or moved (or lying below one), from old DN to new DN, stays with its number under
    // the new DN while the report's own search (its base and scope here, its filter) still
    // finds the entry there, read again at the new DN; otherwise it goes. A read that fails
    // leaves the line as it was and says why.
    void followWrites(const QStringList &deleted, const QStringList &modified,
                      const QList<std::pair<QString, QString>> &moved = {}, const QString &searchBase = {},
                      int scope = 2);

Q_SIGNALS:
    // A line was replaced by a re-read row.
    void rowReplaced(const QString &dn);
    // The line of a deleted entry left the table.
    void rowRemoved(const QString &dn);

public:
    // A header click: the column sorts ascending, then descending, then in the order read.
    void cycleSort(int column);
    // The column the rows are sorted by (-1: none) and its direction (1 up, -1 down, 0 none).
    int sortColumn() const { return m_sortColumn; }
    int sortDirection() const { return m_sortDirection; }

private:
    void updateCounts();
    // Reads the entry at readDn into the line of lineDn (the same DN, or its new DN after a
    // move); an entry the read does not find takes the line away when dropWhenGone is set.
    void readIntoLine(const QString &lineDn, const QString &readDn, bool dropWhenGone,
                      std::function<void(bool replaced)> finished);
    // How the row menu's commands reach this table's lines.
    SpreadsheetRowMenu::Rows rowAccess();

    QPointer<OmbrelBrowserView> m_host;
    Input m_input;
    ReportTableModel *m_model = nullptr;
    ReportDnFilter *m_filter = nullptr;
    QTableView *m_view = nullptr;
    QLineEdit *m_filterBox = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_sizeLimit = nullptr;
    SpreadsheetRowMenu *m_menu = nullptr;
    std::optional<export_::reports::ReportsDO> m_current;
    int m_sortColumn = -1;
    int m_sortDirection = 0;
};

} // namespace ombrel::browser::ui
