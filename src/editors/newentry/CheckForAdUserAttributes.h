#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace ombrel::editors::newentry {

// The attributes a copied Active Directory entry keeps when the new-entry wizard shows one of
// its Active Directory screens: one list per kind, names compared ignoring letter case. The
// copied entry's identity and history (GUID, SID, time stamps, logon counters) are not on
// them and stay behind.
class CheckForAdUserAttributes
{
public:
    using Test = std::function<bool(browser::OmbrelAttribute &row)>;

    static const QStringList userAttributes;   // users, inetOrgPersons and contacts
    static const QStringList otherAttributes;  // groups, computers, containers, shared folders

    // Whether the row's name is on the user list. A kept "userAccountControl" row is set to
    // "512" (a normal enabled account): the user screen writes the final flags on Finish.
    static bool checkUserAttributes(browser::OmbrelAttribute &row);
    static bool checkGroupAttributes(browser::OmbrelAttribute &row);
    static bool checkComputerAttributes(browser::OmbrelAttribute &row);
    static bool checkContainerAttributes(browser::OmbrelAttribute &row);
    static bool checkSharedFolderAttributes(browser::OmbrelAttribute &row);

    // The rows the test admits, in their order; all rows unchanged when it admits none.
    static QList<browser::OmbrelAttribute> narrow(const QList<browser::OmbrelAttribute> &rows, const Test &test);
};

} // namespace ombrel::editors::newentry
