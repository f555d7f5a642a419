#pragma once

#include "browser/OmbrelAttribute.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <functional>
#include <memory>
#include <optional>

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

    // The rows read; the Value cells take edits again.
    void setRows(const QList<OmbrelAttribute> &rows);
    // A row that stays through a re-read: its place in the rows now and its place in the rows
    // read (both ascending, in the same order).
    struct KeptRow
    {
        int from;
        int to;
    };
    // The rows read (kept rows included at their new places), without a reset: the rows that
    // are not kept leave and the others come with remove and insert notices, so that an editor
    // open on a kept row stays open with what was typed into it, and its place stays valid.
    // A kept row takes the row read at its new place without a change notice (its editor is
    // not set again); the mark stays on a kept row.
    void setRowsKeeping(const QList<OmbrelAttribute> &rows, const QList<KeptRow> &kept);
    const QList<OmbrelAttribute> &rows() const { return m_rows; }
    // While the entry's values are on their way, the rows shown are not what the server holds
    // (empty, or another entry's): no Value cell takes an edit until setRows, since a value
    // typed then would be added beside the one that arrives instead of replacing it.
    void setAwaitingRows(bool awaiting);
    bool awaitingRows() const { return m_awaitingRows; }
    const OmbrelAttribute &row(int r) const { return m_rows.at(r); }
    // Rows made in the table ("Add Another Value") go in at a position; unsaved rows that are
    // deleted again leave it the same way.
    void insertRowsAt(int r, const QList<OmbrelAttribute> &rows);
    void removeRowAt(int r);
    // The row shown with the widget-background colour (-1 for none); every other row has the
    // table's own background.
    void setMarkedRow(int r);
    int markedRow() const { return m_markedRow; }
    // The text of the Value column: the readable date of a time attribute when the row keeps
    // one, else the value. The whole text: the editors start from it.
    QString valueText(const OmbrelAttribute &row) const;
    // A Value cell shows at most this many characters of its text: laying out megabytes of
    // text in one cell holds the UI thread for minutes and takes gigabytes. The row, its
    // editors, copies and exports keep the whole value.
    static constexpr int cellTextLimit = 64 * 1024;
    // The text a Value cell shows: the text itself when it fits, else its first
    // cellTextLimit characters, "…" and the value's full size: "… (52,428,800 bytes)".
    static QString cellText(const QString &text, qint64 size);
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
    int m_markedRow = -1;
    bool m_awaitingRows = false;
};

