#pragma once

#include "util/tableeditor/EditorDescription.h"

#include <QAbstractTableModel>
#include <QList>

namespace ombrel::editors::attributes::ui {

// The rows of a value-editor binding table (the attribute or the syntax table of the value
// editors' preference page): description, attribute name or syntax OID, and editor. The
// binding dialogs insert and refresh rows here and change the settings store's map beside it.
class ValueEditorBindingTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DescriptionColumn, SyntaxColumn, EditorColumn, ColumnCount };

    explicit ValueEditorBindingTable(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setBindings(const QList<util::tableeditor::EditorDescription> &rows);
    const QList<util::tableeditor::EditorDescription> &bindings() const { return m_rows; }
    // A new binding as the first row.
    void insertFirst(const util::tableeditor::EditorDescription &row);
    // Replaces the rows that stand for the same binding (same name and description) and shows
    // them again.
    void refresh(const util::tableeditor::EditorDescription &row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<util::tableeditor::EditorDescription> m_rows;
};

} // namespace ombrel::editors::attributes::ui
