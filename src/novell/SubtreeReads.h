#pragma once

#include "ldap/LDAPEntry.h"

#include <QList>
#include <QString>

#include <functional>

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::progressmonitor {
class SuperProgressBar;
}

namespace ombrel::novell {

// What the subtree readers and deleters share: the one-level read of a container, the test
// whether an entry's children must be read, and the deepest-first walk.
class SubtreeReads
{
public:
    // An entry is a container when its "entryFlags" has the bit of value 4; without
    // "entryFlags", when its "hasSubordinates" is "true" in any letter case.
    static bool isContainer(const ldap::LDAPEntry &entry);

    // Whether a walk must read the entry's children: unless its "entryFlags" or
    // "hasSubordinates" say it is a leaf. A server that returns neither (Active Directory)
    // tells a container only by a read of its children, so such an entry is read.
    static bool mayHaveChildren(const ldap::LDAPEntry &entry);

    // The entries one level below dn ("(objectclass=*)", attributes "entryFlags" and
    // "hasSubordinates", no time or size limit of the client, no paging control, aliases not
    // dereferenced, ManageDsaIT), in the server's order; a refused read, or one the server
    // cut short, throws its LDAPException.
    static QList<ldap::LDAPEntry> readChildren(ldap::LDAPConnection &connection, const QString &dn);
    // The same read appending to `into`, which keeps the entries received before a failure.
    static void readChildren(ldap::LDAPConnection &connection, const QString &dn, QList<ldap::LDAPEntry> &into);

    // readChildren for an entry operation: a failed read, and a read the server cut short (its
    // own size limit), is shown in the error dialog with "Abort" titled `errorTitle`; "Abort"
    // cancels the operation. The entries received before a cut stay in the list.
    static QList<ldap::LDAPEntry> readOneLevel(ldap::LDAPConnection &connection, const QString &dn,
                                               progressmonitor::SuperProgressBar &operation,
                                               const QString &errorTitle);

    struct Walk
    {
        std::function<QList<ldap::LDAPEntry>(const QString &dn)> children;
        std::function<void(const QString &dn)> visit;
        std::function<bool()> stopped;  // asked before each step; may be empty
    };
    // Visits each of `entries` after everything below it (depth first, post-order: children
    // a, B{b1, b2}, c give a, b1, b2, B, c), reading the children of every entry that may
    // have some. Ends as soon as `stopped` says so.
    static void deepestFirst(const QList<ldap::LDAPEntry> &entries, const Walk &walk);
};

} // namespace ombrel::novell
