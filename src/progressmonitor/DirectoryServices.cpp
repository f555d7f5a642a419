/*
 * Supplies the move and password operations as a bundle of callables bound to one LDAP session.
 * forSession hands the session to the registered provider, or to overLdap when none is registered.
 * The provider slot is shared by the whole process and is read and written under providerLock.
 */
#include "DirectoryServices.h"

#include "ldap/LDAPConnection.h"

#include <QMutex>

namespace ombrel::progressmonitor {

namespace {

QMutex providerLock;
// Built on first use. The reference it returns is unprotected, so callers hold providerLock while
// they touch it.
DirectoryServices::Provider &installedProvider()
{
    static DirectoryServices::Provider provider;
    return provider;
}

} // namespace

void DirectoryServices::setProvider(Provider provider)
{
    QMutexLocker lock(&providerLock);
    installedProvider() = std::move(provider);
}

DirectoryServices DirectoryServices::forSession(std::shared_ptr<ldap::LDAPConnection> session)
{
    Provider provider;
    {
        QMutexLocker lock(&providerLock);
        // Copied out so that the provider runs without the lock and may itself call setProvider
        // without a deadlock.
        provider = installedProvider();
    }
    return provider ? provider(std::move(session)) : overLdap(std::move(session));
}

QByteArray DirectoryServices::unicodePwdValue(const QString &password)
{
    const QString quoted = QLatin1Char('"') + password + QLatin1Char('"');
    QByteArray bytes;
    bytes.reserve(quoted.size() * 2);
    // Low byte first for each UTF-16 unit, with no byte order mark or terminator: Ab becomes 22 00
    // 41 00 62 00 22 00.
    for (const QChar c : quoted) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

DirectoryServices DirectoryServices::overLdap(std::shared_ptr<ldap::LDAPConnection> session)
{
    DirectoryServices services;
    // The lambda shares ownership of the session, so it lives as long as these services do. A null
    // session fails only when the operation is called.
    services.moveHere = [session](const QString &containerDn, const QString &entryDn, const QString &newRdn) {
        if (!session)
            throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
        session->rename(entryDn, newRdn, containerDn, true);
    };
    services.setPassword = [session](const QString &dn, const QString &password) {
        if (!session)
            throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
        // A password never travels in clear.
        if (!session->isTLS())
            throw ldap::LDAPException::withMessage(13 /* confidentiality required */,
                                                   QStringLiteral("A password is set only over an SSL connection"));
        session->modify(dn, {ldap::LDAPModification(
                                ldap::LDAPModification::REPLACE,
                                ldap::LDAPAttribute(QStringLiteral("unicodePwd"), QList<QByteArray>{unicodePwdValue(password)}))});
    };
    return services;
}

} // namespace ombrel::progressmonitor
