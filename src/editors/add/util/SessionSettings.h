#pragma once

#include "ldap/LDAPControl.h"
#include "ldap/LDAPSearchConstraints.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::editors::add::util {

// The search settings of listings and the naming contexts of a server: plain reads on a
// session given to them, which the browser uses below CreateAttributeList (whose listings
// read the program state) and CreateAttributeList hands on as its own.
namespace SessionSettings {

// New search settings (no time limits, no dereferencing, no referrals, hop limit 10, batch
// size 1) with the given maximum results; controls: one critical control without a value per
// OID in list order, then the extra control when given.
ldap::LDAPSearchConstraints connectionConstraint(int maxResults, const std::optional<QStringList> &controlOids,
                                                 const std::optional<ldap::LDAPControl> &extra);

// The naming contexts of the server, each with an empty parentDn, sorted. A failure while
// reading a returned entry is written to the error output and reading goes on.
QList<ombrel::util::misc::LdapItem> namingContexts(ldap::LDAPConnection &connection);

} // namespace SessionSettings

} // namespace ombrel::editors::add::util
