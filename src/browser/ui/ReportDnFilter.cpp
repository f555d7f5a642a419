/*
 * Narrows a report table to lines whose DN contains a text, testing cells of the source model
 * directly rather than its display data.
 */
#include "ReportDnFilter.h"

#include "ReportTableModel.h"

namespace ombrel::browser::ui {

void ReportDnFilter::setFilterString(const std::optional<QString> &text)
{
    m_filter = text;
    // Runs after the store, since re-filtering reads m_filter.
    invalidateFilter();
}

bool ReportDnFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_filter || sourceParent.isValid())
        return true;
    const auto *rows = qobject_cast<const ReportTableModel *>(sourceModel());
    if (!rows || sourceRow < 0 || sourceRow >= rows->rowCount())
        return true;
    const QString wanted = m_filter->toLower();
    const export_::reports::ReportCells &cells = rows->row(sourceRow).cells();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The first "dn" cell alone decides: "OU=X" matches "cn=a,ou=x", and later cells go
        // unread.
        if (cells.kind(i).attribute == QLatin1String("dn"))
            return cells.valueText(i).toLower().contains(wanted);
    }
    return false;
}

} // namespace ombrel::browser::ui
