#pragma once

#include "ldap/LDAPEntry.h"

#include <optional>

namespace ombrel::ldap {
class LDAPSearchResults;
}

namespace ombrel::export_ {

// How every export, count and listing of the program reads a search: a continuation
// reference (Active Directory answers a subtree search from the domain root with its
// DomainDnsZones, ForestDnsZones and Configuration partitions; slapd a referral object below
// the base) is no entry of this server and is passed over, so a count counts the same entries
// an export writes. Every other failure reaches the caller.
class SearchEntries
{
public:
    // The next entry, or nothing when the next result was a reference. Call while hasMore().
    static std::optional<ldap::LDAPEntry> next(ldap::LDAPSearchResults &results);
};

} // namespace ombrel::export_
