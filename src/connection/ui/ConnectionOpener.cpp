/*
 * Carries a connect from a saved definition to a finished browser, with the slow part on a worker
 * and the widgets touched only on the UI thread. open() starts the job and returns its monitor,
 * through which the caller can cancel. The job keeps the browser it made, and the completion
 * callback either passes it on or has discard() undo it. Showing the browser is a separate step:
 * open() leaves it to the caller, who uses showBrowser().
 */
#include "ConnectionOpener.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "connection/ConnectionNames.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/InterruptedException.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/SessionGuard.h"
#include "util/LogCategories.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "util/UiThread.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>

namespace ombrel::connection::ui {

using progressmonitor::JobMonitor;
using progressmonitor::JobRun;
using shell::OmbrelMainApp;

namespace {

// The connect of one definition and its browser. A cancel at any point before the browser
// exists ends the run without one: the session guard closes what was opened, and a connect in
// progress is broken off.
class OpenConnectionJob : public progressmonitor::Job
{
public:
    explicit OpenConnectionJob(std::shared_ptr<ConnectionDO> definition) : m_definition(std::move(definition)) {}

    QString name() const override { return QStringLiteral("Connecting, please wait.."); }

    void run(JobMonitor &monitor) override
    {
        // The connect counts for two of the three steps, so the bar stands at 2 of 3 while the
        // browser is being made.
        monitor.beginTask(name(), 3);
        // Must exist before the connect: an exception thrown before keep() leaves through this
        // guard.
        progressmonitor::SessionGuard sessions(&monitor);
        const auto cancelled = [&monitor] {
            if (monitor.isCanceled())
                throw progressmonitor::InterruptedException(QStringLiteral("Connecting was cancelled"));
        };
        // A cancel that comes before the worker gets here saves the whole connect.
        cancelled();
        const auto conn = sessions.connect(m_definition, {});
        monitor.worked(2);
        // Catches a cancel that came too late to break off the connect; throwing here still leaves
        // the session to the guard.
        cancelled();
        auto browser = browser::OmbrelBrowser::create(
            m_definition, conn, false, ConnectionNames::ignoresAutoDetection(m_definition->getConnectionName()));
        // Kept at once: the browser is registered with the program as it is made, and a run
        // that is cancelled or fails from here on must still take it out again.
        m_browser = browser;
        // From here the session belongs to the browser, and discard() is what closes it after a
        // later cancel or failure.
        sessions.keep();
        if (conn->isTLS() && !conn->getPeerCertificateChain().isEmpty())
            browser->setCert(conn->getPeerCertificateChain().first());
        monitor.done();
    }

    void reportFailure(std::exception_ptr failure) override
    {
        // Rethrowing is the way to get the exception object back out of the pointer. An exception
        // has to derive from std::exception to be caught and shown here.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            qCWarning(util::lcShown).noquote() << e.what();
            messagebox::ErrorStatus::report(QStringLiteral("Connection Error"), e, nullptr,
                                            QStringLiteral("Connection Error"));
        }
    }

    // Empty until run() has made the browser, so it is read once the run is over.
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }

private:
    std::shared_ptr<ConnectionDO> m_definition;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
};

} // namespace

std::shared_ptr<JobMonitor> ConnectionOpener::open(QObject *context, std::shared_ptr<ConnectionDO> definition,
                                                   const Progress &progress, Finished finished)
{
    auto monitor = std::make_shared<JobMonitor>();
    // The widgets can be destroyed while the worker is still busy; the guarded pointers then turn
    // null and the later callbacks skip them.
    QPointer<QProgressBar> bar(progress.bar);
    QPointer<QLabel> label(progress.label);
    if (bar) {
        // An empty range makes Qt show a busy bar until the first report with a known total
        // arrives.
        bar->setRange(0, 0);
        bar->show();
    }
    if (label) {
        label->setText(QStringLiteral("Connecting, please wait.."));
        label->show();
    }
    QPointer<QObject> guard(context);
    // Reports may come from the worker, so the widget work is posted. The progress is copied into
    // the posted call because the reference ends with the listener.
    monitor->setProgressListener([guard, bar](const JobMonitor::Progress &p) {
        util::postToUi(guard, [bar, p] {
            // A total of 0 would switch the bar back to busy. The cap matters because QProgressBar
            // ignores a value beyond its range: 4 of 3 is shown as 3.
            if (bar && p.totalWork > 0) {
                bar->setRange(0, p.totalWork);
                bar->setValue(qMin(p.worked, p.totalWork));
            }
        });
    });
    auto operation = std::make_shared<OpenConnectionJob>(std::move(definition));
    // The callback holds the job and the monitor, so both can still be asked after the run.
    progressmonitor::JobRunner::start(
        operation, monitor, context,
        [operation, monitor, bar, label, finished = std::move(finished)](const JobRun &run) {
            if (bar) {
                bar->setValue(0);
                bar->hide();
            }
            if (label)
                label->clear();
            auto browser = operation->browser();
            // A successful outcome isn't enough: a cancel during the making of the browser is not
            // checked by run() any more, so the run succeeds and the browser is dropped here.
            if (browser && (monitor->isCanceled() || run.outcome() != JobRun::Outcome::Succeeded)) {
                discard(browser);
                browser.reset();
            }
            if (finished)
                finished(browser);
        });
    return monitor;
}

// The tab has to be opened first, since the frame that holds the log is looked up by the browser
// just added. For host "alpha" and port 389 the log line ends in "Connected to alpha:389".
void ConnectionOpener::showBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    auto *window = shell::ui::OmbrelMainAppWindow::instance();
    if (!window || !browser)
        return;
    window->openBrowserTab(browser);
    const auto definition = browser->getConnectionDO();
    if (!definition)
        return;
    if (shell::ui::BrowserTabFrame *frame = window->frameOf(browser); frame && frame->logListener()) {
        frame->logListener()->publishMessage(log::LogListener::getPrefixString(std::optional<QString>(definition->getBindDN()))
                                             + QStringLiteral("Connected to ") + definition->getHostName()
                                             + QLatin1Char(':') + definition->getPort() + QLatin1Char('\n'));
    }
}

bool ConnectionOpener::bringToFront(const QString &connectionName)
{
    auto *window = shell::ui::OmbrelMainAppWindow::instance();
    return window && window->compareConnectionExists(connectionName);
}

void ConnectionOpener::discard(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    // Expects a browser, not an empty pointer. The connection is fetched and closed before it is
    // cleared, because afterwards the browser could no longer name it.
    OmbrelMainApp::removeBrowser(browser);
    if (const auto conn = browser->getConn())
        OmbrelMainApp::closeConnection(conn);
    browser->setConn(nullptr);
    // The browser made the current one while it connected is gone: the tab in front is the
    // current one again.
    if (auto *window = shell::ui::OmbrelMainAppWindow::instance(); window && window->tabFolder()->currentIndex() >= 0)
        window->cTabItemSelection(window->tabFolder()->currentIndex());
}

} // namespace ombrel::connection::ui
