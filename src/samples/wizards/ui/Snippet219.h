#pragma once

#include <QImage>
#include <QPoint>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace ombrel::samples::wizards::ui {

// A frameless window cut to the opaque pixels of the splash picture (its light grey
// background, red 205 green 205 blue 205, cut away), dragged with button 1 and closed with
// Escape.
class Snippet219 : public QWidget
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the picture resource cannot be read.
    explicit Snippet219(QWidget *parent = nullptr);
    // The shape of a picture: its pixels of full alpha when it has alpha values, otherwise
    // every pixel that is not of the transparent colour.
    static QRegion regionOf(const QImage &picture, QRgb transparent);
    QRegion shape() const { return m_shape; }
    static int main();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QRegion m_shape;
    QPoint m_start;
};

} // namespace ombrel::samples::wizards::ui
