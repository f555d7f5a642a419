#include "SearchEntries.h"

#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"

namespace ombrel::export_ {

std::optional<ldap::LDAPEntry> SearchEntries::next(ldap::LDAPSearchResults &results)
{
    try {
        return results.next();
    } catch (const ldap::LDAPException &e) {
        if (e.getResultCode() == ldap::LDAPException::REFERRAL)
            return std::nullopt;  // a referral is no entry of this server
        throw;
    }
}

} // namespace ombrel::export_
