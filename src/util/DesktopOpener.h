#pragma once

#include <QString>
#include <QUrl>

namespace ombrel::util {

// Opens a file, a folder or a page with the program the desktop has for it, never through a
// shell. On Linux that program is found by the desktop's opener, xdg-open (package xdg-utils):
// a server or minimal install has none, and then nothing can be opened. A failure comes back
// with a title for what was asked and a text that says why and gives the full path, so the
// user can open it another way.
class DesktopOpener
{
public:
    enum class Target {
        File,     // "File Open Error"
        Folder,   // "Folder Open Error"
        HelpPage, // "Help"
        WebPage,  // "Open Web Page"
    };

    struct Result
    {
        bool opened = false;
        QString title; // empty when opened
        QString text;  // empty when opened
    };

    // A local target that does not exist fails without trying to open it.
    static Result open(const QUrl &url, Target target);
    static Result openPath(const QString &path, Target target);

    // The desktop opener program on the search path ("xdg-open"), or empty when there is none.
    // Always empty on systems whose desktop opens files itself (Windows, macOS): there the
    // platform's own launch is used.
    static QString openerProgram();
    static bool systemHasOwnLauncher();

    static QString titleFor(Target target);

    // The checks made before anything is started: an invalid address or a local target that
    // does not exist fails; otherwise the result says opened (nothing was started yet).
    static Result precheck(const QUrl &url, Target target);
    // Whether Qt's platform is a desktop with a launch of its own (not offscreen or minimal).
    static bool platformHasDesktop();
    // The failure of the opener program: it could not be started (exitStatus < 0) or it ended
    // with the exit status given (xdg-open's 3 or 4: no program to open it, or it failed).
    static Result openerFailed(const QUrl &url, Target target, const QString &opener, int exitStatus);
};

} // namespace ombrel::util
