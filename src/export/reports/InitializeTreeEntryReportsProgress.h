#pragma once

#include "export/reports/ReportMarkers.h"
#include "export/reports/ReportVariants.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/Job.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QMutex>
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
class LDAPEntry;
}
namespace ombrel::progressmonitor {
class JobMonitor;
}

namespace ombrel::export_::reports {

// One run of a report statement of a connection tab, on the job layer: the search (paged with
// a control of its own, none against eDirectory, the markers of the statement's control list
// choosing the variant and never sent), one row per entry with its cells, type and number,
// then one SQL history item. Everything runs on the session of the tab the report was started
// on, never on the tab in front.
//
// The outcome is one value (result()) read after run(): the rows, also those read before a
// Cancel or a size limit; a failure that ended the run is state, never thrown out of run().
// The window (ui/ReportProgressWindow) shows the progress and hands the result to the tab.
class InitializeTreeEntryReportsProgress : public progressmonitor::Job
{
public:
    struct Request
    {
        // A DN; empty or "RootDSE" for every naming context of the server.
        QString searchBase;
        int scope = 2;
        QString searchFilter = QStringLiteral("(objectClass=*)");
        QStringList attributes;
        // The most entries asked of the server (0: none).
        int sizeLimit = 0;
        // The statement as the user wrote it (for the history).
        QString originalSql;
        // False on the first run of a report tab, true on a run into an existing one.
        bool refreshAll = false;
        // The statement's control OIDs (absent: none).
        std::optional<QStringList> additionalControls;
        // The report tab's domain controller list ("--Domain Controllers--" first, then the
        // host names; absent: not read). A merge reads each controller of it.
        std::optional<QStringList> dcListForAD;
    };

    // What the window shows; called on the worker.
    struct Listener
    {
        std::function<void(int position)> bar;
        std::function<void(int maximum)> barMaximum;
        std::function<void(const QString &text)> step;
        // The rows are read; the table is built next.
        std::function<void()> rendering;
    };

    struct Result
    {
        QList<ReportsDO> rows;
        int columnCount = 0;
        bool sizeLimitExceeded = false;
        int sizeLimitCount = 0;
        bool cancelled = false;
        // The LDAP error that ended the run (no rows, no history item).
        std::optional<ldap::LDAPException> failure;
        // The failure as the server gave it, when `failure` (or the first of `readErrors`)
        // names the statement's missing base in its place: the error box's message is that
        // sentence, its reason and details the server's.
        std::optional<ldap::LDAPException> serverFailure;
        // Any other failure that ended the run (no rows, no history item).
        QString otherError;
        // Errors that skipped entries or ended a search early; the rows read stand.
        QList<ldap::LDAPException> readErrors;
        // Texts of a merge for the main window's status line, in red, in the order they
        // arose: a domain controller left out (named, with its failure), a size limit.
        QStringList statusErrors;
        // Why the report has no rows (no domain controller answered); shown to the user.
        std::optional<QString> emptyReason;
        // The table's column keys when the run chose them (the nested membership lists;
        // absent: the table takes its keys from the rows).
        std::optional<QStringList> reportingList;

        bool failed() const { return failure.has_value() || !otherError.isEmpty(); }
        // "Displaying first <n> Items - Size Limit Exceeded", or "" without a size limit.
        QString sizeLimitMessage() const;
        // What the status line shows in red, in order (the last one stays): the merge's
        // texts when it gave any, else the size-limit notice; empty for neither.
        QStringList statusLines() const;
    };

    static inline const QString title = QStringLiteral("Reading Entries..");
    static inline const QString renderingText =
        QStringLiteral("Rendering Table, Please wait ... it may take a few minutes depending on rows and columns");

    InitializeTreeEntryReportsProgress(std::shared_ptr<browser::OmbrelBrowser> browser, Request request);

    QString name() const override { return title; }
    void run(progressmonitor::JobMonitor &monitor) override;
    // The window shows the outcome itself.
    void reportFailure(std::exception_ptr) override {}

    void setListener(Listener listener) { m_listener = std::move(listener); }

    const Request &request() const { return m_request; }
    const ReportFlags &flags() const { return m_flags; }
    // The control list with the interpreted marker taken out (absent when none was given).
    const std::optional<QStringList> &additionalControls() const { return m_additionalControls; }
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }
    // The outcome (complete once run() has returned).
    Result result() const;
    // The progress bar's maximum: 5, or for a merge with a controller list of n >= 2 entries
    // (caption included) n + 1.
    int progressMaximum() const;

    // The report search under one base on the session (empty: the tab's own). An LDAP error
    // that ends it before its entries (a lost connection included) is thrown.
    ReportRows ChildListForReports(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &base,
                                   int scope, const QString &filter, const QStringList &attributes,
                                   bool typesOnly = false);
    // The report search over every naming context on the session (empty: the tab's own); no
    // rows on a connection with a base DN.
    ReportRows ChildListForNullParent(int scope, const QString &filter, const QStringList &attributes,
                                      bool typesOnly = false,
                                      const std::shared_ptr<ldap::LDAPConnection> &session = {});
    // The naming contexts of the tab's server (kept on the tab once read).
    QList<util::misc::LdapItem> ChildListForRootDSE();

    // The attribute list a report search asks for: objectclass appended when the list holds
    // neither "*" nor objectclass (any case); an empty list unchanged. `asked` tells whether
    // the objectClass values belong in the rows.
    static QStringList requestAttributes(const QStringList &attributes, bool *asked = nullptr);
    // Whether the base means the whole directory ("" or "RootDSE").
    static bool isWholeDirectory(const QString &base);
    // The title of a report tab after its first run: "  <old> (<count>)  ", or
    // "  <old> (<count>, cancelled)  " for a run broken off by Cancel, so that a cancelled run
    // never reads as one that found only what it shows.
    static QString tabTitle(const QString &oldTitle, int count, bool cancelled = false);
    // The step line for an entry read: "Reading Entry #: <count> DN:<dn>".
    static QString stepText(int count, const QString &dn);

    // Shows a failed run to the user: for a lost connection (91) the reconnect prompt,
    // otherwise the error dialog "Error Occured"; either way one line in the tab's log
    // ("Error: " and the message). Returns at once from a worker.
    static void displayError(const Result &result, const std::shared_ptr<browser::OmbrelBrowser> &browser);

private:
    ReportRows plainRows();
    using Variant = ReportRows (*)(const ReportVariantRequest &, const ReportVariantContext &);
    ReportRows variantRows(Variant variant);
    bool cancelled() const;
    // A failure of a statement's search at a base that does not exist, naming that base.
    ldap::LDAPException namedAtBase(const ldap::LDAPException &e) const;
    void bar(int position);
    void step(const QString &text);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Request m_request;
    ReportFlags m_flags;
    std::optional<QStringList> m_additionalControls;
    Listener m_listener;
    progressmonitor::JobMonitor *m_monitor = nullptr;
    // The monitor's cancel as a flag the variants' walks read between steps.
    std::atomic<bool> m_cancelFlag{false};
    int m_rowNumber = 1;
    int m_selection = 1;
    mutable QMutex m_mutex;
    Result m_result;
};

} // namespace ombrel::export_::reports
