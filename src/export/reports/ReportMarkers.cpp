/*
 * Maps the marker OIDs of a statement's control list to report flags and keeps them out of the
 * controls to send. One static table pairs each marker with its flags; recognising, interpreting
 * and stripping all read it, so a marker added there is known to all three. removeSortControls
 * picks the variant from a list, and stripMarkers filters a list without regard to which marker
 * was picked.
 */
#include "ReportMarkers.h"

#include <algorithm>

namespace ombrel::export_::reports {

namespace {

// The day filters judge merged rows, so their markers set showHighest too, which makes
// mergesControllers() true for them.
ReportFlags highestAnd(bool ReportFlags::*day)
{
    ReportFlags flags;
    flags.showHighest = true;
    flags.*day = true;
    return flags;
}

} // namespace

int ReportFlags::notLoggedInDays() const
{
    // The shortest period wins if several flags are set.
    if (notLoggedIn7Days)
        return 7;
    if (notLoggedIn30Days)
        return 30;
    if (notLoggedIn60Days)
        return 60;
    if (notLoggedIn90Days)
        return 90;
    if (notLoggedIn120Days)
        return 120;
    if (notLoggedIn150Days)
        return 150;
    if (notLoggedIn180Days)
        return 180;
    return 0;
}

const QList<ReportMarker> &ReportMarkers::table()
{
    static const QList<ReportMarker> markers{
        {"1.2.940.113558", ReportFlags{.showHighest = true}},
        {"1.2.940.113559", ReportFlags{.showLowest = true}},
        {"1.2.940.113568", ReportFlags{.showGroupNestedMembers = true}},
        {"1.2.940.113569", ReportFlags{.showUserMemberOf = true}},
        {"1.2.840.113579", highestAnd(&ReportFlags::notLoggedIn7Days)},
        {"1.2.840.113589", highestAnd(&ReportFlags::notLoggedIn30Days)},
        {"1.2.840.113599", highestAnd(&ReportFlags::notLoggedIn60Days)},
        {"1.2.840.113609", highestAnd(&ReportFlags::notLoggedIn90Days)},
        {"1.2.840.113619", highestAnd(&ReportFlags::notLoggedIn120Days)},
        {"1.2.840.113629", highestAnd(&ReportFlags::notLoggedIn150Days)},
        {"1.2.840.113639", highestAnd(&ReportFlags::notLoggedIn180Days)},
        {"1.2.840.113649", highestAnd(&ReportFlags::neverLoggedIn)},
    };
    return markers;
}

bool ReportMarkers::isMarker(const QString &oid)
{
    const QString trimmed = oid.trimmed();
    for (const ReportMarker &marker : table()) {
        if (trimmed == QLatin1String(marker.oid))
            return true;
    }
    return false;
}

ReportMarkers::Interpretation ReportMarkers::removeSortControls(const std::optional<QStringList> &controls)
{
    Interpretation out;
    if (!controls)
        return out;
    QStringList copy = *controls;
    // The table's order decides, not the list's: given 1.2.940.113559 and then 1.2.940.113558, the
    // latter is found first, so showHighest is set and 1.2.940.113559 stays in the list.
    for (const ReportMarker &marker : table()) {
        const QString oid = QLatin1String(marker.oid);
        const auto found = std::find_if(copy.begin(), copy.end(),
                                        [&oid](const QString &given) { return given.trimmed() == oid; });
        if (found != copy.end()) {
            out.flags = marker.flags;
            copy.erase(found);
            break;
        }
    }
    // A list that held just the marker comes back empty but present, unlike an absent one.
    out.additionalControls = copy;
    return out;
}

QStringList ReportMarkers::stripMarkers(const QStringList &oids)
{
    QStringList out;
    for (const QString &oid : oids) {
        const QString trimmed = oid.trimmed();
        if (!trimmed.isEmpty() && !isMarker(trimmed))
            out << trimmed;
    }
    return out;
}

} // namespace ombrel::export_::reports
