#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::export_::reports {

// The report variant a statement's control list asks for. Every flag starts false.
struct ReportFlags
{
    bool showHighest = false;             // newest value over all domain controllers
    bool showLowest = false;              // oldest value over all domain controllers
    bool showGroupNestedMembers = false;  // nested members of groups
    bool showUserMemberOf = false;        // nested groups of entries
    bool notLoggedIn7Days = false;
    bool notLoggedIn30Days = false;
    bool notLoggedIn60Days = false;
    bool notLoggedIn90Days = false;
    bool notLoggedIn120Days = false;
    bool notLoggedIn150Days = false;
    bool notLoggedIn180Days = false;
    bool neverLoggedIn = false;

    // The rows of all domain controllers merged per entry.
    bool mergesControllers() const { return showHighest || showLowest; }
    // The nested list builder (members or memberships).
    bool nestedMembership() const { return showGroupNestedMembers || showUserMemberOf; }
    // The days of the not-logged-on filter (7 ... 180); 0 for none (also for neverLoggedIn).
    int notLoggedInDays() const;

    bool operator==(const ReportFlags &) const = default;
};

// One pseudo OID of a statement's "add ldapcontrols(...)" clause that chooses a report
// variant instead of being a control.
struct ReportMarker
{
    const char *oid;
    ReportFlags flags;
};

// The report markers and how a control list is read for them. No server ever sees a marker:
// every request strips all of them (stripMarkers), whatever variant the first one chose.
class ReportMarkers
{
public:
    // The markers in the order they are looked for.
    static const QList<ReportMarker> &table();
    static bool isMarker(const QString &oid);

    struct Interpretation
    {
        ReportFlags flags;
        // The list with the interpreted marker taken out once, in its given order; absent
        // when the given list was absent.
        std::optional<QStringList> additionalControls;
    };
    // The first marker of the table found in the list sets its flags (every other flag stays
    // cleared) and one occurrence of it is removed; a second marker stays in the list (it
    // chooses nothing, and stripMarkers keeps it from the server).
    static Interpretation removeSortControls(const std::optional<QStringList> &controls);

    // The OIDs to send as controls: trimmed, blanks dropped, every known marker removed.
    static QStringList stripMarkers(const QStringList &oids);
};

} // namespace ombrel::export_::reports
