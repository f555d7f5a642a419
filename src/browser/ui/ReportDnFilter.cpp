#include "ReportDnFilter.h"

#include "ReportTableModel.h"

namespace ombrel::browser::ui {

void ReportDnFilter::setFilterString(const std::optional<QString> &text)
{
    m_filter = text;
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
    for (const OmbrelAttribute &cell : rows->row(sourceRow).ombrelAttributeArray) {
        if (cell.getAttribute() == QLatin1String("dn"))
            return cell.getValue().value_or(QString()).toLower().contains(wanted);
    }
    return false;
}

} // namespace ombrel::browser::ui
