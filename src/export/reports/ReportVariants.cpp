/*
 * Runs the two report variants that need more than a plain search: the merge over domain
 * controllers and the nested membership lists. Both get their rows through the search function of
 * the context, convert them to shared rows for the helper class that does the work, and convert
 * the result back. In the merge, the helper calls back into lambdas that fill the result while it
 * runs; in the nested variant, the search is finished before the walk starts.
 */
#include "ReportVariants.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/reports/NestedMembership.h"
#include "ldap/LDAPConnection.h"

#include <algorithm>

namespace ombrel::export_::reports {

namespace {

using SharedRows = util::CommonUtil::ReportRows;

// The merge and the nested lists work on shared rows; the runner hands on plain ones.
SharedRows shared(const QList<ReportsDO> &rows)
{
    // Every row is copied, so what the merge or the walk changes does not reach the rows passed
    // in.
    SharedRows out;
    out.reserve(rows.size());
    for (const ReportsDO &row : rows)
        out.append(std::make_shared<ReportsDO>(row));
    return out;
}

QList<ReportsDO> plain(const SharedRows &rows)
{
    QList<ReportsDO> out;
    out.reserve(rows.size());
    // Each pointer is dereferenced unchecked, so the list must not hold a null row.
    for (const auto &row : rows)
        out.append(*row);
    return out;
}

int widestRow(const QList<ReportsDO> &rows)
{
    int widest = 0;
    for (const ReportsDO &row : rows)
        widest = std::max(widest, int(row.ombrelAttributeArray.size()));
    return widest;
}

ldap::LDAPException notConnected()
{
    return ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                            QStringLiteral("The connection is closed"));
}

} // namespace

// Newest is also the answer when both flags or neither is set.
LastLogonMerge::Mode ReportVariants::mergeMode(const ReportFlags &flags)
{
    return flags.showLowest && !flags.showHighest ? LastLogonMerge::Mode::Oldest : LastLogonMerge::Mode::Newest;
}

LastLogonMerge::DayFilter ReportVariants::dayFilter(const ReportFlags &flags)
{
    using F = LastLogonMerge::DayFilter;
    // Must come before the switch: notLoggedInDays() returns 0 for neverLoggedIn, which would end
    // in None.
    if (flags.neverLoggedIn)
        return F::NeverLoggedIn;
    switch (flags.notLoggedInDays()) {
    case 7: return F::Days7;
    case 30: return F::Days30;
    case 60: return F::Days60;
    case 90: return F::Days90;
    case 120: return F::Days120;
    case 150: return F::Days150;
    case 180: return F::Days180;
    default: return F::None;
    }
}

QString ReportVariants::connectingText(const QString &controller)
{
    return QStringLiteral("Connecting to: ") + controller + QStringLiteral("....");
}

ReportRows ReportVariants::merge(const ReportVariantRequest &request, const ReportVariantContext &context)
{
    // The lambdas below hold this by reference, so the merge request must not be used after this
    // method returns.
    ReportRows out;
    const std::shared_ptr<browser::OmbrelBrowser> browser = context.browser;

    LastLogonMerge::Request merge;
    merge.mode = mergeMode(request.flags);
    merge.controllers = request.controllers;
    // Rows go back to the merge, while column count and read errors bypass it and gather in out.
    // The size limit is passed on as a plain yes or no, because its row number counts one search
    // and means nothing for the merged list.
    merge.search = [&](const LastLogonMerge::SessionPtr &session) {
        const ReportRows part = context.search(session, request.base, request.scope, request.filter, request.attributes);
        out.columnCount = std::max(out.columnCount, part.columnCount);
        out.readErrors.append(part.readErrors);
        return LastLogonMerge::SearchResult{shared(part.rows), part.sizeLimitAt.has_value()};
    };
    // Each controller gets a session of its own from a copy of the tab's definition; the
    // tab's session and definition stay as they are for every other command on the tab.
    if (const auto definition = browser->getConnectionDO())
        merge.openSession = LastLogonMerge::sessionsFrom(definition);
    else
        merge.openSession = [](const QString &) -> LastLogonMerge::SessionPtr { throw notConnected(); };
    merge.tabSession = [browser] { return browser->sessionForWork(); };
    merge.refreshDisplay = LastLogonMerge::dateDisplayFor(browser->connectionName());
    merge.cancel = context.cancel;
    merge.connecting = [&context](int index, const QString &controller) {
        if (context.setBar)
            context.setBar(index);
        if (context.setStep)
            context.setStep(connectingText(controller));
    };
    merge.statusError = [&out](const QString &text) { out.statusErrors.append(text); };

    const LastLogonMerge::Outcome outcome = LastLogonMerge::run(merge);
    // The filter runs after the merge, so an entry is judged by its merged value: with a 7 day
    // filter, a logon 40 days ago on one controller and 2 days ago on another counts as 2 days.
    out.rows = plain(LastLogonMerge::applyDayFilter(outcome.rows, dayFilter(request.flags)));
    // A merged row may carry the attributes of several controllers.
    out.columnCount = std::max(out.columnCount, widestRow(out.rows));
    // The number reported is that of the rows left after merging and filtering.
    if (outcome.sizeLimitExceeded)
        out.sizeLimitAt = int(out.rows.size());
    // A run the user cancelled before the first controller needs no explanation.
    if (out.rows.isEmpty() && outcome.reason && !outcome.failed.isEmpty())
        out.emptyReason = outcome.reason;
    return out;
}

ReportRows ReportVariants::nested(const ReportVariantRequest &request, const ReportVariantContext &context)
{
    // The empty session selects the tab's own, the same one the groups are read on below.
    ReportRows out = context.search({}, request.base, request.scope, request.filter, request.attributes);
    const std::shared_ptr<ldap::LDAPConnection> session = context.browser->sessionForWork();
    if (!session)
        throw notConnected();

    // The table's columns: the tab's fixed keys, then every key the rows carry, in the order
    // first met; the walk drops the membership keys and adds its own.
    QStringList keys = context.browser->reportingList();
    // With the fixed key AAACdn and rows carrying cn, mail and then mail, sn, the keys become
    // AAACdn, cn, mail, sn.
    for (const ReportsDO &row : std::as_const(out.rows)) {
        for (const browser::OmbrelAttribute &cell : row.ombrelAttributeArray) {
            if (!cell.reportingAttribute.isEmpty() && !keys.contains(cell.reportingAttribute))
                keys.append(cell.reportingAttribute);
        }
    }

    SessionGroupReader reader(session, context.cancel);
    // The walk works through the reader, so the reader has to be declared first and outlive it.
    // MemberOf wins if both flags are set.
    NestedMembership walk(reader,
                          request.flags.showUserMemberOf ? NestedMembership::Variant::MemberOf
                                                         : NestedMembership::Variant::Members,
                          context.cancel);
    NestedMembership::Progress progress;
    progress.setMaximum = context.setBarMaximum;
    progress.setPosition = context.setBar;
    progress.step = [&context](int position, const QString &text) {
        if (context.setBar)
            context.setBar(position);
        if (context.setStep)
            context.setStep(text);
    };
    SharedRows rows = shared(out.rows);
    // The walk changes rows and keys in place, so both are copied into out only after it has
    // returned.
    out.columnCount = walk.ChildListForNestedGroupMembers(rows, keys, progress);
    out.rows = plain(rows);
    out.reportingList = keys;
    return out;
}

} // namespace ombrel::export_::reports
