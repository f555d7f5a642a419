#pragma once

#include "browser/OmbrelAttribute.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::ui {

// The rows of an attribute table: one per value, in five columns.
class AttributeTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, ValueColumn, SizeColumn, TypeColumn, RequiredColumn, ColumnCount };
    static const QStringList headers;

    explicit AttributeTableModel(std::shared_ptr<OmbrelBrowser> browser, QObject *parent = nullptr);

    void setRows(const QList<OmbrelAttribute> &rows);
    const QList<OmbrelAttribute> &rows() const { return m_rows; }
    const OmbrelAttribute &row(int r) const { return m_rows.at(r); }
    // The text of the Value column: the readable date of a time attribute when the row keeps
    // one, else the value.
    QString valueText(const OmbrelAttribute &row) const;
    // The value-editor name of the row's attribute.
    QString editorName(const OmbrelAttribute &row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::shared_ptr<OmbrelBrowser> m_browser;
    QList<OmbrelAttribute> m_rows;
};

// The editing support of the Value column: the cell editor by the attribute's value-editor
// name. What an edit writes back is left to the table's owner: until then nothing is changed.
class ValueCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ValueCellDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    // The cell editor for an editor name: a masked text field for "Password Text Editor",
    // the value editors' own editor where there is one, else a text field.
    static QWidget *createEditorFor(const QString &editorName, QWidget *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// An attribute table: sortable columns (ascending, descending, input order), Enter opens the
// Value cell's editor (a letter does not), Tab and Shift+Tab move the editor between the
// Value cells, and the width shared out among the columns.
class AttributeTableView : public QTableView
{
    Q_OBJECT
public:
    explicit AttributeTableView(std::shared_ptr<OmbrelBrowser> browser, QWidget *parent = nullptr);

    AttributeTableModel *rowsModel() const { return m_model; }
    void setRows(const QList<OmbrelAttribute> &rows) { m_model->setRows(rows); }
    // The row shown at a view row (after sorting).
    const OmbrelAttribute &rowAt(int viewRow) const;

    // Widths of Attribute Name, Value, Size, Type/Editor, Required from the available width.
    static std::array<int, 5> columnShares(int width, bool showSize, bool showType, bool showRequired);
    // The width of a text plus 15 pixels of margin.
    static int computeMinimumColumnWidth(const QFontMetrics &metrics, const QString &text);
    void setColumnVisibility(bool showSize, bool showType, bool showRequired);
    void setGridShown(bool shown) { setShowGrid(shown); }
    bool isEditing() const { return state() == EditingState; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void shareWidth();

    AttributeTableModel *m_model;
    QAbstractItemModel *m_proxy;
    bool m_showSize = true;
    bool m_showType = true;
    bool m_showRequired = true;
};

} // namespace ombrel::browser::ui
