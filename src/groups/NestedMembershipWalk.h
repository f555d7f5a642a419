#pragma once

#include "groups/util/MemberOfDO.h"
#include "groups/util/MembersDO.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace ombrel::export_::reports {
class GroupReader;
}

namespace ombrel::groups {

class GroupReaders;

// One walk of the nested views ("Member Of (Nested)" and "Members (Nested)") on the worker
// thread: the direct memberships, then everything inherited through groups at any depth,
// walked by the report runner's walker (export_::reports::NestedMembership), so the views
// and the nested exports list the same rows.
class NestedMembershipWalk
{
public:
    using MemberOfDONested = util::MemberOfDONested;
    using MembersDO = util::MembersDO;

    enum class Kind { MemberOf, Members };

    struct Reads
    {
        // The entry's direct memberships (paged read of memberOf, or of the group's members).
        std::function<QList<MembersDO>()> direct;
        // The entry's primaryGroupID when none was given (member-of walk only); may be empty.
        std::function<std::optional<QString>()> primaryGroup;
        // One level of the walk (the un-paged reads with the group filter).
        export_::reports::GroupReader *levels = nullptr;
    };

    struct Progress
    {
        std::function<void(int maximum)> setMaximum;  // direct memberships + 2
        std::function<void(int position)> setPosition;
    };

    struct Result
    {
        QList<MemberOfDONested> walkOrder;  // as found: the order of the copies
        QList<MemberOfDONested> sorted;     // by name, letter case ignored (stable): the table
        int totalCount = 0;
        int filteredCount = 0;              // rows flagged duplicate
        bool cancelled = false;
        // The primary group actually used (read from the directory when none was given).
        std::optional<QString> adPrimaryGroup;
    };

    // The reads of a connection tab for this kind of walk.
    static Reads readsOf(GroupReaders &readers, Kind kind, const QString &dn);

    // Walks. The member-of walk starts with the primary-group row (getAccountFlags of the
    // primary group, "Primary Group", "Self") when there is a primary group. A stopped walk
    // (cancel set) answers cancelled and nothing else. A directory failure propagates.
    static Result run(Kind kind, const QString &dn, std::optional<QString> adPrimaryGroup, const Reads &reads,
                      const std::atomic<bool> *cancel, const Progress &progress = {});
};

} // namespace ombrel::groups
