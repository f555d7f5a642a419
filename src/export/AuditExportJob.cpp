/*
 * Carries one export through its turn: wait for the run's lock, set up bar and labels, search and
 * write through the ExportJob a subclass creates, then announce the end. Progress, counts and
 * cancellation live in the shared AuditExportRun, so the steps here depend on holding its turn.
 * Failures of the export end in exportFile(), which either reports them or, for a lost session,
 * cancels the whole run.
 */
#include "AuditExportJob.h"

#include "browser/OmbrelBrowser.h"
#include "export/AuditExportRun.h"
#include "export/AuditExportSequence.h"
#include "export/ExportJob.h"
#include "export/ExportSource.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"
#include "util/UiThread.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cstdio>

namespace ombrel::export_ {

namespace {

// Thrown to stop an export whose session was lost: the export then removes its file.
struct ConnectionLost
{
};

} // namespace

AuditExportJob::AuditExportJob(const Arguments &arguments, std::shared_ptr<AuditExportRun> run)
    : m_arguments(arguments), m_run(std::move(run))
{
}

AuditExportJob::~AuditExportJob() = default;

void AuditExportJob::start()
{
    auto sequence = std::make_shared<AuditExportSequence>(m_run);
    // The sequence shares ownership, so the job outlives its caller; it must therefore already be
    // held by a shared_ptr, or shared_from_this() throws.
    sequence->add(shared_from_this());
    progressmonitor::JobRunner::start(sequence);
}

void AuditExportJob::runHere()
{
    // The run hears of the end whatever happens, so that nobody waits for it in vain.
    const auto ended = qScopeGuard([this] { m_run->jobEnded(); });
    if (!m_run->waitForTurn()) {
        closeForCancelled();
        return;
    }
    // Guards unwind in reverse order: the turn is released first and jobEnded() counts the job
    // afterwards, so a waiter that sees the count finds the lock already given up.
    const auto release = qScopeGuard([this] { m_run->releaseTurn(); });
    startUp();
    exportFile();
    // The count is still this job's own number, since startExport() is called with the turn held.
    m_run->showProcessed(m_run->currentCount());
}

void AuditExportJob::startUp()
{
    m_run->setLabel(QStringLiteral("Processing: ") + m_arguments.processName);
    m_run->showProcessing(m_run->startExport());
    m_run->setBarSelection(0);
    int maximum = AuditExportRun::BAR_START;
    const QString base = m_arguments.pageObject.getSearchBase();
    // These bases widen the bar by one step per root DSE item: three items give 10 + 3 = 13.
    if ((base.isEmpty() || base == QLatin1String("RootDSE")) && m_arguments.ombrelBrowser)
        maximum += int(m_arguments.ombrelBrowser->rootDSEList().value_or(QList<util::misc::LdapItem>()).size());
    m_run->setBarMaximum(maximum);
    m_run->setBarSelection(2);
}

void AuditExportJob::finalizing()
{
    m_run->setLabel(QString::fromLatin1(FINALIZING_TEXT));
}

void AuditExportJob::exportFile()
{
    const auto &browser = m_arguments.ombrelBrowser;
    // A tab without a session is reconnected on the UI thread, where the reconnect window lives.
    ExportSource source;
    if (browser && !browser->getConn())
        source = util::callOnUi(QCoreApplication::instance(), [&] { return ExportSource::forBrowser(browser); })
                     .value_or(ExportSource());
    else
        source = ExportSource::forBrowser(browser);

    std::shared_ptr<ExportJob> job = createExport(source);
    ExportJob::Listener listener;
    listener.progress = [this](const QString &text) { m_run->setLabel(text); };
    // The callbacks capture locals by reference and are valid just while exportFile() runs.
    // Capturing job by reference also avoids an ownership cycle through its listener.
    listener.finalizing = [this, &job, &source] {
        // A search ended by a lost session leaves no file: the run stops here.
        if (!job->directoryError().isEmpty() && !(source.session && source.session->isConnected()))
            throw ConnectionLost{};
        finalizing();
    };
    job->setListener(listener);

    progressmonitor::JobMonitor monitor;
    // Registered before the search starts, so that a cancel can reach it; a run already cancelled
    // cancels the monitor right here.
    m_run->setRunningMonitor(&monitor);
    bool connectError = false;
    try {
        job->run(monitor);
        if (!monitor.isCanceled() && job->fileCreated())
            created(*job);
    } catch (const ConnectionLost &) {
        connectError = true;
    } catch (const ldap::LDAPException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        if (e.getResultCode() == ldap::LDAPException::CONNECT_ERROR)
            connectError = true;
        else
            messagebox::ErrorStatus::report(job->errorTitle(), e, nullptr,
                                            messagebox::ErrorStatus::LostConnection::ShowError);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        messagebox::ErrorStatus::report(job->errorTitle(), e);
    }
    // The monitor is a local, so the run must drop its pointer before this function returns.
    m_run->setRunningMonitor(nullptr);

    if (connectError) {
        // Cancelling first makes the check below take the clean-up path and gives the final status
        // its error text.
        m_run->cancelForConnectError();
        messagebox::ErrorReport::current()->showReconnect();
    }
    if (m_run->isCancelled())
        closeForCancelled();
}

void AuditExportJob::closeForCancelled()
{
    // One job speaks for the run, so that listeners don't get a final status from every cancelled
    // export.
    if (m_arguments.lastElement)
        m_run->showStatus();
}

} // namespace ombrel::export_
