#pragma once

#include "GroupSearchState.h"
#include "export/reports/NestedMembership.h"
#include "groups/util/GroupsDO.h"
#include "groups/util/MemberOfDO.h"
#include "groups/util/MembersDO.h"
#include "ldap/LDAPSearchConstraints.h"
#include "ldap/LDAPSearchResults.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ombrel::browser {
class OmbrelAttribute;
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::groups {

// The group readers of one connection tab for one search or walk: who is in a group, which
// groups an entry is in, every group of the directory. They read through the tab's own
// session (re-established first when it has none) on the caller's worker thread, and stop
// between entries once the run's token is set (GroupSearchState).
//
// A lost connection throws ldap::LDAPException from every reader. The windows' reads (the
// paged member and memberOf reads, the group lists) throw every other failure too (a refused
// search, a DN that does not exist, a limit), so that it reaches the user instead of an empty
// list; only a referral to another server is skipped. The walks' reads (NoPrc) skip what the
// server says about one entry (gone, elsewhere, no access): that member yields no records.
class GroupReaders : public export_::reports::GroupReader
{
public:
    using MembersDO = util::MembersDO;
    using MemberOfDO = util::MemberOfDO;
    using GroupsDO = util::GroupsDO;

    // "(|(objectClass=groupofnames)(objectClass=groupofuniquenames)(objectClass=group)(objectClass=groupOfURLs))"
    static const QString groupFilter;
    static const QString sizeLimitAdvice;  // " Please login with an admin account to view members and groups"

    GroupReaders(std::shared_ptr<browser::OmbrelBrowser> browser, GroupSearchState::Token token);

    bool cancelled() const { return m_token && m_token->load(); }
    const std::shared_ptr<browser::OmbrelBrowser> &browser() const { return m_browser; }

    // ---- the entry's own values ----
    // One record per value of member, uniqueMember and memberURL of the entry, paged when
    // paged results are on (and the server is no eDirectory), limited by the main window's
    // Max Results; a group of more than 1,500 members sent in ranges is read whole.
    QList<MembersDO> MemberListForGroups(const QString &dn, const QString &filter,
                                         const std::optional<QStringList> &controlOids = std::nullopt);
    // The same members as the rows of the members window, each row's name and DN made once
    // (no record in between), the rows one after another in one block.
    std::vector<util::MemberOfDONested> MemberRowsForGroups(const QString &dn, const QString &filter);
    // The same for memberOf.
    QList<MembersDO> MemberOfListForGroups(const QString &dn, const QString &filter,
                                           const std::optional<QStringList> &controlOids = std::nullopt);
    // The same reads under the session's own settings, no control, with the group filter
    // (the walks' reads: an entry that is no group gives no records).
    QList<MembersDO> MemberListForGroupsNoPrc(const QString &dn) override;
    QList<MembersDO> MemberOfListForGroupsNoPrc(const QString &dn) override;
    QStringList allValues(const QString &dn, const QString &attribute) override;
    // The entry's primaryGroupID, or none (none as well when the run is stopped).
    std::optional<QString> getPrimaryGroupNoPrc(const QString &dn);
    // The value of the first "primaryGroupID" row (name compared ignoring case) on an
    // Active Directory or AD LDS tab; none elsewhere or without such a row.
    static std::optional<QString> getPrimaryGroupId(const QList<browser::OmbrelAttribute> &rows, bool adOrAdam);

    // ---- lists of groups ----
    // The connection's search settings with no result limit and the group search time limit
    // of the settings as server and client time limit. Throws LDAPException 89 for a
    // definition whose time-out or entry limit is no number.
    ldap::LDAPSearchConstraints getConnectionConstraintForGroup() const;
    // The groups below one base (subtree, member values read whole), in the server's order.
    // A base that held a group is remembered for the next ChildListForAllGroups.
    QList<GroupsDO> ChildListForGroups(const QString &base, const QString &filter);
    // Every group of the connection, sorted by name (letter case ignored, stable): below the
    // connection's group containers when that limit is on and holds a container; else below
    // the bases remembered from an earlier list; else below every naming context, remembering
    // those that held groups (a list that found none, or failed, is not kept, so a failed
    // search never hides the groups for the rest of the session). Any failure of a base (or of
    // the naming contexts' read) ends the list with that failure; a size limit over the naming
    // contexts with the message + " - " + sizeLimitAdvice. A naming context that holds no
    // entry (no such object) or refers elsewhere has no groups.
    QList<GroupsDO> ChildListForAllGroups(const QString &filter);
    // The Active Directory domain's groups whose DN is not, as exact text, the dn of one of
    // the given rows; server order. Not stopped by the token.
    QList<MemberOfDO> getAllADGroups(const QList<MemberOfDO> &leaveOut);

    // The group containers stored for the connection, one record per DN in stored order.
    static QList<MembersDO> specificContinerList(const QString &connectionName);

private:
    std::shared_ptr<ldap::LDAPConnection> session() const;
    QList<MembersDO> readValues(const QString &dn, const QString &filter, const QStringList &attributes, bool paged,
                                const std::optional<QStringList> &controlOids);
    // The values of the attributes of the entries found, handed to `take` one attribute at a
    // time, as readValues reads them.
    void readValueLists(const QString &dn, const QString &filter, const QStringList &attributes, bool paged,
                        const std::optional<QStringList> &controlOids,
                        const std::function<void(const ldap::ValueList &)> &take);
    std::shared_ptr<GroupSearchState> state() const;

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    GroupSearchState::Token m_token;
};

} // namespace ombrel::groups
