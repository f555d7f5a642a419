#include "HelpLinks.h"

#include "shell/StaticVersion.h"
#include "HelpViewer.h"
#include "messagebox/ui/DialogInteraction.h"

#include <QFileInfo>
#include <QMessageBox>
#include "util/LogCategories.h"

namespace ombrel::shell::ui {

QUrl HelpLinks::helpUrl(const QString &topic)
{
    const QString page = topic == QLatin1String("1hh.htm") ? QStringLiteral("index.html")
                                                           : QStringLiteral("helpsources/") + topic;
    // The topic is a page name: the URL is built from the text as it stands, so a topic
    // with blanks stays one page name.
    return QUrl(StaticVersion::helpPrefixDirect() + page, QUrl::TolerantMode);
}

bool HelpLinks::openHelpUrl(const QString &topic, QWidget *asking)
{
    // Asked without a window (a key, a command): the boxes and the help window go over the
    // program's window in front, not wherever the window system puts a window of its own.
    QWidget *parent = asking ? asking : messagebox::ui::DialogInteraction::activeShell();
    const QUrl url = helpUrl(topic);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        qCWarning(util::lcShown).noquote() << "Help page not found:" << url.toLocalFile();
        QMessageBox::warning(parent, QStringLiteral("Help"),
                             QStringLiteral("The help page \"%1\" does not exist.").arg(url.toLocalFile()));
        return false;
    }
    // Only the program's own pages: a topic that climbs out of the help folder ("../") is
    // refused, whatever file it would reach.
    if (!HelpViewer::isHelpPage(url)) {
        qCWarning(util::lcShown).noquote() << "Not a help page:" << topic;
        QMessageBox::warning(parent, QStringLiteral("Help"),
                             QStringLiteral("\"%1\" is not a page of the help.").arg(topic));
        return false;
    }
    // The pages are the program's own: its help window shows them, whatever the desktop has.
    HelpViewer::showPage(url, parent);
    return true;
}

} // namespace ombrel::shell::ui
