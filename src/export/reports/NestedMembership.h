#pragma once

#include "groups/util/MemberOfDO.h"
#include "groups/util/MembersDO.h"
#include "util/CommonUtil.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::export_::reports {

// Reads one level of a membership walk. An entry that is not a group (see
// NestedMembership::groupFilter) gives no records. Directory failures of the request itself
// propagate (ldap::LDAPException); failures on single entries of the answer are skipped.
class GroupReader
{
public:
    virtual ~GroupReader() = default;
    // One record per value of member, uniqueMember and memberURL of the group at dn.
    virtual QList<groups::util::MembersDO> MemberListForGroupsNoPrc(const QString &dn) = 0;
    // One record per memberOf value of the group at dn.
    virtual QList<groups::util::MembersDO> MemberOfListForGroupsNoPrc(const QString &dn) = 0;
    // Every value of one attribute of the entry at dn, whatever its count (for a report row
    // whose server sent the attribute in ranges, "member;range=0-1499").
    virtual QStringList allValues(const QString &dn, const QString &attribute) = 0;
};

// The group reader on one session (the session of the tab the run started on): base-scope
// reads under the session's own search settings, without controls; values an Active
// Directory server sends in ranges (more than 1,500) are read to the end.
class SessionGroupReader : public GroupReader
{
public:
    explicit SessionGroupReader(std::shared_ptr<ldap::LDAPConnection> session,
                                const std::atomic<bool> *cancel = nullptr);

    QList<groups::util::MembersDO> MemberListForGroupsNoPrc(const QString &dn) override;
    QList<groups::util::MembersDO> MemberOfListForGroupsNoPrc(const QString &dn) override;
    QStringList allValues(const QString &dn, const QString &attribute) override;

private:
    QList<groups::util::MembersDO> read(const QString &dn, const QStringList &attributes);

    std::shared_ptr<ldap::LDAPConnection> m_session;
    const std::atomic<bool> *m_cancel;
};

// The nested-membership report: every report row's membership values (member for the
// members variant, memberOf for the member-of variant) are replaced by the direct ones and
// those inherited through groups at any depth, each inherited value followed by the chain of
// groups it comes through. The walk is iterative (no depth limit, no stack growth), visits
// each group once per row (which also ends every cycle) and keeps the order of a depth-first
// walk: a group's inherited values come before the group itself.
class NestedMembership
{
public:
    using Rows = util::CommonUtil::ReportRows;
    using MemberOfDONested = groups::util::MemberOfDONested;
    using MembersDO = groups::util::MembersDO;

    enum class Variant { Members, MemberOf };

    // "(|(objectClass=groupofnames)(objectClass=groupofuniquenames)(objectClass=group)(objectClass=groupOfURLs))"
    static const QString groupFilter;
    // Separator of the group DNs of an inheritance path.
    static const QString pathSeparator;  // "#45#"
    static const QString self;           // "Self": the path of a direct membership

    // Progress of the run (called on the worker thread; the caller posts to its window).
    struct Progress
    {
        std::function<void(int maximum)> setMaximum;
        // Position and the step text ("Searching for Nested Members of : " + DN).
        std::function<void(int position, const QString &text)> step;
        std::function<void(int position)> setPosition;
    };

    NestedMembership(GroupReader &reader, Variant variant, const std::atomic<bool> *cancel = nullptr);

    // "member" or "memberOf".
    QString membershipAttribute() const;

    // Replaces the membership attributes of every row (in place) by the expanded list and
    // registers the column keys in reportingList (keys of the membership attribute found
    // there before are dropped first). A row's primaryGroupID adds the name of its primary
    // group as one more value ("CN=Domain Users" for 513). Returns the column count of the
    // table: reportingList's size less 2. A directory failure of a group read propagates.
    int ChildListForNestedGroupMembers(Rows &rows, QStringList &reportingList, const Progress &progress = {});

    // The expanded memberships of one row from its direct ones: the direct ones ("Self") and
    // every inherited one, sorted by group name (letter case ignored, stable).
    QList<MemberOfDONested> createNestedList(const QList<MembersDO> &direct, const QString &rowDn);

    // The readable chain of a path: the first RDN of each group joined with " --> "; the
    // empty text for an absent or empty path and for "Self".
    static QString generateInheritedText(const std::optional<QString> &path);
    static bool checkIfExistInRecursiveList(const MemberOfDONested &member, const QList<MemberOfDONested> &list);

    // For the membership windows, which show the same walk:
    // the rows of the last createNestedList in the order the walk found them;
    const QList<MemberOfDONested> &memberListRecursive() const { return m_memberListRecursive; }
    // called before each direct membership is walked, with its index in the direct list;
    void setDirectStep(std::function<void(int index)> step) { m_directStep = std::move(step); }
    // a row that starts the walk's list (the primary group), taking part in no duplicate test.
    void setLeadingRow(std::optional<MemberOfDONested> row) { m_leadingRow = std::move(row); }

private:
    bool cancelled() const { return m_cancel && m_cancel->load(); }
    QList<MembersDO> readLevel(const QString &dn);
    // Walks below one direct group, appending what it finds to m_memberListRecursive.
    void recursiveMemberList(const QString &dn, const QString &path);
    void appendMember(const QString &dn, const QString &path);

    void visit(const QString &dn);
    bool visited(const QString &dn) const { return m_visited.contains(dn); }
    void resetWalk();

    GroupReader &m_reader;
    Variant m_variant;
    const std::atomic<bool> *m_cancel;
    // The walk's rows in the order found, and the DNs expanded so far (against cycles); the
    // sets answer "already there?" without going through the lists.
    QList<MemberOfDONested> m_memberListRecursive;
    QSet<QString> m_listed;
    QStringList m_toCheckAgainstList;
    QSet<QString> m_visited;
    std::function<void(int index)> m_directStep;
    std::optional<MemberOfDONested> m_leadingRow;
};

} // namespace ombrel::export_::reports