// The editing support of the Value column: the cell editor by the attribute's value-editor
// name. The byte editors (password, image, file/hex, SID, GUID, certificate) are handed the
// row itself; the others its text. A committed value that differs from the row's goes to the
// table's write-back (AttributeTableView::setWriteBack); the row itself stays as the server
// holds it until the table is read again.
class ValueCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ValueCellDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    // The cell editor for an editor name: a masked text field for "Password Text Editor",
    // the value editors' own editor where there is one, else a text field.
    static QWidget *createEditorFor(const QString &editorName, QWidget *parent);
    // The row an editor's value makes of the old row; none when the editor changed nothing
    // it can give (an invalid value, the Boolean editor's empty entry).
    static std::optional<OmbrelAttribute> editedRow(QWidget *editor, const QString &editorName,
                                                    const OmbrelAttribute &oldRow);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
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
    using QTableView::edit;
    // The rows read. Rows of the entry already shown (its re-read after a write, a filter
    // change) keep the selection the user made: the rows selected before that show the same
    // value are selected again. An edit asked for while the rows were awaited opens now.
    // What the user began in the rows of that entry stays through them: the row under an open
    // editor keeps its editor and what was typed into it (on the same value read again, or on
    // the value a write from this table made of it), and a row added in the table whose value
    // has not been handed over stays where it stood.
    void setRows(const QList<OmbrelAttribute> &rows);
    // The row shown at a view row (after sorting).
    const OmbrelAttribute &rowAt(int viewRow) const;

    // Widths of Attribute Name, Value, Size, Type/Editor, Required from the available width.
    static std::array<int, 5> columnShares(int width, bool showSize, bool showType, bool showRequired);
    // The width of a text plus 15 pixels of margin.
    static int computeMinimumColumnWidth(const QFontMetrics &metrics, const QString &text);
    void setColumnVisibility(bool showSize, bool showType, bool showRequired);
    void setGridShown(bool shown) { setShowGrid(shown); }
    bool isEditing() const { return state() == EditingState; }

    // The entry the rows belong to, and how the table reads it again (done runs once the new
    // rows are in). Without a reader, reload only runs done.
    QString entryDn() const { return m_entryDn; }
    // Also marks the rows as awaited: a caller sets the entry when its read starts, and the
    // rows (setRows) when it ends, read or not.
    void setEntryDn(const QString &dn);
    using Reader = std::function<void(const QString &dn, std::function<void()> done)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }
    void reload(std::function<void()> done = {});
    // A table of the report rows' edit dialog ("fromReport" = "TRUE").
    bool fromReport() const { return m_fromReport; }
    void setFromReport(bool fromReport) { m_fromReport = fromReport; }

    // How many times the user has changed the selection with the mouse or the keys, or given
    // a command that waits for the rows: a re-read the table does by itself after a write
    // selects the written row only while this count is the one of the write's start.
    quint64 userSelections() const { return m_userSelections; }

    // The selected view rows in table order, and their rows.
    QList<int> selectedViewRows() const;
    QList<OmbrelAttribute> selectedRows() const;
    // The focused row when it is selected, else the first selected row; -1 for none.
    int selectionIndex() const;
    // Selects these view rows (the first becomes current) without scrolling unless reveal.
    void selectViewRows(const QList<int> &viewRows, bool reveal);
    // Inserts rows just below a view row and selects them; the first is marked.
    void insertRowsBelow(int viewRow, const QList<OmbrelAttribute> &rows);
    // Removes the view row of an unsaved row.
    void removeViewRow(int viewRow);
    // The place of a view row in the rows, which stays with the row while the rows are the
    // same and is gone once they are read again.
    QPersistentModelIndex placeOf(int viewRow) const;
    // Removes the row at a place (an unsaved row); nothing when the rows were read again.
    void removeRowAt(const QPersistentModelIndex &place);
    // Opens the Value cell editor of the selected rows (the first that can open).
    void editSelectedValues();

    // What a committed Value cell edit does: old row as read, new row as edited.
    using WriteBack = std::function<void(const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow)>;
    void setWriteBack(WriteBack writeBack) { m_writeBack = std::move(writeBack); }
    // The delegate's commit of the Value cell at a view index: hands the change to the
    // write-back. The row's value is then the write's, no longer the user's work in the table.
    void commitValue(const QModelIndex &viewIndex, const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow);

protected:
    // While the rows are awaited, an edit a command asks for (Edit, Enter, a password
    // command) is kept and opens on the same value once the rows are in.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void shareWidth();
    // The re-read of setRows when the user began work in the rows shown: merged around it
    // instead of replacing it. False (nothing done) when there is none.
    bool keepUserWork(const QList<OmbrelAttribute> &rows);

    int sourceRow(int viewRow) const;
    int viewRow(int sourceRow) const;

    // An edit asked for while the rows were awaited: the entry, the attribute and the value.
    struct PendingEdit
    {
        QString dn;
        QString attribute;
        std::optional<QString> value;
    };
    void openPendingEdit();

    AttributeTableModel *m_model;
    QAbstractItemModel *m_proxy;
    QString m_entryDn;
    // The entry of the rows shown (empty before the first rows).
    QString m_rowsDn;
    std::optional<PendingEdit> m_pendingEdit;
    // The row (of m_model) under the editor opened last.
    QPersistentModelIndex m_editedRow;
    // Rows (of m_model) whose value was handed to the write-back.
    QList<QPersistentModelIndex> m_handedOver;
    // The values handed to the write-back since the rows were last read whole: an editor open
    // on a value that a write replaced stays on the value the write made of it.
    struct HandedWrite
    {
        QString attribute;
        std::optional<QString> oldValue;
        std::optional<QString> newValue;
    };
    QList<HandedWrite> m_handedWrites;
    mutable quint64 m_userSelections = 0;
    Reader m_reader;
    WriteBack m_writeBack;
    bool m_fromReport = false;
    bool m_showSize = true;
    bool m_showType = true;
    bool m_showRequired = true;
};

} // namespace ombrel::browser::ui
