#pragma once

#include "browser/OmbrelAttribute.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>

#include <memory>

class QTableView;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::add::ui {

// The rows of an attribute value table: "Attribute Name", "Value", "Type/Editor", "Size" and
// "Required" over attribute rows whose Value cells the user fills in.
class AttributeValueModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, ValueColumn, TypeColumn, SizeColumn, RequiredColumn, ColumnCount };
    using Rows = QList<browser::OmbrelAttribute>;

    struct Options
    {
        QString firstHeader = QStringLiteral("Attribute Name");
        // Rows of the "Check Box Editor" show a box and no text.
        bool checkBoxRows = true;
        // The point height of the name column's font (the settings' per-kind fonts).
        int fontHeight = 9;
    };

    AttributeValueModel(std::shared_ptr<browser::OmbrelBrowser> browser, Options options, QObject *parent = nullptr);

    void setRows(const Rows &rows);
    const Rows &rows() const { return m_rows; }
    const browser::OmbrelAttribute &row(int r) const { return m_rows.at(r); }
    // The value-editor name of the row's attribute (compared exactly).
    QString editorName(const browser::OmbrelAttribute &row) const;
    // The text colour of a row's name.
    QColor nameColour(const browser::OmbrelAttribute &row) const;
    const std::shared_ptr<browser::OmbrelBrowser> &browser() const { return m_browser; }
    const Options &options() const { return m_options; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The Value column takes a text (the row's value) or a whole row (the byte editors, which
    // set the row's text and bytes together).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Options m_options;
    Rows m_rows;
};

// The Value column's editing: the cell editor chosen by the row's value-editor name, and
// what it hands back.
class AttributeValueDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // A value editor ends its own edits; the usual handling serves the other editors.
    bool eventFilter(QObject *editor, QEvent *event) override;
};

// Builds and sizes the value table that the object-class dialog's second page and the
// new-entry wizard show.
class AttributeValueTable
{
public:
    AttributeValueTable() = delete;
    // Gives an empty table view its columns, sorting, model and Value editing for the tab.
    static AttributeValueModel *createMainTable(QTableView *table, std::shared_ptr<browser::OmbrelBrowser> browser,
                                                AttributeValueModel::Options options = {});
    // The rows model of a table made by createMainTable (nullptr for another table).
    static AttributeValueModel *modelOf(const QTableView *table);
    // Shows the rows and scrolls to the last one.
    static void setRows(QTableView *table, const AttributeValueModel::Rows &rows);
    // Keeps the column widths proportional to the composite's space after every resize.
    static void setTableColumnWidth(QWidget *composite, QTableView *table, bool threeColumns);
    // Name 40 %, Value 47 %, Type/Editor the rest of the width W (or 50 % and 50 % with two
    // columns); the other columns keep their width.
    static QList<int> columnWidths(int width, bool threeColumns);
    // W: the composite's client width less the table's frame, and less the vertical scroll
    // bar when the rows do not fit.
    static void controlResized2(QWidget *composite, QTableView *table, bool threeColumns);
};

} // namespace ombrel::editors::add::ui
