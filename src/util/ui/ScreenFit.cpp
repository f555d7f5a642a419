#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ombrel::util::ui {

namespace {

// Fits the window; with mayMove false it is only shrunk where it is too large.
void fitWindow(QWidget *window, bool mayMove);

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

// Room for a window manager's frame before its size is known (it is known only once the window
// is on the screen and framed): a title bar above, a border on the other sides.
const QMargins kSafeFrame(8, 40, 8, 8);
const char *const kFittedFrame = "ombrelFittedFrame";
// Where the program itself last put the window's client area (the window's own code, a dialog
// centring itself on its parent, or the fit), until the window manager has framed it.
const char *const kOwnPlace = "ombrelOwnPlace";

// The frame's width on each side as the window system reports it; null before the window is
// framed, and on platforms without frames.
QMargins frameMarginsOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// A frame the window manager has drawn: some width on a side, none negative (while a window is
// being framed the window system can report a passing geometry that is not one).
bool known(const QMargins &m)
{
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

bool fits(Qt::WindowType type)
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

// Fits the window again once the window manager has framed it (or changed its frame), with the
// frame's real size. Moves by the user keep the same frame and are left alone. Before the frame
// is known every move or resize the program makes is fitted again: it is the window's own code
// that placed it (a dialog centres itself on its parent once it is shown, after the fit of its
// showing); a place the window system reports meanwhile is not the window's.
void refitWhenFramed(QWidget *window)
{
    if (!window->isVisible())
        return;
    const QMargins margins = frameMarginsOf(window);
    const bool framed = known(margins) || window->windowFlags().testFlag(Qt::FramelessWindowHint);
    // While the window manager frames a window the program placed, the window system reports
    // passing places (the client area at the frame's offset from the screen's corner, before
    // the frame is moved where the program asked). Fitting one of them would make it the
    // window's place: the window would open in the screen's top-left corner instead of over the
    // window it was asked from. Such a window is fitted once it stands where it was put.
    const QVariant own = window->property(kOwnPlace);
    if (own.isValid() && own.toPoint() != window->geometry().topLeft())
        return;
    if (!framed) {
        fitIntoScreen(window);
        return;
    }
    window->setProperty(kOwnPlace, QVariant());
    if (window->property(kFittedFrame).value<QMargins>() != margins)
        fitIntoScreen(window);
}

class ScreenFitFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || !fits(widget->windowType()))
            return false;
        // A place the program sets (not one the window system reports) is kept until the
        // window is framed; a window shown where nothing placed it is left to the window manager.
        if (!event->spontaneous() && !known(frameMarginsOf(widget))
            && (type == QEvent::Move || (type == QEvent::Show && widget->testAttribute(Qt::WA_Moved))))
            widget->setProperty(kOwnPlace, widget->geometry().topLeft());
        if (type == QEvent::Show) {
            // A window that nothing has placed yet and that is not framed keeps its place while
            // it is shown: the window manager places it, or a dialog centres itself on its
            // parent once shown (fitted then, from the looks below).
            fitWindow(widget, widget->testAttribute(Qt::WA_Moved) || known(frameMarginsOf(widget)));
            // A window manager frames a window some time after it is shown, and where it keeps
            // the client area in place the window gets no event for it: look again a few times.
            for (const int delay : {50, 200, 600, 1500})
                later(widget, delay);
        } else {
            later(widget, 0);
        }
        return false;
    }

private:
    // Outside the window system's event that reported the change: a move made while it is
    // handled can be lost.
    static void later(QWidget *widget, int delay)
    {
        QTimer::singleShot(delay, widget, [window = QPointer<QWidget>(widget)] {
            if (window)
                refitWhenFramed(window);
        });
    }
};

} // namespace

void fitIntoScreen(QWidget *window)
{
    fitWindow(window, true);
}

namespace {

void fitWindow(QWidget *window, bool mayMove)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    QScreen *screen = screenOfWindow(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.isEmpty())
        return;

    // The frame is known only once the window has been shown and framed; before that a safe
    // margin stands in for it (none for a window without frame).
    QMargins margins = frameMarginsOf(window);
    window->setProperty(kFittedFrame, QVariant::fromValue(margins));
    if (!known(margins))
        margins = window->windowFlags().testFlag(Qt::FramelessWindowHint) ? QMargins() : kSafeFrame;
    const int extraWidth = margins.left() + margins.right();
    const int extraHeight = margins.top() + margins.bottom();

    // Too large: shrink the client area so that the frame fits, down to the window's minimum.
    QSize size = window->size();
    const QSize room(available.width() - extraWidth, available.height() - extraHeight);
    if (size.width() > room.width() || size.height() > room.height()) {
        const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
        size = size.boundedTo(room).expandedTo(minimum);
        window->resize(size);
    }

    if (!mayMove)
        return;

    // Then move it so that its frame lies inside the screen; where even the minimum is larger,
    // the title bar and the left edge stay on the screen, so that it can still be moved. The
    // frame is reckoned from the client area; before the window is framed the client area goes
    // below the room kept for the frame, so that the title bar is on the screen also where the
    // window manager frames the window around its client area as it stands.
    const int frameWidth = size.width() + extraWidth;
    const int frameHeight = size.height() + extraHeight;
    const QPoint offset(margins.left(), margins.top());
    const QPoint current = window->geometry().topLeft() - offset;
    QPoint topLeft = current;
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - frameWidth)));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frameHeight)));
    // move() places the frame of a framed window and the client area of one not framed yet.
    if (topLeft != current)
        window->move(window->pos() + (topLeft - current));
}

} // namespace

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
