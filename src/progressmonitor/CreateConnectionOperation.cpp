/*
 * Connects under a JobMonitor and hands the session to a newly created browser. run() connects
 * through a SessionGuard, which answers for the session until the browser exists, and turns
 * failures into InterruptedException; reportFailure() shows such a failure in a dialog.
 */
#include "CreateConnectionOperation.h"

#include "InterruptedException.h"
#include "JobMonitor.h"
#include "SessionGuard.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"

namespace ombrel::progressmonitor {

CreateConnectionOperation::CreateConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO)
    : connectionDO(std::move(connectionDO))
{
}

CreateConnectionOperation::~CreateConnectionOperation() = default;

void CreateConnectionOperation::run(JobMonitor &monitor)
{
    if (!ProgressMonitor::warmUp(monitor, name(), indeterminate, FINAL_TIME, INCREMENT, TOTAL_TIME)) {
        SessionGuard sessions(&monitor);
        try {
            const auto conn = sessions.connect(connectionDO, {});
            if (monitor.isCanceled())
                throw InterruptedException(QStringLiteral("Create Connection Operation is cancelled"));
            // Only the end of the name counts, in exact case: "lab-IGNOREAUTODETECTION" gives
            // true, "lab-ignoreautodetection" false.
            const bool ignoreAutoDetection =
                connectionDO->getConnectionName().endsWith(QLatin1String("-IGNOREAUTODETECTION"), Qt::CaseSensitive);
            m_browser = browser::OmbrelBrowser::create(connectionDO, conn, false, ignoreAutoDetection);
            // Comes after create() has returned: if that throws, the guard still has the session
            // to close.
            sessions.keep();
            if (conn->isTLS() && !conn->getPeerCertificateChain().isEmpty())
                m_browser->setCert(conn->getPeerCertificateChain().first());
        } catch (const InterruptedException &) {
            // Passed on unchanged; the next handler would log the Cancel as a failure and wrap it
            // again.
            throw;
        } catch (const std::exception &e) {
            // reportFailure() shows it.
            qCWarning(util::lcShown).noquote() << e.what();
            // A connect broken off by Cancel may surface as another exception, so the monitor
            // decides which message is thrown.
            if (monitor.isCanceled())
                throw InterruptedException(QStringLiteral("Create Connection Operation is cancelled"));
            throw InterruptedException(util::messageOf(e));
        }
    }
    monitor.done();
    // Also reached when the warm-up skipped the connect. Once a browser is open, a late Cancel no
    // longer fails the run.
    if (monitor.isCanceled() && !m_browser)
        throw InterruptedException(QStringLiteral("Create Connection Operation is cancelled"));
}

void CreateConnectionOperation::reportFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        messagebox::ErrorStatus::report(QStringLiteral("Connection Error"), e, nullptr,
                                        QStringLiteral("Connection Error"));
    }
}

} // namespace ombrel::progressmonitor
