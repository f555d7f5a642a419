#include "ValueEditorBindingTable.h"

namespace ombrel::editors::attributes::ui {

using util::tableeditor::EditorDescription;

void ValueEditorBindingTable::setBindings(const QList<EditorDescription> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void ValueEditorBindingTable::insertFirst(const EditorDescription &row)
{
    beginInsertRows({}, 0, 0);
    m_rows.prepend(row);
    endInsertRows();
}

void ValueEditorBindingTable::refresh(const EditorDescription &row)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        EditorDescription &kept = m_rows[r];
        if (kept.getSyntax() == row.getSyntax() && kept.getDescription() == row.getDescription()) {
            kept = row;
            Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
        }
    }
}

int ValueEditorBindingTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ValueEditorBindingTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ValueEditorBindingTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_rows.size())
        return {};
    const EditorDescription &row = m_rows.at(index.row());
    switch (index.column()) {
    case DescriptionColumn:
        return row.getDescription();
    case SyntaxColumn:
        return row.getSyntax();
    case EditorColumn:
        return row.getValueEditors();
    default:
        return {};
    }
}

QVariant ValueEditorBindingTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DescriptionColumn:
        return QStringLiteral("Description");
    case SyntaxColumn:
        return QStringLiteral("Syntax");
    case EditorColumn:
        return QStringLiteral("Value Editor");
    default:
        return {};
    }
}

} // namespace ombrel::editors::attributes::ui
