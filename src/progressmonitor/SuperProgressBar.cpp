#include "SuperProgressBar.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"

namespace ombrel::progressmonitor {

void SuperProgressBar::noteFailure(const ldap::LDAPException &failure, const ldap::LDAPConnection &session,
                                   const QString &request)
{
    const int code = failure.getResultCode();
    const bool lost = (code == ldap::LDAPException::CONNECT_ERROR || code == ldap::LDAPException::SERVER_DOWN)
                      && !session.isConnected();
    QMutexLocker lock(&m_accountMutex);
    if (failure.isUnanswered() && !request.isEmpty() && !m_unanswered.contains(request))
        m_unanswered.append(request);
    if (lost && m_lostServer.isEmpty()) {
        m_lostServer = session.getHost() + QLatin1Char(':') + QString::number(session.getPort());
        m_lostBeforeCancel = !cancelled();
    }
}

bool SuperProgressBar::requestsLeftUnanswered() const
{
    QMutexLocker lock(&m_accountMutex);
    return !m_unanswered.isEmpty();
}

bool SuperProgressBar::hasUnanswered() const
{
    QMutexLocker lock(&m_accountMutex);
    return !m_unanswered.isEmpty() || !m_lostServer.isEmpty();
}

bool SuperProgressBar::stoppedByLostConnection() const
{
    QMutexLocker lock(&m_accountMutex);
    return m_lostBeforeCancel;
}

QString SuperProgressBar::unansweredLines() const
{
    QMutexLocker lock(&m_accountMutex);
    QString text;
    for (const QString &request : m_unanswered)
        text += QStringLiteral("\nNo answer came for ") + request
                + QStringLiteral(": the server may or may not have carried it out.");
    if (!m_lostServer.isEmpty())
        text += QStringLiteral("\nThe connection to ") + m_lostServer + QStringLiteral(" was lost.");
    return text;
}

} // namespace ombrel::progressmonitor
