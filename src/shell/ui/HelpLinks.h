#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace ombrel::shell::ui {

// Opens a page of the help that lies beside the program. "1hh.htm" (the general help) is the
// index page, helpPrefixDirect + "index.html"; any other topic is helpPrefixDirect +
// "helpsources/" + the topic. Pages open with the desktop's opener (DesktopOpener), never
// through a shell; a page that does not exist, or that no browser could be started for, gives
// a message naming it and saying why.
class HelpLinks
{
public:
    static QUrl helpUrl(const QString &topic);
    // Returns false when the page does not exist or could not be opened (the user was told).
    static bool openHelpUrl(const QString &topic, QWidget *parent = nullptr);
};

} // namespace ombrel::shell::ui
