/*
 * Opens a URL in stages and turns each failure into a titled text for the user. open() runs
 * precheck(), then tries Qt's own launch. If that is refused, it ends there on Windows and macOS;
 * elsewhere it looks for xdg-open and starts it directly only when Qt's platform has no desktop
 * launch. openerFailed() words the result of an opener run whose exit status the caller holds;
 * open() does not use it. Nothing is kept between calls.
 */
#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace ombrel::util {

namespace {

QString desktopTargetWords(DesktopOpener::Target target)
{
    switch (target) {
    case DesktopOpener::Target::File:
        return QStringLiteral("file");
    case DesktopOpener::Target::Folder:
        return QStringLiteral("folder");
    case DesktopOpener::Target::HelpPage:
        return QStringLiteral("help page");
    case DesktopOpener::Target::WebPage:
        return QStringLiteral("web page");
    }
    // Reached only by a value outside the enum. With no default case, the compiler can warn when a
    // new target is not handled here.
    return QString();
}

// What the user can go and open by hand: the full local path, or the address.
QString desktopTargetShown(const QUrl &url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(QFileInfo(url.toLocalFile()).absoluteFilePath())
                             : url.toString();
}

QString desktopNoProgramReason(DesktopOpener::Target target)
{
    // A help page counts as a page even when it is a local file, since it too needs a web browser.
    const bool page = target == DesktopOpener::Target::HelpPage || target == DesktopOpener::Target::WebPage;
    return (page ? QStringLiteral("no program is set to open web pages on this system")
                 : QStringLiteral("no program is set to open this kind of %1 on this system").arg(desktopTargetWords(target)))
        + QStringLiteral(" (the desktop opener xdg-open is not installed; the package xdg-utils provides it)");
}

DesktopOpener::Result desktopFailure(DesktopOpener::Target target, const QString &text)
{
    return {false, DesktopOpener::titleFor(target), text};
}

// Qt's platforms without a desktop (offscreen, minimal) have no launch of their own.
bool desktopPlatformLaunches()
{
    // The name is empty while no QGuiApplication exists; that counts as having no desktop launch.
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

QString DesktopOpener::titleFor(Target target)
{
    switch (target) {
    case Target::File:
        return QStringLiteral("File Open Error");
    case Target::Folder:
        return QStringLiteral("Folder Open Error");
    case Target::HelpPage:
        return QStringLiteral("Help");
    case Target::WebPage:
        return QStringLiteral("Open Web Page");
    }
    return QString();
}

bool DesktopOpener::systemHasOwnLauncher()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

QString DesktopOpener::openerProgram()
{
    // Without this check, an xdg-open that happens to be on the search path would be returned on
    // systems that open files themselves.
    if (systemHasOwnLauncher())
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

DesktopOpener::Result DesktopOpener::openPath(const QString &path, Target target)
{
    return open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), target);
}

bool DesktopOpener::platformHasDesktop()
{
    return desktopPlatformLaunches();
}

DesktopOpener::Result DesktopOpener::precheck(const QUrl &url, Target target)
{
    const QString shown = desktopTargetShown(url);
    const QString what = desktopTargetWords(target);
    // isValid() alone is not enough: a relative reference such as "help/index.html" is valid but
    // has no scheme that could select a program.
    if (!url.isValid() || url.scheme().isEmpty())
        return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": it is not a valid address.").arg(what, shown));
    // Only local targets can be checked here; a web address passes without any network access.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": it does not exist.").arg(what, shown));
    return {true, {}, {}};
}

DesktopOpener::Result DesktopOpener::openerFailed(const QUrl &url, Target target, const QString &opener, int exitStatus)
{
    const QString shown = desktopTargetShown(url);
    const QString what = desktopTargetWords(target);
    // The advice follows the URL and not the target, so a help page stored on disk gets the hint
    // about its path.
    const QString yourself = url.isLocalFile() ? QStringLiteral("Open it yourself from that path.")
                                               : QStringLiteral("Open the address in a web browser yourself.");
    if (exitStatus < 0)
        return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": the desktop opener %3 could not be "
                                                     "started. %4")
                                          .arg(what, shown, opener, yourself));
    // The opener's status says which step failed: 3 when it found no program for the target,
    // 4 when the program it found and started failed; any other status is its own failure.
    QString why;
    if (exitStatus == 3)
        why = QStringLiteral("the desktop opener %1 found no program to open it").arg(opener);
    else if (exitStatus == 4)
        why = QStringLiteral("the program that the desktop opener %1 started to open it failed").arg(opener);
    else
        why = QStringLiteral("the desktop opener %1 failed").arg(opener);
    // All arguments are strings and go into one arg() call, which replaces them in a single pass,
    // so a path containing "%3" is shown unchanged. Status 3 for the folder /srv/a gives: Cannot
    // open the folder "/srv/a": the desktop opener xdg-open found no program to open it (exit
    // status 3). Open it yourself from that path. (The opener appears as the caller passed it.)
    return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": %3 (exit status %4). %5")
                                      .arg(what, shown, why, QString::number(exitStatus), yourself));
}

DesktopOpener::Result DesktopOpener::open(const QUrl &url, Target target)
{
    const QString shown = desktopTargetShown(url);
    const QString what = desktopTargetWords(target);
    if (const Result checked = precheck(url, target); !checked.opened)
        return checked;

    // The desktop's own launch first: it knows the desktop's preferred programs, and it honours
    // the handlers registered with QDesktopServices::setUrlHandler.
    if (QDesktopServices::openUrl(url))
        return {true, {}, {}};
    // This must come before the search for the opener: openerProgram() is empty on these systems,
    // and the user would be told to install xdg-utils.
    if (systemHasOwnLauncher())
        return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": the system found no program to open it.")
                                          .arg(what, shown));

    // On a platform with a desktop launch the opener is only named in the message, because
    // openUrl() was already the attempt; it is started only on the other platforms.
    const QString opener = openerProgram();
    if (opener.isEmpty()) {
        if (target == Target::HelpPage)
            return desktopFailure(target, QStringLiteral("The help page \"%1\" exists, but no web browser could be started "
                                                         "to show it: %2. Open the page in a web browser yourself.")
                                              .arg(shown, desktopNoProgramReason(target)));
        return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": %3. Open it yourself from that path.")
                                          .arg(what, shown, desktopNoProgramReason(target)));
    }
    // Platforms without a desktop (offscreen, minimal) have no launch of their own: the opener
    // is started directly, without a shell.
    if (desktopPlatformLaunches())
        return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": the desktop opener %3 found no program "
                                                     "to open it.")
                                          .arg(what, shown, opener));
    // The target is a single list element, so spaces in a path need no quoting. Success means only
    // that the process started; its exit status is not seen here.
    if (QProcess::startDetached(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()}))
        return {true, {}, {}};
    if (target == Target::HelpPage)
        return desktopFailure(target, QStringLiteral("The help page \"%1\" exists, but no web browser could be started "
                                                     "to show it: the desktop opener %2 could not be started.")
                                          .arg(shown, opener));
    return desktopFailure(target, QStringLiteral("Cannot open the %1 \"%2\": the desktop opener %3 could not be started.")
                                      .arg(what, shown, opener));
}

} // namespace ombrel::util
