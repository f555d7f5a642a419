/*
 * Places dialog windows and lines up their labels: it centres a window on the primary screen,
 * finds the right edge of a label column and sets the window icon.
 */
#include "DialogPlacement.h"

#include <algorithm>

#include "shell/StaticVersion.h"
#include "util/ui/SWTResourceManager.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <QScreen>
#include <QWidget>

namespace ombrel::editors::add::ui {

void centreOnPrimaryMonitor(QWidget *window)
{
    // Without a primary screen the window stays where it is. The window needs its final size
    // first, as a later resize leaves it off centre.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect monitor = screen->geometry();
        window->move(monitor.x() + (monitor.width() - window->width()) / 2,
                     monitor.y() + (monitor.height() - window->height()) / 2);
    }
}

// With `left` 10 and a widest text of 80 pixels the edge is 92; an empty list gives `left` + 2.
int labelColumnRight(const QWidget *window, int left, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, window->fontMetrics().horizontalAdvance(text));
    // A little room for the label's own margin.
    return left + widest + 2;
}

void setEditionWindowIcon(QWidget *window)
{
    window->setWindowIcon(QIcon(ombrel::util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"), shell::StaticVersion::windowIconPath)));
}

} // namespace ombrel::editors::add::ui
