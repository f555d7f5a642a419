#include "UnansweredRequest.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"

namespace ombrel::export_ {

QString unansweredText(const ldap::LDAPException &failure, const ldap::LDAPConnection *session, const QString &request)
{
    QString text = QStringLiteral("No answer came for ") + request
                   + QStringLiteral(": the server may or may not have carried it out.");
    const int code = failure.getResultCode();
    if ((code == ldap::LDAPException::CONNECT_ERROR || code == ldap::LDAPException::SERVER_DOWN) && session
        && !session->isConnected())
        text += QStringLiteral(" The connection to ") + session->getHost() + QLatin1Char(':')
                + QString::number(session->getPort()) + QStringLiteral(" was lost.");
    return text;
}

} // namespace ombrel::export_
