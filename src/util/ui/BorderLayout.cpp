/*
 * Arranges up to five regions around a centre. Children sit in one list with their region text,
 * and both measuring and placing sort that list into regions afresh through readLayoutData, so no
 * region pointers outlive a call. Placing works inwards: the strips take their heights first, the
 * columns share the height that is left, and the centre gets the remainder.
 */
#include "BorderLayout.h"

#include <QWidget>

namespace ombrel::util::ui {

BorderLayout::BorderLayout(QWidget *parent, int hgap, int vgap) : AWTLayout(parent), hgap(hgap), vgap(vgap)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

BorderLayout::~BorderLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. The layout items are
    // deleted here, not the widgets they wrap.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void BorderLayout::addWidget(QWidget *widget, const QString &region)
{
    addChildWidget(widget);
    // The wrapper item belongs to this layout until takeAt hands it to a caller.
    m_items.append({new QWidgetItem(widget), region});
    invalidate();
}

void BorderLayout::addItem(QLayoutItem *item)
{
    // A null region text matches none of the four edge names, so readLayoutData files the item
    // under the centre.
    m_items.append({item, QString()});
}

QLayoutItem *BorderLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem *BorderLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).item;
}

BorderLayout::Regions BorderLayout::readLayoutData() const
{
    Regions r;
    for (const Entry &e : m_items) {
        // Exact, case-sensitive names; everything else is the centre.
        if (e.data == NORTH)
            r.north = e.item;
        else if (e.data == SOUTH)
            r.south = e.item;
        else if (e.data == EAST)
            r.east = e.item;
        else if (e.data == WEST)
            r.west = e.item;
        else
            r.center = e.item;
    }
    return r;
}

QSize BorderLayout::computeSize(int wHint, int hHint) const
{
    const Regions r = readLayoutData();
    int width = 0;
    int height = 0;
    // The gap counts even without a centre. With gaps of 5, a north 20 high, a west 30 wide and a
    // centre of 100 x 50 give 135 x 75.
    if (r.north)
        height += getPreferredSize(r.north, wHint, -1).height() + vgap;
    if (r.south)
        height += getPreferredSize(r.south, wHint, -1).height() + vgap;
    if (r.west)
        width += getPreferredSize(r.west, -1, hHint).width() + hgap;
    if (r.east)
        width += getPreferredSize(r.east, -1, hHint).width() + hgap;
    if (r.center) {
        const QSize c = getPreferredSize(r.center, wHint, hHint);
        width += c.width();
        height += c.height();
    }
    return {width, height};
}

QSize BorderLayout::minimumSize() const
{
    const Regions r = readLayoutData();
    QSize size = computeSize(-1, -1);
    if (r.center) {
        const QSize preferred = getPreferredSize(r.center, -1, -1);
        const QSize least = r.center->minimumSize();
        // Swaps the centre's preferred size for its minimum. Bounding keeps the difference from
        // going negative: preferred 300 x 200 with minimum 80 x 250 takes off 220 x 0.
        size -= preferred - least.boundedTo(preferred);
    }
    return size;
}

QSize BorderLayout::sizeHint() const
{
    return computeSize(-1, -1);
}

void BorderLayout::setGeometry(const QRect &rect)
{
    // Must come first: contentsRect below is derived from the rectangle stored here.
    QLayout::setGeometry(rect);
    const Regions r = readLayoutData();
    const QRect area = contentsRect();
    int top = area.y();
    // One past the last row, unlike QRect::bottom(), so that bottom - top is a height without a
    // correction.
    int bottom = area.y() + area.height();
    int left = area.x();
    int right = area.x() + area.width();
    if (r.north) {
        const QSize s = getPreferredSize(r.north, area.width(), -1);
        r.north->setGeometry(QRect(area.x(), top, area.width(), s.height()));
        top += s.height() + vgap;
    }
    if (r.south) {
        const QSize s = getPreferredSize(r.south, area.width(), -1);
        r.south->setGeometry(QRect(area.x(), bottom - s.height(), area.width(), s.height()));
        bottom -= s.height() + vgap;
    }
    // Needs top and bottom as the strips left them. In an area 100 high with a vgap of 5, a north
    // of 20 and a south of 10 leave 25 to 85, so columns are 60 high.
    if (r.west) {
        const QSize s = getPreferredSize(r.west, -1, bottom - top);
        r.west->setGeometry(QRect(left, top, s.width(), bottom - top));
        left += s.width() + hgap;
    }
    if (r.east) {
        const QSize s = getPreferredSize(r.east, -1, bottom - top);
        r.east->setGeometry(QRect(right - s.width(), top, s.width(), bottom - top));
        right -= s.width() + hgap;
    }
    if (r.center)
        r.center->setGeometry(QRect(left, top, right - left, bottom - top));
}

} // namespace ombrel::util::ui
