/*
 * Runs one nested membership walk in two stages. readsOf binds the directory reads of one entry to
 * callables, and run calls them in a fixed order: the primary group, the direct memberships, then
 * the recursive walker that yields the rows to be counted. The cancel flag is polled after the
 * direct read and after the walk, and the walker gets it too.
 */
#include "NestedMembershipWalk.h"

#include "GroupReaders.h"
#include "MembershipRules.h"
#include "ShowNestedMemberOfListDialog.h"
#include "export/reports/NestedMembership.h"

#include <QLoggingCategory>

namespace ombrel::groups {

Q_LOGGING_CATEGORY(lcNestedWalk, "ombrel.groups.nested")

using export_::reports::NestedMembership;

NestedMembershipWalk::Reads NestedMembershipWalk::readsOf(GroupReaders &readers, Kind kind, const QString &dn)
{
    // The callables keep a reference to the readers but a copy of the DN, so the readers must
    // outlive the returned Reads.
    Reads reads;
    reads.levels = &readers;
    if (kind == Kind::MemberOf) {
        reads.direct = [&readers, dn] { return readers.MemberOfListForGroups(dn, QStringLiteral("(objectclass=*)")); };
        reads.primaryGroup = [&readers, dn] { return readers.getPrimaryGroupNoPrc(dn); };
    } else {
        // primaryGroup stays empty for this kind; run tests for that before calling it.
        reads.direct = [&readers, dn] { return readers.MemberListForGroups(dn, GroupReaders::groupFilter); };
    }
    return reads;
}

NestedMembershipWalk::Result NestedMembershipWalk::run(Kind kind, const QString &dn, std::optional<QString> adPrimaryGroup,
                                                       const Reads &reads, const std::atomic<bool> *cancel,
                                                       const Progress &progress)
{
    Result result;
    const auto stopped = [cancel] { return cancel && cancel->load(); };
    // A primary group given by the caller wins; the directory is asked only when there is none.
    if (kind == Kind::MemberOf && !adPrimaryGroup && reads.primaryGroup) {
        try {
            adPrimaryGroup = reads.primaryGroup();
        } catch (const std::exception &e) {
            // Without its primary group the walk still lists the entry's groups.
            qCDebug(lcNestedWalk, "primary group of %s: %s", qPrintable(dn), e.what());
        }
    }
    result.adPrimaryGroup = adPrimaryGroup;
    const QList<MembersDO> direct = reads.direct ? reads.direct() : QList<MembersDO>();
    // With 3 direct memberships the maximum is 5. Position 1 marks the direct read as done, and
    // the steps report index + 2, so index 0 moves on to 2.
    if (progress.setMaximum)
        progress.setMaximum(int(direct.size()) + 2);
    if (progress.setPosition)
        progress.setPosition(1);
    if (stopped()) {
        result.cancelled = true;
        return result;
    }

    NestedMembership walk(*reads.levels,
                          kind == Kind::MemberOf ? NestedMembership::Variant::MemberOf : NestedMembership::Variant::Members,
                          cancel);
    // The leading row is set before createNestedList runs. A primary group "513" puts "CN=Domain
    // Users" in it.
    if (kind == Kind::MemberOf && adPrimaryGroup) {
        walk.setLeadingRow(MemberOfDONested(ShowNestedMemberOfListDialog::getAccountFlags(adPrimaryGroup).value_or(QString()),
                                            MembershipRules::primaryGroupMarker, NestedMembership::self));
    }
    walk.setDirectStep([&](int index) {
        if (progress.setPosition)
            progress.setPosition(index + 2);
    });
    result.sorted = walk.createNestedList(direct, dn);
    // A walk stopped midway may have found only some of the rows, so the whole result is replaced
    // rather than shown as complete.
    if (stopped()) {
        result = Result();
        result.cancelled = true;
        return result;
    }
    result.walkOrder = walk.memberListRecursive();
    result.totalCount = int(result.sorted.size());
    for (const MemberOfDONested &row : std::as_const(result.walkOrder))
        result.filteredCount += row.duplicate ? 1 : 0;
    return result;
}

} // namespace ombrel::groups
