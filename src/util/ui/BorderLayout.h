#pragma once

#include "AWTLayout.h"

#include <QList>
#include <QString>

namespace ombrel::util::ui {

// Five regions: a strip along the top ("North") and the bottom ("South") across the full
// width at their preferred heights, a column on the left ("West") and the right ("East") at
// their preferred widths over the height left between the strips, and the centre with the
// rest. A child names its region when it is added; any other text, or none, is the centre.
// When two children name one region the later one wins and the earlier keeps its old
// geometry. Sizes are not clamped: regions that ask for more than the area leave the centre
// a zero or negative size, as computed.
class BorderLayout : public AWTLayout
{
    Q_OBJECT
public:
    static inline const QString NORTH = QStringLiteral("North");
    static inline const QString SOUTH = QStringLiteral("South");
    static inline const QString EAST = QStringLiteral("East");
    static inline const QString WEST = QStringLiteral("West");
    static inline const QString CENTER = QStringLiteral("Center");

    explicit BorderLayout(QWidget *parent = nullptr, int hgap = 0, int vgap = 0);
    ~BorderLayout() override;

    int getHgap() const { return hgap; }
    int getVgap() const { return vgap; }
    void setHgap(int gap) { hgap = gap; }
    void setVgap(int gap) { vgap = gap; }

    // Adds a widget with its region text as layout data.
    void addWidget(QWidget *widget, const QString &region);
    using QLayout::addWidget;

    // QLayout: an item added without data goes to the centre.
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    // The strips keep their preferred sizes (they always get them); the centre, which takes
    // whatever room is left, counts with its minimum size, so that a large centre (a tab
    // folder with a tall page) never makes the window's minimum larger than the screen.
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    // The preferred size for the hints (-1: none): the heights of the strips and the
    // widths of the columns, each followed by its gap, plus the centre's size.
    QSize computeSize(int wHint, int hHint) const;

private:
    struct Entry
    {
        QLayoutItem *item;
        QString data;
    };
    struct Regions
    {
        QLayoutItem *north = nullptr, *south = nullptr, *east = nullptr, *west = nullptr, *center = nullptr;
    };
    Regions readLayoutData() const;

    QList<Entry> m_items;
    int hgap = 0;
    int vgap = 0;
};

} // namespace ombrel::util::ui
