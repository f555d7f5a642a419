#pragma once

#include <QColor>
#include <QPushButton>

namespace ombrel::preferences::ui {

// A button that shows a swatch of its colour and opens the colour chooser when pressed.
class ColorSelector : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorSelector(QWidget *parent = nullptr);

    QColor colorValue() const { return m_color; }
    void setColorValue(const QColor &color);

private:
    void choose();

    QColor m_color = Qt::black;
};

} // namespace ombrel::preferences::ui
