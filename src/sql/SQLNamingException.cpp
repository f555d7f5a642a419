/*
 * Wraps a directory or other failure as an engine error, handing the base its texts once the
 * wrapped data is stored.
 */
#include "SQLNamingException.h"

namespace ombrel::sql {

SQLNamingException::SQLNamingException(const ldap::LDAPException &e) : SQLException(QString()), m_ldap(e)
{
    // Must follow the initialisers: both calls read m_ldap, which does not exist yet while the
    // base is built.
    setTexts(getMessage(), toString());
}

SQLNamingException::SQLNamingException(const QString &kind, const QString &message)
    : SQLException(QString()), m_kind(kind), m_otherMessage(message)
{
    setTexts(getMessage(), toString());
}

QString SQLNamingException::getMessage() const
{
    return m_ldap ? m_ldap->getMessage() : m_otherMessage;
}

int SQLNamingException::getErrorCode() const
{
    return m_ldap ? m_ldap->getResultCode() : 0;
}

QString SQLNamingException::toString() const
{
    if (m_ldap) {
        const QString server = m_ldap->getLDAPErrorMessage();
        return m_ldap->toString() + QStringLiteral(" -- ") + (server.isEmpty() ? QStringLiteral("null") : server);
    }
    // Kind "IOException" with message "timed out" gives "IOException: timed out".
    return m_otherMessage.isEmpty() ? m_kind : m_kind + QStringLiteral(": ") + m_otherMessage;
}

void SQLNamingException::setFailedEntry(const QString &dn)
{
    m_failedEntry = dn;
    // toString() leaves the DN out, so a second call replaces the prefix instead of stacking
    // another.
    if (!dn.isEmpty())
        setTexts(getMessage(), dn + QStringLiteral(": ") + toString());
}

} // namespace ombrel::sql
