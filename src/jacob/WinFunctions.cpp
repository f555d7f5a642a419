#include "WinFunctions.h"

#include "KerberosCache.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPModification.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapSqlAbs.h"

#include <QScopeGuard>

namespace ombrel::jacob {

using ldap::LDAPConnection;
using ldap::LDAPException;

namespace {

QString firstValue(const ldap::LDAPEntry &entry, const QString &name);

// The DNs a subtree search finds. Continuation references (other naming contexts below the
// base, such as the schema below the configuration) are skipped, not followed.
QStringList foundDns(LDAPConnection &session, const QString &base, const QString &filter)
{
    QStringList dns;
    auto results = session.search(base, 2, filter, {QStringLiteral("1.1")}, false);
    while (results->hasMore()) {
        try {
            const auto entry = results->next();
            if (!entry.getDN().isEmpty())
                dns << entry.getDN();
        } catch (const LDAPException &e) {
            if (e.getResultCode() != LDAPException::REFERRAL)
                throw;
        }
    }
    return dns;
}

std::shared_ptr<LDAPConnection> connectTo(const QString &domain, const QString &host, bool tls)
{
    auto definition = std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
        .connectionName = domain,
        .hostName = host,
        .port = tls ? QStringLiteral("636") : QStringLiteral("389"),
        .protocol = QStringLiteral("LDAP v3"),
        .entryCountLimit = QStringLiteral("0"),
        .timeout = QStringLiteral("20"),
        .filter = QStringLiteral("(objectclass=*)"),
        .ssl = tls});
    // A windowless renewal never asks about a certificate: the trusted store decides alone.
    connection::OmbrelConnection attempt;
    return attempt.CreateLdapConnection(definition, {.refresh = true});
}

// A session to a controller of the logged-on user's realm, bound with the user's ticket. The
// realm's DNS name reaches one of its controllers, whose root DSE (readable without a bind)
// names it; the session is then opened to that name, which names its LDAP service principal.
// The SASL layer signs and seals the session; `sealed` makes encryption a condition of the
// bind (a password travels only encrypted). Domain controllers refuse a GSSAPI bind inside
// TLS, so the ticket's own encryption is the encrypted channel here.
std::shared_ptr<LDAPConnection> ticketSession(const QString &principal, bool sealed)
{
    const QString domain = KerberosCache::realmOf(principal).toLower();
    QString host;
    {
        const auto probe = connectTo(domain, domain, false);
        const auto close = qScopeGuard([&probe] { connection::OmbrelConnection::closeConnection(probe); });
        host = firstValue(probe->read(QString(), {QStringLiteral("dnsHostName")}), QStringLiteral("dnsHostName"))
                   .toLower();
    }
    if (host.isEmpty())
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                         QStringLiteral("The directory of ") + domain
                                             + QStringLiteral(" does not name its domain controller"));
    auto session = connectTo(domain, host, false);
    auto close = qScopeGuard([&session] { connection::OmbrelConnection::closeConnection(session); });
    session->bindSaslGssapi(sealed);
    close.dismiss();
    return session;
}

struct RootDse
{
    QString dnsHostName;
    QString defaultNamingContext;
    QString configurationNamingContext;
};

QString firstValue(const ldap::LDAPEntry &entry, const QString &name)
{
    const ldap::LDAPAttribute *a = entry.getAttribute(name);
    return a && a->size() > 0 ? a->getStringValueArray().first() : QString();
}

RootDse readRootDse(LDAPConnection &session)
{
    const auto entry = session.read(QString(), {QStringLiteral("dnsHostName"), QStringLiteral("defaultNamingContext"),
                                                QStringLiteral("configurationNamingContext")});
    return {firstValue(entry, QStringLiteral("dnsHostName")), firstValue(entry, QStringLiteral("defaultNamingContext")),
            firstValue(entry, QStringLiteral("configurationNamingContext"))};
}

// The session of the caller for a writer without a ticket: bound, and over TLS when a
// password travels.
void requireSession(const std::shared_ptr<LDAPConnection> &session, bool needsTls, const QString &what)
{
    if (!session || !session->isConnected() || !session->isBound())
        throw LDAPException::withMessage(
            LDAPException::CONNECT_ERROR,
            what + QStringLiteral(" needs a Kerberos ticket of the domain (kinit) or a bound connection"));
    if (needsTls && !session->isTLS())
        throw LDAPException::withMessage(
            LDAPException::UNWILLING_TO_PERFORM,
            what + QStringLiteral(" needs a Kerberos ticket of the domain (kinit) or a connection over SSL/TLS"));
}

} // namespace

bool WinFunctions::windowsOperatingSystem(const QString &osName)
{
    return osName.toLower().startsWith(QLatin1String("win"));
}

std::shared_ptr<LDAPConnection> WinFunctions::openTicketSession(bool sealed)
{
    const auto principal = loggedOnPrincipal();
    return principal ? ticketSession(*principal, sealed) : nullptr;
}

std::optional<QString> WinFunctions::loggedOnPrincipal()
{
    return KerberosCache::defaultPrincipal();
}

