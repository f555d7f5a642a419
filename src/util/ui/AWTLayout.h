#pragma once

#include <QLayout>
#include <QSize>

namespace ombrel::util::ui {

// Base of the region layouts: the preferred size of a child is an explicit QSize stored in
// the widget's dynamic property "preferredSize" when it has one, else its own size hint
// (for a width hint, the height the item needs at that width).
class AWTLayout : public QLayout
{
    Q_OBJECT
public:
    static constexpr const char *KEY_PREFERRED_SIZE = "preferredSize";

    using QLayout::QLayout;

    // -1 stands for no hint.
    static QSize getPreferredSize(QLayoutItem *item, int wHint, int hHint);
};

} // namespace ombrel::util::ui
