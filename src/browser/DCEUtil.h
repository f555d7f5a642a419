#pragma once

#include "ldap/LDAPEntry.h"

#include <QList>

namespace ombrel::ldap {
class LDAPSearchResults;
}

namespace ombrel::browser {

// Container tests on search-result entries: whether a tree item gets an expander is decided
// from "hasSubordinates" (the standard operational attribute) and "entryFlags" (the entry
// flags of some directories).
class DCEUtil
{
public:
    // True when the entry carries "hasSubordinates" or "entryFlags" (values not looked at).
    static bool checkContainerAttribute(const ldap::LDAPEntry &entry);
    // "entryFlags" wins: its bit of value 4. Else "hasSubordinates" equal to "true" ignoring
    // case. A flags value that is no decimal number counts as not a container.
    static bool isContainer(const ldap::LDAPEntry &entry);
    // The child flag of a tree item: "true"/"false" when the entry tells, else unset.
    static std::optional<QString> childFlag(const ldap::LDAPEntry &entry);
    // The same tests on the first values of the two attributes (an empty text for one that
    // is carried without a value): whether the "entryFlags" value says container, whether
    // the "hasSubordinates" value does.
    static bool flagsSayContainer(const QString &entryFlags);
    static bool subordinatesSayContainer(const QString &hasSubordinates);
    // Every entry the search still delivers, in arrival order; an entry that fails (such as a
    // referral that is not followed) is written to the error output and skipped.
    static QList<ldap::LDAPEntry> searchResultsToVector(ldap::LDAPSearchResults &results);
};

} // namespace ombrel::browser
