#include "ColorSelector.h"

#include <QColorDialog>
#include <QPixmap>

namespace ombrel::preferences::ui {

ColorSelector::ColorSelector(QWidget *parent) : QPushButton(parent)
{
    setIconSize(QSize(32, 12));
    setColorValue(Qt::black);
    connect(this, &QPushButton::clicked, this, &ColorSelector::choose);
}

void ColorSelector::setColorValue(const QColor &color)
{
    m_color = color.isValid() ? color : QColor(Qt::black);
    QPixmap swatch(iconSize());
    swatch.fill(m_color);
    setIcon(QIcon(swatch));
}

void ColorSelector::choose()
{
    const QColor chosen = QColorDialog::getColor(m_color, window());
    if (chosen.isValid())
        setColorValue(chosen);
}

} // namespace ombrel::preferences::ui
