#pragma once

#include "DirectoryServices.h"

#include "ldap/LDAPEntry.h"
#include "ldap/LDAPModification.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace ombrel::progressmonitor {

struct EntryOperationTarget;

// How a prepared entry is added, by the kind of directory. For Active Directory and AD LDS a
// user's password, account flags and groups never travel with the add: the user is added
// disabled without a password, the password and flags follow in one modify (over TLS; or
// through the platform layer's password set), and then the groups. A password step that
// fails deletes the half-made user again.
class EntryCreationRoutes
{
public:
    enum class Kind { ActiveDirectory, Adam, Other };

    // normal account 0x200 + password not required 0x20 + password expired 0x800000 +
    // account disabled 0x2: what a user with a password is added with.
    static constexpr qlonglong newUserAccountControl = 0x200 + 0x20 + 0x800000 + 0x2;

    // What the routes send for one entry.
    struct Plan
    {
        ldap::LDAPEntry add;                       // the entry as added
        QList<ldap::LDAPModification> afterAdd;    // one modify after the add (empty: none)
        std::optional<QString> password;           // the initial password, when set after the add
        QStringList groups;                        // memberOf values, joined after the add
        bool user = false;
    };

    // The requests for the entry on that kind of directory (no request is sent).
    static Plan plan(const ldap::LDAPEntry &entry, Kind kind);
    // The AD LDS account values of a userAccountControl: msDS-UserAccountDisabled ("TRUE"
    // with the disabled bit 0x2) and msDS-UserDontExpirePassword ("TRUE" with 0x10000).
    static QPair<QString, QString> adamAccountFlags(qlonglong userAccountControl);

    // The outcome of one entry.
    enum class Outcome { Created, Refused };

    // Adds the entry by its route; Refused when a route refused it (after telling why) or a
    // password step of the platform layer failed. Directory failures of the add and of the
    // TLS password step are thrown (the half-made user deleted first).
    static Outcome create(const EntryOperationTarget &target, const DirectoryServices &services,
                          const ldap::LDAPEntry &entry);
    // The connection's domain: the host name after its first dot (the host name without one).
    static QString getDomainStringFromHostName(const QString &hostName);
};

} // namespace ombrel::progressmonitor
