/*
 * Turns directory entries into a CSV, PDF or Excel report when the rows must first be completed
 * from elsewhere: from several controllers for true last logon, or by walking nested groups. The
 * ExportJob base drives open, write, commit and discard; write only collects rows in memory, and
 * commit merges or walks them before one Writer produces the file. The writers share cellsOf,
 * which turns a row into cells keyed by lower-case attribute name and extends the column list as
 * new names turn up. A cancel noticed in commit leaves as PerEntryCancelled, which run catches.
 * Notes and the names of failed controllers are kept under m_mutex, so they can be read while the
 * job is running.
 */
#include "PerEntryExport.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/CsvFileWriter.h"
#include "export/ExcelExportProgress.h"
#include "export/ExcelWorkbook.h"
#include "export/PdfReportDocument.h"
#include "export/TableHeader.h"
#include "export/TableHeader1.h"
#include "export/reports/LastLogonMerge.h"
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "export/reports/NestedMembership.h"
#include "export/reports/ReportVariants.h"
#include "export/reports/ReportsDO.h"
#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/JobMonitor.h"
#include "shell/StaticVersion.h"
#include "util/DateConverter.h"

#include <QMutexLocker>

#include <cstdio>

namespace ombrel::export_ {

using reports::LastLogonMerge;
using reports::NestedMembership;
using reports::ReportsDO;
using Rows = util::CommonUtil::ReportRows;

namespace {

// Thrown out of commit() when the run was cancelled while the rows were merged or walked:
// the shape then removes the unfinished file.
struct PerEntryCancelled
{
};

// Reads the rows of one session with the export shape's search stage (paging, naming
// contexts, size limit, controls): one controller's turn in a merge. The step line reads
// "Reading Entry #: <n> DN:<dn>" (n: the entries read before this one) for the first entry
// and for every entry whose n % 50 == 1.
class PerEntryRowReader : public ExportJob
{
public:
    // The base gets an empty file name because open, commit and discard do nothing here: the
    // result stays in memory, and the caller takes it from `rows` after run() has returned.
    PerEntryRowReader(const ExportSearch &search, const ExportSource &source, bool keepObjectClass,
                      std::function<void(const QString &text)> step)
        : ExportJob(QStringLiteral("Rows"), QString(), search, source), m_keepObjectClass(keepObjectClass),
          m_step(std::move(step))
    {
    }
    Rows rows;

protected:
    void open() override {}
    void write(const ldap::LDAPEntry &entry) override
    {
        // Counted before the append, so the 1st, 2nd, 52nd and 102nd entries are the ones
        // reported, with n as 0, 1, 51 and 101.
        const int read = int(rows.size());
        if (m_step && (read == 0 || read % 50 == 1))
            m_step(reports::InitializeTreeEntryReportsProgress::stepText(read, entry.getDN()));
        // Built the same way as in PerEntryExport::write, numbered from 1, so that rows read from
        // a controller and rows the job read itself can go through the same merge.
        rows.append(std::make_shared<ReportsDO>(
            entry.getDN(),
            util::CommonUtil::ChildAttributeListForReport(entry, m_keepObjectClass, source().connectionName,
                                                          source().schema.get()),
            QString(), int(rows.size()) + 1));
    }
    void commit() override {}
    void discard() override {}
    // The merge names a controller whose search ended early, lost connections and refusals
    // included.
    bool failsOnBrokenSearch() const override { return false; }

private:
    bool m_keepObjectClass;
    std::function<void(const QString &text)> m_step;
};

// Flushed at once, so that a line shows up while the export is still running even when stdout is a
// pipe or a file and would otherwise be buffered.
void perEntryConsoleLine(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// The first RDN of a DN (the whole text when it has no unescaped comma).
QString perEntryFirstRdn(const QString &text)
{
    return browser::OmbrelBrowser::subStringDn(text);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Policy

QString PerEntryExport::Policy::title() const
{
    // The order of the tests decides when several flags are set: nested reports come first, then a
    // day count above 0, then "never". A policy with 30 days and neverLoggedIn both set is titled
    // "Not Logged in 30 Days".
    if (nested())
        return flags.showUserMemberOf ? QStringLiteral("All User & Their Direct And Indirect Groups (Nested)")
                                      : QStringLiteral("All Groups & Their Direct And Indirect Members (Nested)");
    const int days = flags.notLoggedInDays();
    if (days > 0)
        return QStringLiteral("Not Logged in %1 Days").arg(days);
    if (flags.neverLoggedIn)
        return QStringLiteral("Never Logged On");
    return QStringLiteral("True Last Logon");
}

QString PerEntryExport::Policy::subject() const
{
    // Differs from the title for the nested reports alone, which have a shorter subject; the last
    // logon reports use the title for both.
    if (nested())
        return flags.showUserMemberOf ? QStringLiteral("Nested Groups") : QStringLiteral("Nested Members");
    return title();
}

QStringList PerEntryExport::Policy::seedColumns() const
{
    // These are only the columns known before any row is seen; cellsOf appends the others behind
    // them. The definition made here carries nothing but the connection name, and PDF takes its
    // seeds from a function of its own.
    QStringList columns;
    connection::ConnectionDO definition;
    definition.setConnectionName(connectionName);
    if (format == Format::Pdf)
        util::CommonUtil::setAttributeListPdf(exportDN, columns, true, requestedAttributes, exportOperationalAttributes,
                                              definition);
    else
        util::CommonUtil::setAttributeList(exportDN, columns, true, requestedAttributes, exportOperationalAttributes,
                                           definition);
    return columns;
}

// ---------------------------------------------------------------------------------------
// Writers: each takes the rows once they are all read, merged or walked.

class PerEntryExport::Writer
{
public:
    virtual ~Writer() = default;
    // Creates the temporary, so that a file that cannot be written fails before any reading.
    virtual void open() = 0;
    // Writes the rows; returns how many reached the file.
    virtual int write(const Rows &rows, PerEntryExport &job) = 0;
    // Drops an unfinished file; PerEntryExport::discard passes the base's call on to it.
    virtual void discard() = 0;
};

// Writes row by row while the column list is still growing, so the file object is told of new
// columns between rows and finish() has to come after the last of them.
class PerEntryExport::CsvOut : public Writer
{
public:
    CsvOut(const QString &fileName, const Policy &policy, bool ownerOnly)
        : m_file(fileName, policy.delimiter, policy.quoteValues, ownerOnly)
    {
        for (const QString &column : policy.seedColumns())
            m_file.addColumn(column);
    }
    void open() override { m_file.open(); }
    int write(const Rows &rows, PerEntryExport &job) override
    {
        // A working copy: cellsOf appends the names that are new in a row to it, and they are
        // handed to m_file further down, before that row is written.
        QStringList columns = m_file.columns();
        for (const auto &row : rows) {
            const QHash<QString, QString> cells =
                cellsOf(*row, job.m_policy, [&job](const auto &a) { return job.textOf(a); }, columns);
            // Holds just the columns this row has, in column order; a column without a value is
            // left out of the list instead of being passed as an empty text.
            CsvFileWriter::Cells ordered;
            for (const QString &column : std::as_const(columns))
                if (cells.contains(column))
                    ordered.append({column, cells.value(column)});
            // Has to come before writeRow, since the row may use names the file has not been given
            // yet. Names it already has are passed again for each row.
            for (const QString &column : std::as_const(columns))
                m_file.addColumn(column);
            m_file.writeRow(ordered);
            ++job.m_written;
        }
        m_file.finish();
        return m_file.rowCount();
    }
    void discard() override { m_file.discard(); }

private:
    CsvFileWriter m_file;
};

// Nothing touches the disk until save() at the end of write(), which is why open and discard are
// empty; a failed save leaves an existing file as it was.
class PerEntryExport::PdfOut : public Writer
{
public:
    PdfOut(const QString &fileName, const Policy &policy, bool ownerOnly)
        : m_fileName(fileName), m_policy(policy), m_ownerOnly(ownerOnly)
    {
    }
    void open() override {}
    int write(const Rows &rows, PerEntryExport &job) override
    {
        const bool savedTask = m_policy.form == Form::Unattended;
        std::shared_ptr<TableHeader> painter;
        if (savedTask)
            painter = std::make_shared<TableHeader1>(job.source().connectionName);
        else
            painter = std::make_shared<TableHeader>(job.source().connectionName,
                                                    shell::StaticVersion::mainWindowTitle);
        painter->setMiddleHeading(m_policy.title());
        PdfReportDocument document(painter);
        PdfCanvas::Information information;
        information.title = m_policy.title();
        information.subject = m_policy.subject();
        information.author = shell::StaticVersion::mainWindowTitle;
        information.creator = shell::StaticVersion::mainWindowTitle;
        // The statement goes into the keywords for audit exports alone; for the other forms the
        // keywords stay unset.
        if (m_policy.form == Form::Audit)
            information.keywords = m_policy.statement;
        document.setInformation(information);

        // Every column is known before the header: the seeds, then the names in the order
        // first met in the rows.
        QStringList columns = m_policy.seedColumns();
        // All cells are worked out before the first addEntry, because the last row may still bring
        // a new column. This keeps the texts of the whole report in memory a second time, next to
        // the rows.
        QList<QHash<QString, QString>> cells;
        cells.reserve(rows.size());
        for (const auto &row : rows)
            cells.append(cellsOf(*row, m_policy, [&job](const auto &a) { return job.textOf(a); }, columns));
        // Must follow the loop above and precede addEntry, which looks up each cell by column
        // name: a column missing from the list at that point would lose its text.
        document.setColumns(columns, PdfReportDocument::Widths::PerEntry);
        for (const auto &row : std::as_const(cells)) {
            document.addEntry(row);
            ++job.m_written;
        }
        document.save(m_fileName, m_ownerOnly);
        return document.rowCount();
    }
    void discard() override {}

private:
    QString m_fileName;
    Policy m_policy;
    bool m_ownerOnly;
};

// Writes the data rows first, from row 1 on, and the header last, because the full list of columns
// is known only after the last row.
class PerEntryExport::ExcelOut : public Writer
{
public:
    ExcelOut(const QString &fileName, const Policy &policy, bool ownerOnly)
        : m_book(fileName, ownerOnly), m_policy(policy)
    {
    }
    void open() override { m_book.open(); }
    int write(const Rows &rows, PerEntryExport &job) override
    {
        QStringList columns = m_policy.seedColumns();
        // The row index is an int: the sheet's own limit, not a 16-bit one, ends the export.
        int rowNumber = 1;
        for (const auto &row : rows) {
            // rowNumber is the row about to be written, so exactly MaxDataRows rows fit: the test
            // first holds when it stands at MaxDataRows + 1. The rows after that are not looked
            // at.
            if (rowNumber > ExcelWorkbook::MaxDataRows) {
                // The rows written stay; the window says in red why the rest is missing.
                QMutexLocker lock(&job.m_mutex);
                // Notes are appended under the lock because leftOutNote() reads them under the
                // same one.
                job.m_notes.append(ExcelExportProgress::sheetFullMessage());
                break;
            }
            const auto textOf = [&job](const browser::OmbrelAttribute &a) { return job.textOf(a); };
            // The row works on a copy of the columns, which becomes the real list only after
            // writeRow has succeeded. A row that is refused therefore leaves no trace in
            // `columns`, and the second attempt starts from the same list.
            QStringList names = columns;
            const QHash<QString, QString> cells = cellsOf(*row, m_policy, textOf, names);
            try {
                m_book.writeRow(rowNumber, textsOf(cells, names, false));
                columns = names;
            } catch (const ExcelWorkbook::LimitExceeded &first) {
                // A cell too long for the sheet: the row again with the memberships after the
                // first cut to their names.
                perEntryConsoleLine(QStringLiteral("Error DN: ") + row->dn);
                std::fprintf(stderr, "%s\n", qPrintable(first.message()));
                // With the last argument true, cellsOf keeps the first value of a joined attribute
                // whole and cuts the later ones to their first RDN: "cn=a,dc=x" and "cn=b,dc=x"
                // become "cn=a,dc=x", the separator and "cn=b". A LimitExceeded thrown by this
                // second writeRow is not caught here and ends write().
                QStringList shortNames = columns;
                const QHash<QString, QString> shortCells = cellsOf(*row, m_policy, textOf, shortNames, true);
                m_book.writeRow(rowNumber, textsOf(shortCells, shortNames, true));
                columns = shortNames;
                QMutexLocker lock(&job.m_mutex);
                job.m_notes.append(QStringLiteral("Error DN: ") + row->dn);
            }
            // As many default rows high as the attribute with the most values has values (the
            // workbook caps a row at the height a sheet row can have).
            if (m_policy.nested())
                m_book.setRowHeight(rowNumber, tallestAttribute(*row));
            ++rowNumber;
            ++job.m_written;
        }
        // Comes after the loop so that it covers each column met in a row. The names it returns
        // did not fit on the sheet and are reported in the notes instead of failing the export.
        const QStringList leftOut = m_book.writeHeader(columns);
        if (!leftOut.isEmpty()) {
            QMutexLocker lock(&job.m_mutex);
            job.m_notes.append(QStringLiteral("Columns left out (a sheet holds %1): %2")
                                   .arg(ExcelWorkbook::MaxColumns)
                                   .arg(leftOut.join(QStringLiteral(", "))));
        }
        m_book.finish();
        // rowNumber starts at 1 and moves on after each row written, so it ends one past the last:
        // three rows leave it at 4 and 3 is returned.
        return rowNumber - 1;
    }
    void discard() override { m_book.discard(); }

private:
    // Puts the cells in column order, with an empty text where the row has none, so that each text
    // lands in its own column. With namesOnly, each non-empty text of the row gets the
    // NAMES_ONLY_TEXT notice and a separator in front, including cells that were not shortened.
    QStringList textsOf(const QHash<QString, QString> &cells, const QStringList &columns, bool namesOnly) const
    {
        QStringList texts;
        texts.reserve(columns.size());
        for (const QString &column : columns) {
            const QString text = cells.value(column);
            texts.append(namesOnly && !text.isEmpty()
                             ? QString::fromLatin1(NAMES_ONLY_TEXT) + m_policy.valueSeparator + text
                             : text);
        }
        return texts;
    }

    ExcelWorkbook m_book;
    Policy m_policy;
};

// ---------------------------------------------------------------------------------------
// The job

bool PerEntryExport::isTimeAttribute(const QString &name, const QString &editor)
{
    // Editor names are compared exactly, while the two timestamp attributes are recognised by name
    // in any case and whatever their editor is. textOf converts values to dates only when this
    // returns true.
    return editor == QLatin1String("Generalized Time Editor") || editor == QLatin1String("AD Time Editor")
           || editor == QLatin1String("Unix Time Editor") || editor == QLatin1String("Nano 100 Editor")
           || name.compare(QLatin1String("createTimeStamp"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("modifyTimeStamp"), Qt::CaseInsensitive) == 0;
}

namespace {

QString perEntryTitle(PerEntryExport::Format format)
{
    switch (format) {
    case PerEntryExport::Format::Csv: return QStringLiteral("CSV Export");
    case PerEntryExport::Format::Pdf: return QStringLiteral("Pdf Export");
    case PerEntryExport::Format::Excel: return QStringLiteral("Excel Export");
    }
    return QString();
}

// The job's own search: when every controller is read on a session of its own, the job's
// session only proves that it answers (one base-scope read per base) instead of reading
// every entry a second time.
ExportSearch perEntryOwnSearch(const ExportSearch &search, bool readsControllers)
{
    // Without separate controller sessions the job's own rows are the data, so the search must
    // stay whole. The probe below matches any entry through objectClass and requests "1.1", which
    // in LDAP means no attributes, so little is transferred.
    if (!readsControllers)
        return search;
    ExportSearch probe = search;
    probe.scope = 0;
    probe.filter = QStringLiteral("(objectClass=*)");
    probe.attributes = QStringList{QStringLiteral("1.1")};
    probe.entryCountLimit = QStringLiteral("0");
    return probe;
}

bool perEntryReadsControllers(const PerEntryExport::Policy &policy, const PerEntryExport::Controllers &controllers)
{
    // Nested reports never read controllers this way. With a missing list or one of up to two
    // items the job's own search supplies the rows for the tab's session; from three items on,
    // that search becomes a probe and mergedRows reads them all.
    return !policy.nested() && controllers.list && controllers.list->size() >= 3;
}

} // namespace

// The base is constructed before the members, so what it needs is computed by free functions from
// the arguments; this is why perEntryReadsControllers is called again for the member, which must
// agree with the search the base was given.
PerEntryExport::PerEntryExport(const QString &fileName, const ExportSearch &search, const ExportSource &source,
                               const Policy &policy, const Controllers &controllers)
    : ExportJob(perEntryTitle(policy.format), fileName,
                perEntryOwnSearch(
                    [&] {
                        ExportSearch s = search;
                        s.attributes = reports::InitializeTreeEntryReportsProgress::requestAttributes(search.attributes);
                        return s;
                    }(),
                    perEntryReadsControllers(policy, controllers)),
                source),
      m_policy(policy), m_controllers(controllers), m_readsControllers(perEntryReadsControllers(policy, controllers)),
      m_refusesWholeDirectory(search.searchesNamingContexts() && !policy.definitionBaseDn.isEmpty())
{
    // Called only for its second result, whether objectClass is to be kept in the rows; the
    // attribute list it returns is not used here.
    reports::InitializeTreeEntryReportsProgress::requestAttributes(search.attributes, &m_keepObjectClass);
    // The base may have been given just the probe, so the real search is kept here for the
    // controllers' readers in mergedRows.
    m_fullSearch = search;
    m_fullSearch.attributes = reports::InitializeTreeEntryReportsProgress::requestAttributes(search.attributes);
    // A file that may hold password values is its owner's alone.
    const bool ownerOnly = search.mayHoldPasswords();
    switch (policy.format) {
    case Format::Csv: m_writer = std::make_unique<CsvOut>(fileName, policy, ownerOnly); break;
    case Format::Pdf: m_writer = std::make_unique<PdfOut>(fileName, policy, ownerOnly); break;
    case Format::Excel: m_writer = std::make_unique<ExcelOut>(fileName, policy, ownerOnly); break;
    }
}

// Defined here because Writer is a complete type only in this place, and destroying m_writer needs
// its destructor.
PerEntryExport::~PerEntryExport() = default;

QString PerEntryExport::errorTitle() const
{
    return m_policy.format == Format::Csv ? QStringLiteral("CSV Export Error") : QStringLiteral("Error Occured");
}

void PerEntryExport::run(progressmonitor::JobMonitor &monitor)
{
    // Takes over a cancel made before the run and clears one left from an earlier run. It has to
    // precede the registration below, or it could overwrite a true set by the callback.
    m_cancel = monitor.isCanceled();
    // Borrowed for the length of the run, so that mergedRows can pass a cancel on to the monitor
    // of the controller being read.
    m_monitor = &monitor;
    const progressmonitor::JobMonitor::CancelRegistration onCancel = monitor.onCancel([this] { m_cancel = true; });
    // A cancel also ends a connect, bind or reply that the tab's server or a controller never
    // answers, however the export is run.
    const ldap::CancelScope cancelScope(&m_cancel);
    try {
        ExportJob::run(monitor);
    } catch (const PerEntryCancelled &) {
        // The shape has removed the unfinished file; the monitor says the run was cancelled.
    }
    m_monitor = nullptr;
}

void PerEntryExport::step(const QString &text) const
{
    if (m_steps.step)
        m_steps.step(text);
}

// Returns a copy taken under the lock, because mergedRows may be adding hosts at the same time.
QStringList PerEntryExport::unreachable() const
{
    QMutexLocker lock(&m_mutex);
    return m_unreachable;
}

// Empty when no controller failed, which withUnreachable relies on. Otherwise each host is
// followed by a blank, the last one too: "dc1" and "dc2" give the fixed text and then "dc1 dc2 ".
QString PerEntryExport::unreachableText() const
{
    const QStringList hosts = unreachable();
    if (hosts.isEmpty())
        return QString();
    QString text = QString::fromLatin1(UNREACHABLE_TEXT);
    for (const QString &host : hosts)
        text += host + QLatin1Char(' ');
    return text;
}

// Joins two messages as sentences: "Export done" gets a full stop before the second, while "Export
// done!" keeps its own mark. If either text is empty the other is returned alone, and `before` is
// then returned untrimmed.
QString PerEntryExport::withUnreachable(const QString &before, const QString &unreachable)
{
    QString text = before.trimmed();
    if (text.isEmpty())
        return unreachable;
    if (unreachable.isEmpty())
        return before;
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')) && !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text + QLatin1Char(' ') + unreachable;
}

QString PerEntryExport::leftOutNote() const
{
    QMutexLocker lock(&m_mutex);
    return m_notes.join(QLatin1Char(' '));
}

// Resets what a previous run left behind before the writer opens its file. The cache of editors is
// kept, as it depends on attribute names and not on the rows.
void PerEntryExport::open()
{
    {
        QMutexLocker lock(&m_mutex);
        m_unreachable.clear();
        m_notes.clear();
    }
    m_rows.clear();
    m_written = 0;
    m_begun = false;
    m_writer->open();
}

void PerEntryExport::write(const ldap::LDAPEntry &entry)
{
    // Fires once per run, before the first entry is handled; commit() does the same for a search
    // that found nothing, so the caller gets the signal in either case.
    if (!m_begun && m_steps.begun)
        m_steps.begun();
    m_begun = true;
    if (m_readsControllers)
        return;  // every controller is read on its own session at the end
    m_rows.append(std::make_shared<ReportsDO>(
        entry.getDN(),
        util::CommonUtil::ChildAttributeListForReport(entry, m_keepObjectClass, source().connectionName,
                                                      source().schema.get()),
        QString(), int(m_rows.size()) + 1));
}

void PerEntryExport::commit()
{
    if (!m_begun && m_steps.begun)
        m_steps.begun();
    m_begun = true;
    // mergedRows reads m_rows from inside its search callback, so the list can be cleared only
    // after this call. The rows themselves live on through the shared pointers in `rows`.
    Rows rows = m_policy.nested() ? nestedRows(m_rows) : mergedRows();
    m_rows.clear();
    // nestedRows does not throw on a cancel and returns whatever the walk had reached, so this
    // check is what keeps a half-walked report from being written.
    if (cancelled())
        throw PerEntryCancelled{};
    // Only now is the file being finished: the controllers are read and the walk is done.
    ExportJob::finalizing();
    if (m_steps.writing)
        m_steps.writing();
    m_writer->write(rows, *this);
}

void PerEntryExport::discard()
{
    m_writer->discard();
}

// Fills a request with callbacks and lets LastLogonMerge::run call them for each controller. They
// share `current`, which connecting() sets and the search and status callbacks read, so the name
// must be set before a controller is read. They capture locals by reference and are valid only
// until this method returns.
Rows PerEntryExport::mergedRows()
{
    LastLogonMerge::Request request;
    request.mode = reports::ReportVariants::mergeMode(m_policy.flags);
    request.controllers = m_controllers.list;
    QString current;
    request.search = [&](const LastLogonMerge::SessionPtr &session) {
        // The job has already read the tab's session when its search was not a probe; those rows
        // are used as they are, and false says that the list was not cut at a size limit.
        if (!m_readsControllers && session == source().session)
            return LastLogonMerge::SearchResult{m_rows, false};
        step(QStringLiteral("Disconnecting From: ") + current + QStringLiteral("...."));
        // A statement over the whole directory on a definition with a base DN reads nothing.
        if (m_refusesWholeDirectory)
            return LastLogonMerge::SearchResult{};
        // The same source with just the session exchanged, so that schema and connection name in
        // the rows are those of the tab.
        ExportSource on = source();
        on.session = session;
        PerEntryRowReader reader(m_fullSearch, on, m_keepObjectClass, [this](const QString &text) { step(text); });
        // Each reader runs under its own monitor, so its progress stays out of the export's. A
        // cancel made earlier is copied in by the check below, and a later one arrives through
        // `link`, which is declared after the monitor its callback refers to and so is destroyed
        // before it.
        progressmonitor::JobMonitor monitor;
        if (cancelled())
            monitor.cancel();
        progressmonitor::JobMonitor::CancelRegistration link;
        if (m_monitor)
            link = m_monitor->onCancel([&monitor] { monitor.cancel(); });
        reader.run(monitor);
        if (m_steps.console)
            m_steps.console(QStringLiteral("Disconnecting From : ") + current);
        // A controller that stopped at a size limit (the export's entry count limit or the
        // server's own) gave the rows read until then: they are used, and the main window's
        // status field says that the list was cut.
        const bool sizeLimited = reader.directoryErrorCode() == ldap::LDAPException::SIZE_LIMIT_EXCEEDED
                                 || reader.stoppedAtEntryCountLimit();
        if (const QString error = reader.directoryError(); !error.isEmpty() && !sizeLimited) {
            // A search that ended early otherwise (refused, a dropped connection) gave part of
            // the controller's rows: none of them is used, and the controller is named like
            // one that could not be reached.
            {
                QMutexLocker lock(&m_mutex);
                m_notes.append(current + QStringLiteral(": ") + error);
            }
            throw ldap::LDAPException::withMessage(reader.directoryErrorCode(), error);
        }
        return LastLogonMerge::SearchResult{reader.rows, sizeLimited};
    };
    // An opener that was passed in wins over one built from the definition. With neither,
    // openSession throws a connect error for each controller asked for, instead of calling an
    // empty function.
    auto open = m_controllers.open;
    if (!open && m_controllers.definition)
        open = LastLogonMerge::sessionsFrom(m_controllers.definition);
    const bool wholeDirectory = m_fullSearch.searchesNamingContexts();
    request.openSession = [&, open](const QString &controller) -> LastLogonMerge::SessionPtr {
        if (!open)
            throw ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                                   QStringLiteral("No connection definition for the controllers"));
        try {
            return open(controller);
        } catch (const ldap::LDAPException &e) {
            // The console line is for saved tasks over the whole directory and for connect errors
            // alone; the exception is passed on in each case, so that the merge learns of the
            // failure.
            if (m_policy.form == Form::Unattended && wholeDirectory && m_steps.console
                && e.getResultCode() == ldap::LDAPException::CONNECT_ERROR)
                m_steps.console(QStringLiteral("Error Connecting to...: ") + controller + QStringLiteral(" Continuing.."));
            throw;
        }
    };
    request.tabSession = [this] { return source().session; };
    request.refreshDisplay = LastLogonMerge::dateDisplayFor(source().connectionName);
    request.cancel = &m_cancel;
    request.connecting = [&](int index, const QString &controller) {
        current = controller;
        if (m_steps.position)
            m_steps.position(index);
        step(reports::ReportVariants::connectingText(controller));
        if (m_steps.console)
            m_steps.console(QStringLiteral("Connecting to : ") + controller);
    };
    request.statusError = [&](const QString &text) {
        // A controller that stopped at its size limit: the main window's status field says so.
        if (text.startsWith(QLatin1String("Displaying first ")) && m_steps.status) {
            m_steps.status(text);
            return;
        }
        // Only a text that begins with the current controller's name and ": " counts as its
        // failure: with "dc1" current, "dc1: timed out" lists dc1, and other texts are ignored. A
        // controller failing twice is listed once.
        if (current.isEmpty() || !text.startsWith(current + QStringLiteral(": ")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(text));
        QMutexLocker lock(&m_mutex);
        if (!m_unreachable.contains(current))
            m_unreachable.append(current);
    };
    const LastLogonMerge::Outcome outcome = LastLogonMerge::run(request);
    if (outcome.cancelled)
        throw PerEntryCancelled{};
    // The day filter runs on the merged rows, not per controller, because an account that looks
    // unused on one controller may have logged on at another.
    return LastLogonMerge::applyDayFilter(outcome.rows, reports::ReportVariants::dayFilter(m_policy.flags));
}

// The list is a copy, but its pointers lead to the same row objects as m_rows. The walk works on
// this list, and a cancel merely ends it early; commit() checks for that afterwards.
Rows PerEntryExport::nestedRows(Rows rows)
{
    reports::SessionGroupReader reader(source().session, &m_cancel);
    NestedMembership walk(reader,
                          m_policy.flags.showUserMemberOf ? NestedMembership::Variant::MemberOf
                                                          : NestedMembership::Variant::Members,
                          &m_cancel);
    NestedMembership::Progress progress;
    progress.setMaximum = m_steps.maximum;
    progress.setPosition = m_steps.position;
    progress.step = [this](int position, const QString &text) {
        if (m_steps.position)
            m_steps.position(position);
        step(text);
    };
    QStringList keys;
    walk.ChildListForNestedGroupMembers(rows, keys, progress);
    return rows;
}

// Gives the plain value unless the attribute carries raw bytes and is a time attribute, in which
// case the date text is used. If the conversion yields nothing, the plain value is kept.
QString PerEntryExport::textOf(const browser::OmbrelAttribute &attribute)
{
    const QString value = attribute.value.value_or(QString());
    if (!attribute.binaryValue || attribute.binaryValue->isEmpty() || attribute.attribute.compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0)
        return value;
    // The editor is looked up once per attribute name and then remembered, since this runs for
    // each value of each row. Without a lookup function an empty name is stored, and only the two
    // timestamp attributes still count as times.
    auto editor = m_editors.constFind(attribute.attribute);
    if (editor == m_editors.cend())
        editor = m_editors.insert(attribute.attribute,
                                  source().editorOf ? source().editorOf(attribute.attribute) : QString());
    if (!isTimeAttribute(attribute.attribute, *editor))
        return value;
    return util::DateConverter::convertDates(attribute.attribute, attribute.value, true,
                                             m_policy.form == Form::Unattended, source().session,
                                             source().connectionName)
        .value_or(value);
}

// An attribute with several values occurs several times in the row. When the policy joins values,
// "a" and "b" become "a", the separator and "b"; otherwise the last value replaces the earlier
// ones. Names met for the first time are appended to `columns`, so existing columns keep their
// places.
QHash<QString, QString> PerEntryExport::cellsOf(const ReportsDO &row, const Policy &policy,
                                                const std::function<QString(const browser::OmbrelAttribute &)> &textOf,
                                                QStringList &columns, bool namesOnly)
{
    QHash<QString, QString> cells;
    for (const browser::OmbrelAttribute &attribute : row.ombrelAttributeArray) {
        if (!policy.exportDN && attribute.attribute.compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0)
            continue;
        const QString key = attribute.attribute.toLower();
        const QString text = textOf(attribute);
        auto held = cells.find(key);
        // An empty text held so far is replaced rather than extended, so "" followed by "a" gives
        // "a" without a leading separator. The first value goes through the other branch and is
        // therefore never shortened.
        if (policy.joinsValues() && held != cells.end() && !held->isEmpty())
            *held += policy.valueSeparator + (namesOnly ? perEntryFirstRdn(text) : text);
        else
            cells.insert(key, text);
        if (!columns.contains(key))
            columns.append(key);
    }
    return cells;
}

// Counts how often each attribute name occurs, since each value is an item of its own: three
// "member" and one "cn" give 3. A row without attributes still gives 1, the height of a normal
// row.
int PerEntryExport::tallestAttribute(const ReportsDO &row)
{
    QHash<QString, int> counts;
    int tallest = 1;
    for (const browser::OmbrelAttribute &attribute : row.ombrelAttributeArray)
        tallest = std::max(tallest, ++counts[attribute.attribute]);
    return tallest;
}

} // namespace ombrel::export_
