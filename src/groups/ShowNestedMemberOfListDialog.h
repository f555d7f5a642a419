#pragma once

#include <QString>

#include <optional>

namespace ombrel::groups {

// The nested member-of view of one entry. Its window lives under ui/; what code without
// widgets shares of it is here: the names of the built-in Active Directory groups that a
// primaryGroupID designates.
class ShowNestedMemberOfListDialog
{
public:
    static constexpr int DomainUsers = 513;
    static constexpr int DomainGuests = 514;
    static constexpr int DomainComputers = 515;
    static constexpr int DomainControllers = 516;
    static const QString DomainUsersGroup;       // "CN=Domain Users"
    static const QString DomainGuestsGroup;      // "CN=Domain Guests"
    static const QString DomainComputersGroup;   // "CN=Domain Computers"
    static const QString DomainControllersGroup; // "CN=Domain Controllers"

    // The first RDN of the built-in group a primaryGroupID names (513 "CN=Domain Users", 514,
    // 515, 516). Any other number, and a text that is no decimal 32-bit integer (digits with
    // an optional leading minus and nothing else), comes back unchanged; absent stays absent.
    static std::optional<QString> getAccountFlags(const std::optional<QString> &primaryGroupId);
};

} // namespace ombrel::groups
