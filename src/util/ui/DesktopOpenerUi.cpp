#include "DesktopOpenerUi.h"

#include "util/LogCategories.h"

#include <QFileInfo>
#include <QMessageBox>

namespace ombrel::util::ui {

bool DesktopOpenerUi::open(QWidget *parent, const QUrl &url, DesktopOpener::Target target)
{
    const DesktopOpener::Result result = DesktopOpener::open(url, target);
    if (result.opened)
        return true;
    qCWarning(util::lcShown).noquote() << result.title << ":" << result.text;
    QMessageBox::warning(parent, result.title, result.text);
    return false;
}

bool DesktopOpenerUi::openPath(QWidget *parent, const QString &path, DesktopOpener::Target target)
{
    return open(parent, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), target);
}

} // namespace ombrel::util::ui
