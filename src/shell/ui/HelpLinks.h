#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace ombrel::shell::ui {

// Opens a page of the help that lies beside the program. "1hh.htm" (the general help) is the
// index page, helpPrefixDirect + "index.html"; any other topic is helpPrefixDirect +
// "helpsources/" + the topic. Pages are shown in the program's help window (HelpViewer), so
// that help needs no web browser; a page that does not exist gives a message naming it, and a
// topic naming a file outside the help folder (through "../") is refused with a message.
class HelpLinks
{
public:
    static QUrl helpUrl(const QString &topic);
    // Returns false when the page does not exist (the user was told).
    static bool openHelpUrl(const QString &topic, QWidget *parent = nullptr);
};

} // namespace ombrel::shell::ui
