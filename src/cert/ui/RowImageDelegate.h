#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

namespace ombrel::cert::ui {

// Draws an image before the text of a table cell, the image chosen per cell; cells without
// an image are drawn as usual.
class RowImageDelegate : public QStyledItemDelegate
{
public:
    using ImageOf = std::function<QIcon(const QModelIndex &index)>;

    RowImageDelegate(ImageOf imageOf, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ImageOf m_imageOf;
};

} // namespace ombrel::cert::ui
