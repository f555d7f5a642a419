#pragma once

#include "export/ExportJob.h"
#include "export/reports/ReportMarkers.h"
#include "util/CommonUtil.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::export_ {

// The exports that write one row per entry of a report after reading every entry first: the
// true-last-logon export (the rows of every domain controller merged per entry, then the
// not-logged-on filter) and the nested-membership export (each row's member or memberOf values
// replaced by the direct and inherited ones). Both come as CSV, PDF and Excel, started from
// the SQL export page, an audit run or a saved task: each form is one Policy on this one job.
//
// The search stage is the export shape's (paging, naming contexts, size limit, controls); the
// merge is LastLogonMerge and the walk NestedMembership. Every domain controller is read on a
// session of the job's own, made from a copy of the connection definition with that
// controller as host; the tab's session and definition are never replaced. A controller that
// cannot be reached, refuses the bind or fails the search is left out and named in
// unreachable(); the others' rows are written. One that stops at a size limit is no failure:
// its rows read until then are merged and the status field says the list was cut.
class PerEntryExport : public ExportJob
{
public:
    enum class Format { Csv, Pdf, Excel };
    enum class Form { Interactive, Audit, Unattended };

    // What tells the forms apart: the file format, where it was started, the report markers
    // (merge mode, day filter, nested direction) and how a column shows several values.
    struct Policy
    {
        Format format = Format::Csv;
        Form form = Form::Interactive;
        reports::ReportFlags flags;
        bool exportDN = true;
        // The statement's attribute names: the first columns after "dn".
        QStringList requestedAttributes;
        // CSV: the delimiter and whether every value is quoted.
        QString delimiter = QStringLiteral(",");
        bool quoteValues = true;
        // Between two values of one column when the values are joined (nested exports).
        QString valueSeparator = QStringLiteral("\n");
        // The statement (keywords of an audit or saved-task PDF) and the audit export's title.
        QString statement;
        QString processName;
        // "Export Operational Attributes": the connection's operational attributes are not
        // seeded as first columns but come where an entry first carries them.
        bool exportOperationalAttributes = false;
        // The connection whose operational-attribute list counts.
        QString connectionName;
        // The base DN of the connection definition: a statement over the whole directory
        // (no base, "" or "RootDSE") gives no rows when it is set.
        QString definitionBaseDn;

        bool nested() const { return flags.nestedMembership(); }
        // Joined: every value of a column in one cell; otherwise the last value wins.
        bool joinsValues() const { return nested(); }
        // The title, subject and page heading of the PDF and the window's heading.
        QString title() const;
        QString subject() const;
        // The first columns: "#" (PDF), "dn" when exported, then the requested names
        // lower-cased, without "*" and without repeats (and without the operational ones
        // when those are exported).
        QStringList seedColumns() const;
    };

    // Where the rows come from beside the search: the controller list ("--Domain
    // Controllers--" first; absent or fewer than two controllers: the job's own session) and
    // the definition the controllers' sessions copy.
    struct Controllers
    {
        std::optional<QStringList> list;
        std::shared_ptr<const connection::ConnectionDO> definition;
        // Opens a bound session to one controller; defaults to a copy of `definition` with
        // the controller as host. Throws ldap::LDAPException.
        std::function<std::shared_ptr<ldap::LDAPConnection>(const QString &controller)> open;
    };

    // The step texts of a running export, beside the shape's listener: "Connecting to: " +
    // host + "....", "Reading Entry #: " + n + " DN:" + DN while a controller is read,
    // "Searching for Nested Members of : " + DN ... (called on the worker).
    struct Steps
    {
        std::function<void(const QString &text)> step;
        std::function<void(int position)> position;
        std::function<void(int maximum)> maximum;
        // The search has begun (after the shape's own start) and the rows are being written.
        std::function<void()> begun;
        std::function<void()> writing;
        // Unattended runs print their controller lines.
        std::function<void(const QString &line)> console;
        // "Displaying first <n> Items - Size Limit Exceeded" for the main window's left status
        // field (in red).
        std::function<void(const QString &text)> status;
    };

    static constexpr const char *NAMES_ONLY_TEXT = "--Excel Colum Size Exceeded - Showing Group Names only---";
    static constexpr const char *UNREACHABLE_TEXT = "Results may be incorrect, unable to connect to: ";
    static constexpr const char *FINALIZING_TEXT = "Finalizing Export, Please wait....";
    // The time editors whose values are written as dates.
    static bool isTimeAttribute(const QString &name, const QString &editor);

    PerEntryExport(const QString &fileName, const ExportSearch &search, const ExportSource &source,
                   const Policy &policy, const Controllers &controllers = {});
    ~PerEntryExport() override;

    void run(progressmonitor::JobMonitor &monitor) override;
    QString errorTitle() const override;
    int exported() const override { return m_written.load(); }
    QString leftOutNote() const override;

    void setSteps(const Steps &steps) { m_steps = steps; }
    const Policy &policy() const { return m_policy; }

    // The controllers that gave no rows in this run, in list order: those that could not be
    // reached, refused the bind or failed the search (their rows are not used). Empty when
    // all answered.
    QStringList unreachable() const;
    // "Results may be incorrect, unable to connect to: " + each host + " ", or "" for none.
    QString unreachableText() const;
    // The outcome so far followed by the unreachable controllers' sentence, as one line: the
    // text before ends its sentence with a full stop where it has none of its own, so that
    // two sentences never run together. Either alone where the other is empty.
    static QString withUnreachable(const QString &before, const QString &unreachable);
    // The cells of one row: column (lower-cased name) → text. Repeated names join with the
    // separator or keep the last value; "dn" is left out unless exported. Names met for the
    // first time are appended to `columns`. With `namesOnly` the joined values after the
    // first are cut to their first RDN (a row too wide for an Excel cell).
    static QHash<QString, QString> cellsOf(const reports::ReportsDO &row, const Policy &policy,
                                           const std::function<QString(const browser::OmbrelAttribute &)> &textOf,
                                           QStringList &columns, bool namesOnly = false);
    // The most values one attribute has in a row (at least 1): an Excel row's height in rows.
    static int tallestAttribute(const reports::ReportsDO &row);

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;
    // Said when the rows are written, not when the job's own search ends: the controllers
    // and the walk come between.
    void finalizing() override {}
    bool readsNamingContexts() const override { return !m_refusesWholeDirectory; }

private:
    class Writer;
    class CsvOut;
    class PdfOut;
    class ExcelOut;

    util::CommonUtil::ReportRows mergedRows();
    util::CommonUtil::ReportRows nestedRows(util::CommonUtil::ReportRows rows);
    QString textOf(const browser::OmbrelAttribute &attribute);
    bool cancelled() const { return m_cancel.load(); }
    void step(const QString &text) const;

    Policy m_policy;
    // The statement's search (the job's own may be a probe, see the constructor).
    ExportSearch m_fullSearch;
    Controllers m_controllers;
    progressmonitor::JobMonitor *m_monitor = nullptr;
    Steps m_steps;
    std::unique_ptr<Writer> m_writer;
    util::CommonUtil::ReportRows m_rows;
    bool m_keepObjectClass = false;
    bool m_readsControllers = false;
    bool m_refusesWholeDirectory = false;
    bool m_begun = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_written{0};
    QHash<QString, QString> m_editors;
    mutable QMutex m_mutex;
    QStringList m_unreachable;
    QStringList m_notes;
};

} // namespace ombrel::export_
