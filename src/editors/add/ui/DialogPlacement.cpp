#include "DialogPlacement.h"

#include "shell/StaticVersion.h"
#include "util/ui/SWTResourceManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ombrel::editors::add::ui {

void centreOnPrimaryMonitor(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect monitor = screen->geometry();
        window->move(monitor.x() + (monitor.width() - window->width()) / 2,
                     monitor.y() + (monitor.height() - window->height()) / 2);
    }
}

void setEditionWindowIcon(QWidget *window)
{
    window->setWindowIcon(QIcon(ombrel::util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"), shell::StaticVersion::windowIconPath)));
}

} // namespace ombrel::editors::add::ui
