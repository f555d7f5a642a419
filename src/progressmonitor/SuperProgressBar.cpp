#include "SuperProgressBar.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/UnansweredRequest.h"

namespace ombrel::progressmonitor {

void SuperProgressBar::noteFailure(const ldap::LDAPException &failure, const ldap::LDAPConnection &session,
                                   const QString &request)
{
    const QString lost = ldap::connectionEndSentence(failure, &session);
    QMutexLocker lock(&m_accountMutex);
    if (failure.isUnanswered() && !request.isEmpty() && !m_unanswered.contains(request))
        m_unanswered.append(request);
    if (!lost.isEmpty() && m_connectionEnd.isEmpty()) {
        m_connectionEnd = lost;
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
    return !m_unanswered.isEmpty() || !m_connectionEnd.isEmpty();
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
        text += QLatin1Char('\n') + ldap::unansweredSentence(request);
    if (!m_connectionEnd.isEmpty())
        text += QLatin1Char('\n') + m_connectionEnd;
    return text;
}

} // namespace ombrel::progressmonitor
