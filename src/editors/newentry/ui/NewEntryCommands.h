#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::browser::ui {
class OmbrelBrowserView;
}
namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::editors::newentry::ui {

class NewEntry;

// Where the new-entry wizard and the Set/Reset Password dialog are opened from: the main
// window's New Entry commands, the entry tree's "New Entry" menu and the tab's tool bar, the
// paste of copied entries on Active Directory and AD LDS, and the password reset.
class NewEntryCommands
{
public:
    // The main window's actions and the start screen each opens.
    static const QList<QPair<QString, QString>> &mainWindowCommands();
    // The start screen of a New Entry menu caption ("New User" -> "USERSCREEN"); empty for
    // another caption.
    static QString screenOfCaption(const QString &caption);

    // The wizard for the connection tab in front, on the entry its attribute table shows
    // (none yet: no current DN and no rows). Nothing without a tab.
    static NewEntry *openFromMainWindow(shell::ui::OmbrelMainAppWindow &window, const QString &screen);
    // The wizard for a tab, on its selected entry.
    static NewEntry *openFromTree(browser::ui::OmbrelBrowserView &view, const QString &screen);
    // The wizard in copy mode: the first copied entry (its DN and rows, read on its own
    // connection) pasted under pasteDn.
    static NewEntry *openForPaste(browser::ui::OmbrelBrowserView &view, const QList<browser::OmbrelAttribute> &rows,
                                  const QString &copiedDn, const QString &pasteDn);
    // What the password reset asks with: the Set/Reset Password dialog.
    static std::function<std::optional<QString>(const QString &dn)>
    passwordAsker(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser);
};

} // namespace ombrel::editors::newentry::ui
