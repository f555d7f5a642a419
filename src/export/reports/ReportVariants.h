#pragma once

#include "export/reports/ReportMarkers.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPException.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    // The variant is not part of this build: its name for the shared message.
    QString notBuilt;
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
};

// What the runner lends a variant: the report's own tab (never the tab in front), the report
// search under one base (rows numbered from 1 and cells built as for a plain report; the
// markers never sent), the cancel flag and the progress window's bar and step line. Every
// function may be called from the worker the variant runs on.
struct ReportVariantContext
{
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // The report search under one base on the given session (empty: the tab's own).
    std::function<ReportRows(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &base, int scope,
                             const QString &filter, const QStringList &attributes)>
        search;
    std::function<bool()> isCancelled;
    std::function<void(int position)> setBar;
    std::function<void(int maximum)> setBarMaximum;
    std::function<void(const QString &text)> setStep;
};

// A report variant: the rows of the whole report. An LDAP failure that ends it is thrown.
using ReportVariant = std::function<ReportRows(const ReportVariantRequest &, const ReportVariantContext &)>;

// The variants the report runner hands a search to when a marker chose one: the merge of all
// domain controllers' rows (with its day filter) and the nested membership lists. Until the
// program registers them, each answers with no rows and its name in `notBuilt`.
class ReportVariants
{
public:
    static void setMerge(ReportVariant variant);
    static void setNested(ReportVariant variant);
    // How many domain controllers a merge on the browser reads (the progress bar then has
    // one step per controller and one more); 0 while nothing is registered.
    static void setControllerCount(std::function<int(const std::shared_ptr<browser::OmbrelBrowser> &)> count);

    static ReportVariant merge();
    static ReportVariant nested();
    static int controllerCount(const std::shared_ptr<browser::OmbrelBrowser> &browser);

    static inline const QString mergeName = QStringLiteral("Last Logon over all Domain Controllers");
    static inline const QString nestedName = QStringLiteral("Nested Group Membership");
};

} // namespace ombrel::export_::reports
