#include "EntryOperationJob.h"

#include "EntryErrorMessage.h"
#include "JobMonitor.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/UnansweredRequest.h"
#include "messagebox/Messages.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "util/OmbrelException.h"

#include <exception>

namespace ombrel::progressmonitor {

EntryOperationJob::EntryOperationJob(EntryOperationTarget target, Texts texts)
    : m_target(std::move(target)), m_texts(std::move(texts))
{
}

void EntryOperationJob::run(JobMonitor &monitor)
{
    m_monitor = &monitor;
    monitor.beginTask(QString(), m_maximum.load() > 0 ? m_maximum.load() : ProgressMonitor::UNKNOWN);
    try {
        work();
    } catch (const ldap::LDAPException &e) {
        // Whatever was done up to the failure reaches the log before the failure is told;
        // reportError also records it, so the run ends Failed.
        reportError(e, e.getMessage());
        return;
    } catch (const std::exception &e) {
        publishBuffer();
        logNow(QStringLiteral("Error: ") + util::messageOf(e));
        if (!cancelled())
            messagebox::ErrorReport::current()->showError(m_texts.errorHeading, util::messageOf(e),
                                                          messagebox::ErrorStatus::create(e));
        throw;
    }
    publishBuffer();
    monitor.done();
}

bool EntryOperationJob::cancelled() const
{
    return m_monitor && m_monitor->isCanceled();
}

void EntryOperationJob::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (m_monitor) {
        m_value = 0;
        m_monitor->beginTask(m_monitor->progress().taskName, maximum);
    }
}

void EntryOperationJob::setProgress(int value)
{
    if (!m_monitor || value == m_value)
        return;
    if (value < m_value) {
        m_monitor->beginTask(m_monitor->progress().taskName, m_maximum.load());
        m_value = 0;
    }
    m_monitor->worked(value - m_value);
    m_value = value;
}

void EntryOperationJob::setStatus(const QString &text)
{
    if (m_monitor)
        m_monitor->setTaskName(text);
}

void EntryOperationJob::appendLog(const QString &text)
{
    const QString line = m_target.logPrefix() + text + QLatin1Char('\n');
    QMutexLocker lock(&m_bufferMutex);
    m_buffer += line;
}

void EntryOperationJob::publishBuffer()
{
    QString text;
    {
        QMutexLocker lock(&m_bufferMutex);
        text.swap(m_buffer);
    }
    m_target.publishLog(text);
}

void EntryOperationJob::logNow(const QString &text) const
{
    m_target.publishLog(m_target.logPrefix() + text + QLatin1Char('\n'));
}

void EntryOperationJob::recordFailure(const ldap::LDAPException &failure)
{
    // A failure the operation told the user about itself still makes the run Failed: a
    // refused change, or a walk that skipped entries, never ends as Succeeded. The user's own
    // Cancel stays a cancel.
    if (!m_monitor || (cancelled() && failure.getResultCode() == ldap::LDAPException::USER_CANCELLED))
        return;
    m_monitor->reportError(std::make_exception_ptr(failure));
}

bool EntryOperationJob::isUserCancel(const ldap::LDAPException &failure) const
{
    return cancelled() && failure.getResultCode() == ldap::LDAPException::USER_CANCELLED;
}

void EntryOperationJob::reportError(const ldap::LDAPException &failure, const QString &message, const QString &entry,
                                    bool blankAfterColon)
{
    recordFailure(failure);
    publishBuffer();
    // The wait that the user's Cancel broke off is no failure: nothing to log or show.
    if (isUserCancel(failure))
        return;
    logNow(QStringLiteral("Error:") + (blankAfterColon ? QStringLiteral(" ") : QString())
           + messagebox::ErrorStatus::failureLine(message, failure, entry));
    // After Cancel the window is gone: the failure stays in the log only.
    if (cancelled())
        return;
    messagebox::ErrorReport::current()->showError(m_texts.errorHeading, message,
                                                  messagebox::ErrorStatus::create(failure));
}

void EntryOperationJob::reportUnanswered(const ldap::LDAPException &failure, const QString &request)
{
    if (m_monitor)
        m_monitor->reportError(std::make_exception_ptr(failure));
    publishBuffer();
    const QString text = ldap::unansweredText(failure, m_target.session.get(), request);
    logNow(QStringLiteral("Error: ") + text);
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning, m_texts.heading, text);
}

QString EntryOperationJob::errorReportMessage(const ldap::LDAPException &failure)
{
    return entryErrorMessage(failure);
}

bool EntryOperationJob::reportErrorOrAbort(const QString &title, const ldap::LDAPException &failure,
                                           const QString &entry)
{
    recordFailure(failure);
    publishBuffer();
    if (cancelled()) {
        // The user has already chosen to stop: nothing is asked. The wait their Cancel broke
        // off is no error at all; a refusal that came with it stays in the log only (the
        // operation's window is gone). The walk ends and its summary says what was done.
        if (!isUserCancel(failure))
            logNow(QStringLiteral("Error: ")
                   + messagebox::ErrorStatus::failureLine(errorReportMessage(failure), failure, entry));
        return true;
    }
    if (failure.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        // A lost session: only the reconnect prompt, and only once. The operation stops, since
        // every later entry would fail the same way and ask again.
        if (!m_reconnectOffered.exchange(true) && !cancelled())
            messagebox::ErrorReport::current()->showReconnect();
        return true;
    }
    const QString message = errorReportMessage(failure);
    logNow(QStringLiteral("Error: ") + messagebox::ErrorStatus::failureLine(message, failure, entry));
    return messagebox::ErrorReport::current()->askErrorOrAbort(title, message, messagebox::ErrorStatus::create(failure))
           == messagebox::ErrorReport::ErrorAnswer::Abort;
}

} // namespace ombrel::progressmonitor
