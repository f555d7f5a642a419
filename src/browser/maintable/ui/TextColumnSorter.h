#pragma once

#include "browser/maintable/ui/ColumnViewerSorter.h"

namespace ombrel::browser::maintable::ui {

// A column sorted by the text it shows, letter case ignored.
class TextColumnSorter final : public ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    int doCompare(QTableView *viewer, const QModelIndex &e1, const QModelIndex &e2) const override;
};

} // namespace ombrel::browser::maintable::ui
