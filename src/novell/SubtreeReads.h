#pragma once

#include "ldap/LDAPEntry.h"

#include <QList>
#include <QString>

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::progressmonitor {
class SuperProgressBar;
}

namespace ombrel::novell {

// What the subtree reader and deleter share: the one-level read of a container and the
// container test.
class SubtreeReads
{
public:
    // An entry is a container when its "entryFlags" has the bit of value 4; without
    // "entryFlags", when its "hasSubordinates" is "true" in any letter case.
    static bool isContainer(const ldap::LDAPEntry &entry);

    // The entries one level below dn ("(objectclass=*)", attributes "entryFlags" and
    // "hasSubordinates", no time or size limit of the client, no paging control, aliases not
    // dereferenced, ManageDsaIT), in the server's order. A failed read, and a read the server cut short (its own size limit),
    // is shown in the error dialog with "Abort" titled `errorTitle`; "Abort" cancels the
    // operation. The entries received before a cut stay in the list.
    static QList<ldap::LDAPEntry> readOneLevel(ldap::LDAPConnection &connection, const QString &dn,
                                               progressmonitor::SuperProgressBar &operation,
                                               const QString &errorTitle);
};

} // namespace ombrel::novell
