#pragma once

#include "ldap/LDAPModification.h"

#include <QList>
#include <QString>

#include <functional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::progressmonitor {

struct EntryOperationTarget;

// The requests that put a member into a group or take it out, in the form of the server:
// - Active Directory and AD LDS: the group's `member` (when the schema defines it);
// - a schema with none of the back links `groupMembership`, `securityEquals` and exactly one
//   of `uniqueMember`, `equivalentToMe` (OpenLDAP-style): the member attribute of the
//   group's object class (`member` for groupOfNames, `uniqueMember` for groupOfUniqueNames,
//   `memberUid` with the member's `uid` value for posixGroup, `memberURL` for groupOfURLs);
// - any other schema: `groupMembership` and `securityEquals` = group DN on the member, then
//   `uniqueMember` and `equivalentToMe` = member DN on the group, each where defined.
// With nothing to send the change fails ("Unable to change group membership", 16, "No
// uniquemember attribute available") before any request. A member taken out of an
// OpenLDAP-style group is taken out of the attribute that holds it.
struct GroupMembershipRequests
{
    QList<ldap::LDAPModification> memberSide;
    QList<ldap::LDAPModification> groupSide;

    // `groupMemberAttribute` names the member attribute of the group's object class; it is
    // asked only for the OpenLDAP-style form. `memberUid` gives the member's uid value, asked
    // only when that attribute is `memberUid`; without a uid nothing is sent.
    static GroupMembershipRequests build(const EntryOperationTarget &target, const QString &userDn,
                                         const QString &groupDn, ldap::LDAPModification::Op op,
                                         const std::function<QString()> &groupMemberAttribute,
                                         const std::function<QString()> &memberUid = {});
    // The member attribute of the group's object classes, read from the directory.
    static QString returnGroupTypeClass(ldap::LDAPConnection &connection, const QString &groupDn);
    // The uid value that names the member in a posixGroup: the value of its RDN when the RDN
    // is a uid, else its first uid value; empty when it has none (or cannot be read).
    static QString memberUidOf(ldap::LDAPConnection &connection, const QString &userDn);
    // Of member and uniqueMember, the one of the group that holds the member's DN (`preferred`
    // first); `preferred` when none does or the group cannot be read.
    static QString attributeHolding(ldap::LDAPConnection &connection, const QString &groupDn, const QString &memberDn,
                                    const QString &preferred);
    // Builds and sends the requests (member side first, then the group side). A failed group
    // side after an added member side takes the member's back links away again.
    static void send(const EntryOperationTarget &target, const QString &userDn, const QString &groupDn,
                     ldap::LDAPModification::Op op);
};

} // namespace ombrel::progressmonitor
