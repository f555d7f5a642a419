#pragma once

#include "util/ui/AWTLayout.h"

#include <QList>

namespace ombrel::samples::ui {

// A layout of equal cells filled row by row, in the manner of the classic grid layout: a row
// count (the columns then follow from the number of children) or a column count, and the gaps
// between cells. Both counts 0 are refused with "rows and cols cannot both be zero".
class GridLayout : public util::ui::AWTLayout
{
    Q_OBJECT
public:
    explicit GridLayout(QWidget *parent = nullptr);
    GridLayout(int rows, int columns, QWidget *parent = nullptr);
    // Throws std::invalid_argument when rows and columns are both 0; with both above 0 the
    // row count wins (columns stored as 0).
    GridLayout(int rows, int columns, int hgap, int vgap, QWidget *parent = nullptr);
    ~GridLayout() override;

    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    int getHgap() const { return m_hgap; }
    int getVgap() const { return m_vgap; }
    // Throw std::invalid_argument for a 0 that would leave both counts 0 (nothing changes).
    void setRows(int rows);
    void setColumns(int columns);
    void setHgap(int hgap) { m_hgap = hgap; }
    void setVgap(int vgap) { m_vgap = vgap; }

    // The preferred size: the largest child's preferred size times the cells, plus the gaps.
    QSize computeSize() const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override { return computeSize(); }
    QSize minimumSize() const override { return computeSize(); }
    void setGeometry(const QRect &rect) override;

private:
    // The worked-out rows and columns for the current children.
    QPair<int, int> shape() const;

    QList<QLayoutItem *> m_items;
    int m_rows = 1;
    int m_columns = 0;
    int m_hgap = 0;
    int m_vgap = 0;
};

} // namespace ombrel::samples::ui
