/*
 * Shows a picture in a window of the picture's own outline. The constructor loads it and turns its
 * pixels into the mask; the mouse handlers then move the window, which has no title bar to drag.
 */
#include "Snippet219.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace ombrel::samples::wizards::ui {

Snippet219::Snippet219(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    const QImage picture(QStringLiteral(":/images/OmbrelAdminSplash.bmp"));
    if (picture.isNull())
        throw std::runtime_error("the splash picture images/OmbrelAdminSplash.bmp cannot be read");
    m_picture = QPixmap::fromImage(picture);
    m_shape = regionOf(picture, qRgb(205, 205, 205));
    setMask(m_shape);
    resize(picture.width(), picture.height() + 24);
}

QRegion Snippet219::regionOf(const QImage &picture, QRgb transparent)
{
    // Runs of kept pixels per row, so that the region is built from a few rectangles.
    QRegion region;
    // Asked before the conversion, since the ARGB32 copy has an alpha channel in any case.
    const bool alpha = picture.hasAlphaChannel();
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int runStart = -1;
        // Runs one step past the last pixel, where keep is false without reading the line, to
        // close a run that reaches the right edge. In a row 4 wide with pixels 2 and 3 kept, x = 4
        // adds a run of width 2 from x = 2.
        for (int x = 0; x <= image.width(); ++x) {
            const bool keep = x < image.width()
                              && (alpha ? qAlpha(line[x]) == 255 : (line[x] & 0xFFFFFF) != (transparent & 0xFFFFFF));
            if (keep && runStart < 0)
                runStart = x;
            if (!keep && runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

void Snippet219::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void Snippet219::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_start = event->position().toPoint();
}

void Snippet219::mouseMoveEvent(QMouseEvent *event)
{
    // m_start is the grip point inside the window. Gripped at (30, 20) with the pointer now at
    // (500, 300), the window moves to (470, 280).
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_start);
}

void Snippet219::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

int Snippet219::main()
{
    try {
        Snippet219 window;
        window.show();
        return QApplication::exec();
    } catch (const std::exception &e) {
        qCritical("%s", e.what());
        return 1;
    }
}

} // namespace ombrel::samples::wizards::ui