std::optional<QString> WinFunctions::getDomainName()
{
    const auto principal = loggedOnPrincipal();
    if (!principal)
        return std::nullopt;
    const QString realm = KerberosCache::realmOf(*principal);
    if (realm.isEmpty())
        return std::nullopt;
    return realm.toLower();
}

std::optional<QString> WinFunctions::getLoggedOnDomainController()
{
    const auto principal = loggedOnPrincipal();
    if (!principal)
        return std::nullopt;
    const auto session = ticketSession(*principal, false);
    const auto close = qScopeGuard([&session] { connection::OmbrelConnection::closeConnection(session); });
    return readRootDse(*session).dnsHostName;
}

std::optional<QString> WinFunctions::getUserFullDNOfLoggedInUser()
{
    const auto principal = loggedOnPrincipal();
    if (!principal)
        return std::nullopt;
    const auto session = ticketSession(*principal, false);
    const auto close = qScopeGuard([&session] { connection::OmbrelConnection::closeConnection(session); });
    const QString base = readRootDse(*session).defaultNamingContext;
    for (const QString &filter :
         {QStringLiteral("(userPrincipalName=") + sql::escapeFilterValue(*principal) + QLatin1Char(')'),
          QStringLiteral("(sAMAccountName=") + sql::escapeFilterValue(KerberosCache::userOf(*principal))
              + QLatin1Char(')')}) {
        if (const QStringList dns = foundDns(*session, base, filter); !dns.isEmpty())
            return dns.first();
    }
    return QString();
}

QList<QStringList> WinFunctions::getLDAPDC(const QString &, const std::shared_ptr<LDAPConnection> &session)
{
    std::shared_ptr<LDAPConnection> reader = session;
    bool own = false;
    if (const auto principal = loggedOnPrincipal()) {
        reader = ticketSession(*principal, false);
        own = true;
    } else {
        requireSession(session, false, QStringLiteral("Listing the domain controllers"));
    }
    const auto close = qScopeGuard([&] {
        if (own)
            connection::OmbrelConnection::closeConnection(reader);
    });
    const QString configuration = readRootDse(*reader).configurationNamingContext;
    QList<QStringList> rows;
    for (const QString &dn : foundDns(*reader, configuration, QStringLiteral("(objectClass=nTDSDSA)")))
        rows << QStringList{QStringLiteral("LDAP://") + dn};
    return rows;
}

void WinFunctions::createPassword(const QString &userDN, const QString &password,
                                  const std::shared_ptr<LDAPConnection> &session)
{
    std::shared_ptr<LDAPConnection> writer = session;
    bool own = false;
    if (const auto principal = loggedOnPrincipal()) {
        writer = ticketSession(*principal, true);
        own = true;
    } else {
        requireSession(session, true, QStringLiteral("Setting a password"));
    }
    const auto close = qScopeGuard([&] {
        if (own)
            connection::OmbrelConnection::closeConnection(writer);
    });
    // The password in double quotes, as UTF-16LE octets.
    const QString quoted = QLatin1Char('"') + password + QLatin1Char('"');
    QByteArray value;
    value.reserve(quoted.size() * 2);
    for (const QChar c : quoted) {
        value.append(char(c.unicode() & 0xff));
        value.append(char(c.unicode() >> 8));
    }
    const ldap::LDAPAttribute unicodePwd(QStringLiteral("unicodePwd"), QList<QByteArray>{value});
    writer->modify(userDN, {ldap::LDAPModification(ldap::LDAPModification::REPLACE, unicodePwd)});
}

void WinFunctions::moveEntry(const QString &containerDN, const QString &entryDN, const QString &newRdn,
                             const std::shared_ptr<LDAPConnection> &session)
{
    std::shared_ptr<LDAPConnection> writer = session;
    bool own = false;
    if (const auto principal = loggedOnPrincipal()) {
        writer = ticketSession(*principal, false);
        own = true;
    } else {
        requireSession(session, false, QStringLiteral("Moving an entry"));
    }
    const auto close = qScopeGuard([&] {
        if (own)
            connection::OmbrelConnection::closeConnection(writer);
    });
    writer->rename(entryDN, newRdn, containerDN, true);
}

QString WinFunctions::controllerNameFromPath(const QString &adsPath, const QString &domainSuffix)
{
    // "LDAP://CN=NTDS Settings,CN=DC1,CN=Servers,..." -> "dc1" + suffix. An escaped comma
    // stays part of a name: it is hidden behind a placeholder while cutting.
    static const QString placeholder = QStringLiteral("##42#");
    QString rest = adsPath;
    rest.replace(QLatin1String("\\,"), placeholder);
    if (!rest.isEmpty() && rest.contains(QLatin1Char(',')))
        rest = rest.mid(rest.indexOf(QLatin1Char(',')) + 1);
    if (!rest.isEmpty() && rest.contains(QLatin1Char(',')))
        rest = rest.left(rest.indexOf(QLatin1Char(',')));
    rest.replace(placeholder, QLatin1String(","));
    rest += domainSuffix;
    if (rest.contains(QLatin1Char('=')))
        rest = rest.mid(rest.indexOf(QLatin1Char('=')) + 1);
    return rest.toLower();
}

} // namespace ombrel::jacob
