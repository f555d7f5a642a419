#include "RowImageDelegate.h"

namespace ombrel::cert::ui {

RowImageDelegate::RowImageDelegate(ImageOf imageOf, QObject *parent)
    : QStyledItemDelegate(parent), m_imageOf(std::move(imageOf))
{
}

void RowImageDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QIcon image = m_imageOf(index);
    if (image.isNull())
        return;
    option->icon = image;
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

} // namespace ombrel::cert::ui
