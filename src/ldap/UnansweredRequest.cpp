/*
 * Builds the text for an unanswered request in layers: lostServer decides whether the connection
 * ended, connectionEndSentence words that, and unansweredText appends it. An empty string passed
 * up means there is nothing to add.
 */
#include "UnansweredRequest.h"

#include "LDAPConnection.h"
#include "LDAPException.h"

namespace ombrel::ldap {

QString unansweredSentence(const QString &request)
{
    return QStringLiteral("No answer came for ") + request
           + QStringLiteral(": the server may or may not have carried it out.");
}

QString lostConnectionSentence(const QString &hostAndPort)
{
    return QStringLiteral("The connection to ") + hostAndPort + QStringLiteral(" was lost.");
}

QString lostServer(const LDAPException &failure, const LDAPConnection *session)
{
    const int code = failure.getResultCode();
    // The code alone does not settle it: with no session to ask, or one that still reports itself
    // connected, the failure does not count as the loss of a connection.
    if ((code == LDAPException::CONNECT_ERROR || code == LDAPException::SERVER_DOWN) && session
        && !session->isConnected())
        return session->getHost() + QLatin1Char(':') + QString::number(session->getPort());
    return {};
}

QString connectionEndSentence(const LDAPException &failure, const LDAPConnection *session)
{
    const QString server = lostServer(failure, session);
    if (server.isEmpty())
        return {};
    // A non-empty server proves that lostServer was given a session, so the pointer is not null
    // here.
    if (session->wasClosed())
        return QStringLiteral("The connection to ") + server + QStringLiteral(" was closed by the program.");
    return lostConnectionSentence(server);
}

QString unansweredText(const LDAPException &failure, const LDAPConnection *session, const QString &request)
{
    QString text = unansweredSentence(request);
    const QString end = connectionEndSentence(failure, session);
    if (!end.isEmpty())
        text += QLatin1Char(' ') + end;
    return text;
}

} // namespace ombrel::ldap
