/*
 * Places children in cells of equal size, row by row. A count of 0 means that it follows from the
 * number of children; shape() works this out on each call, and both the preferred size and the
 * placing rely on it. The layout owns the items it is given until takeAt() hands them back.
 */
#include "GridLayout.h"

#include <QWidget>

#include <stdexcept>

namespace ombrel::samples::ui {

namespace {

[[noreturn]] void refuseBothZero()
{
    throw std::invalid_argument("rows and cols cannot both be zero");
}

int gridCeilDiv(int a, int b)
{
    // Rounds up: 7 children in 3 columns give (7 + 3 - 1) / 3 = 3 rows.
    return b > 0 ? (a + b - 1) / b : 0;
}

} // namespace

GridLayout::GridLayout(QWidget *parent) : GridLayout(1, 0, 0, 0, parent)
{
}

GridLayout::GridLayout(int rows, int columns, QWidget *parent) : GridLayout(rows, columns, 0, 0, parent)
{
}

GridLayout::GridLayout(int rows, int columns, int hgap, int vgap, QWidget *parent)
    : AWTLayout(parent), m_hgap(hgap), m_vgap(vgap)
{
    if (rows == 0 && columns == 0)
        refuseBothZero();
    m_rows = rows;
    // With 2 rows and 3 columns given, the 3 is dropped, and 8 children then stand in 2 rows of 4.
    m_columns = rows > 0 && columns > 0 ? 0 : columns;
}

GridLayout::~GridLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void GridLayout::setRows(int rows)
{
    if (rows == 0 && m_columns == 0)
        refuseBothZero();
    m_rows = rows;
}

void GridLayout::setColumns(int columns)
{
    if (columns == 0 && m_rows == 0)
        refuseBothZero();
    m_columns = columns;
}

void GridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *GridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *GridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QPair<int, int> GridLayout::shape() const
{
    const int n = int(m_items.size());
    int rows = m_rows;
    int columns = m_columns;
    // Both counts can be above 0 after a setter call; they are then used as they stand.
    if (rows == 0)
        rows = gridCeilDiv(n, columns);
    else if (columns == 0)
        columns = gridCeilDiv(n, rows);
    return {rows, columns};
}

QSize GridLayout::computeSize() const
{
    if (m_items.isEmpty())
        return QSize(0, 0);
    int w = 0;
    int h = 0;
    for (QLayoutItem *item : m_items) {
        const QSize s = getPreferredSize(item, -1, -1);
        w = std::max(w, s.width());
        h = std::max(h, s.height());
    }
    const auto [rows, columns] = shape();
    // Gaps lie only between cells: 3 columns of 50 with a gap of 5 take 150 + 10 = 160.
    return QSize(columns * w + (columns - 1) * m_hgap, rows * h + (rows - 1) * m_vgap);
}

void GridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (m_items.isEmpty())
        return;
    const QRect area = rect.marginsRemoved(contentsMargins());
    const auto [rows, columns] = shape();
    // Keeps a count of 0 or less, which a negative setting leads to, out of the divisions below.
    if (rows <= 0 || columns <= 0)
        return;
    // Whole pixels only: a width of 101 with 3 columns and a gap of 5 gives 91 / 3 = 30, and 1
    // pixel stays free at the right.
    const int cellWidth = (area.width() - (columns - 1) * m_hgap) / columns;
    const int cellHeight = (area.height() - (rows - 1) * m_vgap) / rows;
    int x = area.left();
    int y = area.top();
    int placed = 0;
    for (QLayoutItem *item : m_items) {
        item->setGeometry(QRect(x, y, cellWidth, cellHeight));
        ++placed;
        if (placed % columns != 0) {
            x += cellWidth + m_hgap;
        } else {
            x = area.left();
            y += cellHeight + m_vgap;
        }
    }
}

} // namespace ombrel::samples::ui
