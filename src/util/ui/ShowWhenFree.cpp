#include "ShowWhenFree.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ombrel::util::ui {

namespace {

// How often a waiting window looks again.
constexpr int pollMs = 50;

bool inTheUsersWay(const QWidget *window)
{
    if (QApplication::activePopupWidget())
        return true;
    // A menu that has closed may still be named the active window.
    const QWidget *active = QApplication::activeWindow();
    if (!active || !active->isVisible() || active->windowType() == Qt::Popup)
        return false;
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return owner && active != owner && active != window;
}

} // namespace

void showWhenFree(QWidget *window, std::function<bool()> wanted)
{
    if (!window || window->isVisible() || (wanted && !wanted()))
        return;
    if (inTheUsersWay(window)) {
        QTimer::singleShot(pollMs, window, [guard = QPointer<QWidget>(window), wanted = std::move(wanted)]() mutable {
            showWhenFree(guard, std::move(wanted));
        });
        return;
    }
    window->show();
}

} // namespace ombrel::util::ui
