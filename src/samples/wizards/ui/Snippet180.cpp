/*
 * Shows a picture through a window mask of separate pixels, so that what lies behind the window
 * appears between them. The constructor fetches the picture and sets mask and size; painting
 * scales the picture to fit.
 */
#include "Snippet180.h"

#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>

namespace ombrel::samples::wizards::ui {

Snippet180::Snippet180(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The placeholder of the cache stands in for a missing picture.
    m_picture = util::ui::SWTResourceManager::getImage(QStringLiteral("OmbrelAdminSplashWindow"),
                                                       QStringLiteral("images/OmbrelAdminSplash.png"));
    QRegion region;
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 200; x += 2)
            region += QRect(x, y, 1, 1);
    setMask(region);
    resize(region.boundingRect().size());
}

void Snippet180::paintEvent(QPaintEvent *)
{
    // Leaves a margin of 10 pixels on each side: 199 - 20 gives a 179 x 179 target, whatever the
    // picture's proportions.
    const QRect target(10, 10, width() - 20, height() - 20);
    if (m_picture.isNull() || target.isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(target, m_picture);
}

int Snippet180::main()
{
    Snippet180 window;
    window.show();
    return QApplication::exec();
}

} // namespace ombrel::samples::wizards::ui
