#include "SessionSettings.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "util/LogCategories.h"

#include <algorithm>
#include <stdexcept>

namespace ombrel::editors::add::util::SessionSettings {

namespace {

ldap::LDAPControl criticalControlOf(const QString &oid)
{
    if (oid.isNull())
        throw std::invalid_argument("An OID must be specified");
    ldap::LDAPControl control;
    control.oid = oid;
    control.critical = true;
    return control;
}

} // namespace

ldap::LDAPSearchConstraints connectionConstraint(int maxResults, const std::optional<QStringList> &controlOids,
                                                 const std::optional<ldap::LDAPControl> &extra)
{
    ldap::LDAPSearchConstraints c;
    c.timeLimitMs = 0;
    c.serverTimeLimit = 0;
    c.dereference = ldap::LDAPSearchConstraints::DEREF_NEVER;
    c.referralFollowing = false;
    c.hopLimit = 10;
    c.batchSize = 1;
    c.maxResults = maxResults;
    if (controlOids) {
        for (const QString &oid : *controlOids)
            c.controls.append(criticalControlOf(oid));
    }
    if (extra)
        c.controls.append(*extra);  // a copy: later changes to the caller's control do not reach it
    return c;
}

QList<ombrel::util::misc::LdapItem> namingContexts(ldap::LDAPConnection &connection)
{
    using ombrel::util::misc::LdapItem;
    QList<LdapItem> items;
    auto results = connection.search(QString(), ldap::LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"),
                                     {QStringLiteral("*"), QStringLiteral("+")}, false);
    while (results->hasMore()) {
        try {
            const ldap::LDAPEntry entry = results->next();
            for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                if (attribute.getName().compare(QLatin1String("namingcontexts"), Qt::CaseInsensitive) != 0)
                    continue;
                for (const QString &value : attribute.getStringValueArray())
                    items.append(LdapItem(QString(), value));
            }
        } catch (const ldap::LDAPException &e) {
            qCWarning(ombrel::util::lcLdap).noquote().nospace() << e.toString();
        }
    }
    std::stable_sort(items.begin(), items.end());
    return items;
}

} // namespace ombrel::editors::add::util::SessionSettings
