#include "ControllerDiscovery.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "util/OmbrelException.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace ombrel::export_ {

namespace {

// The next entry of a search; none for a referral to another partition (a subtree search of
// the configuration partition meets them), which names no controller.
std::optional<ldap::LDAPEntry> discoveryNext(ldap::LDAPSearchResults &results)
{
    try {
        return results.next();
    } catch (const ldap::LDAPException &e) {
        if (e.getResultCode() == ldap::LDAPException::REFERRAL)
            return std::nullopt;
        throw;
    }
}

QStringList discoveryValues(ldap::LDAPConnection &session, const QString &base, const QString &attribute)
{
    QStringList values;
    auto results = session.search(base, ldap::LDAPConnection::SCOPE_BASE, QStringLiteral("(objectClass=*)"),
                                  {attribute}, false);
    while (results->hasMore()) {
        const auto entry = discoveryNext(*results);
        if (!entry)
            continue;
        for (const ldap::LDAPAttribute &a : entry->getAttributeSet())
            if (a.getName().compare(attribute, Qt::CaseInsensitive) == 0)
                values += a.getStringValueArray();
    }
    return values;
}

} // namespace

QStringList ControllerDiscovery::controllersOf(ldap::LDAPConnection &session)
{
    QStringList list{QString::fromLatin1(CAPTION)};
    try {
        for (const QString &configuration :
             discoveryValues(session, QString(), QStringLiteral("configurationNamingContext"))) {
            QStringList agents;
            auto results = session.search(configuration, ldap::LDAPConnection::SCOPE_SUB,
                                          QStringLiteral("(objectClass=nTDSDSA)"), {QStringLiteral("1.1")}, false);
            while (results->hasMore())
                if (const auto agent = discoveryNext(*results))
                    agents << agent->getDN();
            for (const QString &agent : std::as_const(agents)) {
                // CN=NTDS Settings,CN=<server>,CN=Servers,...: the server object is the parent.
                const QString server = browser::OmbrelBrowser::subStringParentDn(agent);
                const QStringList hosts = discoveryValues(session, server, QStringLiteral("dNSHostName"));
                list << (hosts.isEmpty() ? browser::OmbrelBrowser::getRDNValue(browser::OmbrelBrowser::subStringDn(server))
                                         : hosts.first());
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Listing the domain controllers: %s\n", qPrintable(util::messageOf(e)));
        return {QString::fromLatin1(CAPTION)};
    }
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace ombrel::export_
