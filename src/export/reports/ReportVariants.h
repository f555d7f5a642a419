#pragma once

#include "export/reports/LastLogonMerge.h"
#include "export/reports/ReportMarkers.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPException.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::export_::reports {

// What one report search (or a whole variant) produced.
struct ReportRows
{
    QList<ReportsDO> rows;
    // The largest number of cells in a row (the columns the table needs).
    int columnCount = 0;
    // Rows read when the server's (or the report's) size limit stopped the search.
    std::optional<int> sizeLimitAt;
    // Errors of single entries or of a search's end that left the rows read so far standing
    // (neither the size limit nor the ones that are quiet on the server's kind).
    QList<ldap::LDAPException> readErrors;
    // Texts for the main window's status line, in red, in the order they arose (a domain
    // controller left out of a merge, a controller's size limit).
    QStringList statusErrors;
    // Why a variant has no rows to show (no domain controller answered).
    std::optional<QString> emptyReason;
    // The table's column keys when the variant chose them (the nested membership lists).
    std::optional<QStringList> reportingList;
};

// The search of a report as a variant sees it.
struct ReportVariantRequest
{
    ReportFlags flags;
    // Empty for the whole directory (a report over "" or "RootDSE").
    QString base;
    int scope = 2;
    QString filter;
    QStringList attributes;
    // The report tab's domain controller list: the caption "--Domain Controllers--" first,
    // then the host names (absent: not read).
    std::optional<QStringList> controllers;
};

// What the runner lends a variant: the report's own tab (never the tab in front), the report
// search (rows numbered on from the run's last row and cells built as for a plain report; the
// markers never sent), the cancel flag and the progress window's bar and step line. Every
// function may be called from the worker the variant runs on.
struct ReportVariantContext
{
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // The report search on the given session (empty: the tab's own): under the base, or over
    // every naming context for an empty base. An LDAP failure that ends it is thrown.
    std::function<ReportRows(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &base, int scope,
                             const QString &filter, const QStringList &attributes)>
        search;
    // Set once the run is cancelled (never null).
    const std::atomic<bool> *cancel = nullptr;
    std::function<void(int position)> setBar;
    std::function<void(int maximum)> setBarMaximum;
    std::function<void(const QString &text)> setStep;
};

// The report variants that a statement's markers choose. Both run on the worker of the report
// runner, on the sessions of the report's own tab; an LDAP failure that ends one is thrown.
class ReportVariants
{
public:
    // The rows of every domain controller of the tab merged per entry (newest or oldest
    // value), then the not-logged-on filter. Each controller is read on a session of its own
    // made from a copy of the tab's connection definition; with fewer than two controllers
    // the report runs once on the tab's own session. A controller that fails is left out and
    // named in statusErrors; when none answered, emptyReason says why.
    static ReportRows merge(const ReportVariantRequest &request, const ReportVariantContext &context);

    // The report rows with their member (or memberOf) values replaced by the direct and the
    // inherited ones, the groups read on the tab's own session; the table's column keys come
    // back in reportingList and columnCount is their number less 2.
    static ReportRows nested(const ReportVariantRequest &request, const ReportVariantContext &context);

    // The merge mode and the day filter the flags ask for.
    static LastLogonMerge::Mode mergeMode(const ReportFlags &flags);
    static LastLogonMerge::DayFilter dayFilter(const ReportFlags &flags);
    // The step line before a domain controller is read: "Connecting to: <name>....".
    static QString connectingText(const QString &controller);
};

} // namespace ombrel::export_::reports
