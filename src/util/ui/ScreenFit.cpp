#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ombrel::util::ui {

namespace {

QScreen *screenOfWindow(QWidget *window)
{
    // A window not yet shown reports the screen of its parent (or the primary); where its
    // position already lies on another screen, that one is meant.
    if (QScreen *atCentre = QGuiApplication::screenAt(window->geometry().center()))
        return atCentre;
    if (QScreen *own = window->screen())
        return own;
    return QGuiApplication::primaryScreen();
}

class ScreenFitFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && fits(widget->windowType()))
                fitIntoScreen(widget);
        }
        return false;
    }

private:
    static bool fits(Qt::WindowType type)
    {
        switch (type) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void fitIntoScreen(QWidget *window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    QScreen *screen = screenOfWindow(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.isEmpty())
        return;

    // The frame is known only once the window has been shown; before that the client area is
    // all there is to go by.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int extraWidth = std::max(0, frame.width() - client.width());
    const int extraHeight = std::max(0, frame.height() - client.height());

    QSize size = client.size();
    const QSize room(available.width() - extraWidth, available.height() - extraHeight);
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }

    const int frameWidth = size.width() + extraWidth;
    const int frameHeight = size.height() + extraHeight;
    QPoint topLeft = frame.topLeft();
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - frameWidth)));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frameHeight)));
    if (topLeft != frame.topLeft())
        window->move(topLeft);
}

void installScreenFit(QApplication &app)
{
    static QPointer<QObject> installed;
    if (installed)
        return;
    auto *filter = new ScreenFitFilter(&app);
    app.installEventFilter(filter);
    installed = filter;
}

} // namespace ombrel::util::ui
