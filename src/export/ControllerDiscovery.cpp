/*
 * Lists domain controllers with two kinds of search on one session: a base search on the root DSE
 * for the configuration partitions, then a subtree search in each for its agents. Each agent's DN
 * is turned into a server name plus domain and added behind the caption. An exception on the way
 * discards the partial result.
 */
#include "ControllerDiscovery.h"

#include "browser/OmbrelBrowser.h"
#include "export/SearchEntries.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSearchResults.h"
#include "util/OmbrelException.h"

#include <algorithm>
#include <cstdio>

namespace ombrel::export_ {

namespace {

QStringList discoveryValues(ldap::LDAPConnection &session, const QString &base, const QString &attribute)
{
    QStringList values;
    auto results = session.search(base, ldap::LDAPConnection::SCOPE_BASE, QStringLiteral("(objectClass=*)"),
                                  {attribute}, false);
    while (results->hasMore()) {
        // A result may yield no entry; it is skipped and the loop goes on.
        const auto entry = SearchEntries::next(*results);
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
            // Collected anew for each partition, so that its agents get the domain of that
            // partition.
            QStringList agents;
            auto results = session.search(configuration, ldap::LDAPConnection::SCOPE_SUB,
                                          QStringLiteral("(objectClass=nTDSDSA)"), {QStringLiteral("1.1")}, false);
            while (results->hasMore())
                if (const auto agent = SearchEntries::next(*results))
                    agents << agent->getDN();
            // The names a tab's controller list gives (OmbrelBrowser::ChildListForADDC): the
            // server object's name and the domain of the configuration partition, so that a
            // controller is named alike in the window, the log and the mail.
            const QString domain = browser::OmbrelBrowser::domainSuffixFromConf(configuration, QString(), QString());
            for (const QString &agent : std::as_const(agents)) {
                // CN=NTDS Settings,CN=<server>,CN=Servers,...: the server object is the parent.
                const QString server = browser::OmbrelBrowser::subStringParentDn(agent);
                // For a server object CN=DC2 and the domain ".example.test" this adds
                // "DC2.example.test".
                list << browser::OmbrelBrowser::getRDNValue(browser::OmbrelBrowser::subStringDn(server)) + domain;
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Listing the domain controllers: %s\n", qPrintable(util::messageOf(e)));
        // Returns a fresh list, so names gathered before the failure don't pass for a complete
        // answer.
        return {QString::fromLatin1(CAPTION)};
    }
    // The caption is sorted along with the names; it stays in front because "-" orders before
    // digits and letters.
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace ombrel::export_
