#pragma once

#include <QSortFilterProxyModel>

#include <optional>

namespace ombrel::browser::ui {

// The DN filter of a report table, over a ReportTableModel. While a filter text is set, a
// line is kept when one of its cells is named "dn" (exactly) and that cell's value, lower-
// cased, contains the text lower-cased; a line without such a cell is hidden, and an empty
// text keeps every line with a DN cell. Without a filter text every line is shown.
class ReportDnFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFilterString(const std::optional<QString> &text);
    std::optional<QString> filterString() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::optional<QString> m_filter;
};

} // namespace ombrel::browser::ui
