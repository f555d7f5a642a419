#pragma once

#include "groups/util/MemberOfDO.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QTableView>

#include <functional>
#include <memory>

namespace ombrel::groups::ui {

// The rows of a membership table. A row is one object: two rows with the same DN are two
// rows, and a row is found and removed by identity.
using RowPtr = std::shared_ptr<util::MemberOfDONested>;

class MembershipTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString title;
        std::function<QString(const util::MemberOfDONested &)> text;
        // What the column sorts by (letter case ignored); none: not sortable.
        std::function<QString(const util::MemberOfDONested &)> sortKey;
        std::function<QIcon(const util::MemberOfDONested &)> icon;
        // An action cell ("Delete", or an add/remove image): shown as a link.
        bool action = false;
    };
    static constexpr int RowRole = Qt::UserRole + 1;

    explicit MembershipTableModel(QList<Column> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<Column> &columns() const { return m_columns; }
    const QList<RowPtr> &rows() const { return m_rows; }
    void setRows(const QList<RowPtr> &rows);
    void append(const RowPtr &row);
    // Removes that row (by identity); false when it is not there.
    bool remove(const RowPtr &row);
    // Removes every row with that DN (exact text); returns how many.
    int removeDn(const QString &dn);
    RowPtr rowAt(int row) const { return m_rows.value(row); }

private:
    QList<Column> m_columns;
    QList<RowPtr> m_rows;
};

// A membership table: bordered, full-row single selection, header and grid lines, sortable
// columns (ascending, descending, as read, in turn), an optional row filter, an action column
// whose click runs `actionTriggered`, and the copy keys (Ctrl+C runs `copyRow`).
class MembershipTable : public QTableView
{
    Q_OBJECT
public:
    MembershipTable(QList<MembershipTableModel::Column> columns, QWidget *parent = nullptr);

    MembershipTableModel *rowsModel() const { return m_model; }
    // The rows are laid out at once, before the next paint (see the .cpp).
    void setRows(const QList<RowPtr> &rows);
    // Rows in view order (sorted, filtered).
    QList<RowPtr> visibleRows() const;
    RowPtr selectedRow() const;
    int visibleCount() const;
    // The row filter (none: every row shows).
    void setRowFilter(std::function<bool(const util::MemberOfDONested &)> filter);
    // Shares of the width per column in percent; a column whose share is negative takes what
    // the others leave (wherever it stands); fixed widths for columns with a positive pixel
    // value.
    void setColumnShares(QList<int> percent, QList<int> fixedPixels = {});
    // A column whose texts are shown whole (the DN): never narrower than its widest text or
    // its title; where that is wider than its share the view scrolls sideways.
    void setWholeColumn(int column);
    // Runs the action of the row shown at that view row (what a click on its action cell does).
    void triggerAction(int viewRow);

Q_SIGNALS:
    void actionTriggered(const RowPtr &row);
    void copyRowRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidths();

    MembershipTableModel *m_model;
    class FilterProxy *m_proxy;
    QList<int> m_percent;
    QList<int> m_fixed;
    int m_wholeColumn = -1;
};

// Rows of records for a table.
QList<RowPtr> rowsOf(const QList<util::MemberOfDO> &records);
QList<RowPtr> rowsOf(const QList<util::MemberOfDONested> &records);

} // namespace ombrel::groups::ui
