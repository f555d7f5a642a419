/*
 * Measures one layout item without keeping state; an explicit widget size wins over both hints.
 */
#include "AWTLayout.h"

#include <QVariant>
#include <QWidget>

namespace ombrel::util::ui {

QSize AWTLayout::getPreferredSize(QLayoutItem *item, int wHint, int hHint)
{
    if (QWidget *w = item->widget()) {
        const QVariant explicitSize = w->property(KEY_PREFERRED_SIZE);
        if (explicitSize.isValid() && explicitSize.canConvert<QSize>())
            return explicitSize.toSize();
    }
    QSize size = item->sizeHint();
    // Replaces the height alone; the width stays that of the size hint, whatever wHint is.
    if (wHint >= 0 && item->hasHeightForWidth())
        size.setHeight(item->heightForWidth(wHint));
    Q_UNUSED(hHint);
    return size;
}

} // namespace ombrel::util::ui
