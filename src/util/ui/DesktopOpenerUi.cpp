#include "DesktopOpenerUi.h"

#include "util/LogCategories.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

namespace ombrel::util::ui {

namespace {

void tellDesktopFailure(const QPointer<QWidget> &parent, const DesktopOpener::Result &result,
                        const DesktopOpenerUi::Failure &failed)
{
    qCWarning(util::lcShown).noquote() << result.title << ":" << result.text;
    if (failed)
        failed(result);
    else
        QMessageBox::warning(parent, result.title, result.text);
}

// Starts the opener program on the target, without a shell, and tells its failure when it ends
// with a status other than 0 (or cannot be started). Its output is read and dropped: what it
// says is told in the box.
void runDesktopOpener(const QPointer<QWidget> &parent, const QString &opener, const QUrl &url,
                      DesktopOpener::Target target, const DesktopOpenerUi::Failure &failed)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyRead, process, [process] { process->readAll(); });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, parent, opener, url, target, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         tellDesktopFailure(parent, DesktopOpener::openerFailed(url, target, opener, -1), failed);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, parent, opener, url, target, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode == 0)
                             return;
                         const int shown = status == QProcess::NormalExit ? exitCode : -1;
                         tellDesktopFailure(parent, DesktopOpener::openerFailed(url, target, opener, shown), failed);
                     });
    // An opener that still waits for the program it started is let go when the program ends,
    // without a line on the error output.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    });
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

} // namespace

bool DesktopOpenerUi::open(QWidget *parent, const QUrl &url, DesktopOpener::Target target, Failure failed)
{
    const QPointer<QWidget> owner(parent);
    const QString opener = DesktopOpener::openerProgram();
    if (!opener.isEmpty()) {
        if (const DesktopOpener::Result checked = DesktopOpener::precheck(url, target); !checked.opened) {
            tellDesktopFailure(owner, checked, failed);
            return false;
        }
        // A platform without a desktop launches nothing itself: an address goes to a handler
        // the program set with QDesktopServices::setUrlHandler when there is one. On a desktop
        // the opener is started here, so that its exit status can be read.
        if (!DesktopOpener::platformHasDesktop() && QDesktopServices::openUrl(url))
            return true;
        runDesktopOpener(owner, opener, url, target, failed);
        return true;
    }
    const DesktopOpener::Result result = DesktopOpener::open(url, target);
    if (result.opened)
        return true;
    tellDesktopFailure(owner, result, failed);
    return false;
}

bool DesktopOpenerUi::openPath(QWidget *parent, const QString &path, DesktopOpener::Target target)
{
    return open(parent, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), target);
}

} // namespace ombrel::util::ui
