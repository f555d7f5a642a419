/*
 * Turns a canned statement into an export job in two steps. The first fills in the search base,
 * splits off scope and control OIDs, and settles the output file and job kind; it needs no
 * connection. The second parses the remaining statement on a connection and picks the job class
 * from that kind, so it relies on the first having run. Both must be given the same PDF choice,
 * since the file extension comes from the first and the writer from the second.
 */
#include "AuditStatement.h"

#include "AuditControllerErrors.h"
#include "browser/OmbrelBrowser.h"
#include "export/AuditExportRun.h"
#include "export/ExcelExportProgressAudit.h"
#include "export/PdfExportProgressAudit.h"
#include "export/PerEntryExportAudit.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/SqlText.h"
#include "sql/StatementDN.h"

#include <QDir>

#include <stdexcept>

namespace ombrel::export_::audit {

namespace {

// A per-entry export of an audit run that also notes, for the run's status, the controllers
// that did not answer.
class AuditStatementPerEntryJob : public PerEntryExportAudit
{
public:
    AuditStatementPerEntryJob(const Arguments &arguments, std::shared_ptr<AuditExportRun> run,
                              PerEntryExport::Format format, const reports::ReportFlags &flags,
                              std::shared_ptr<AuditControllerErrors> errors)
        : PerEntryExportAudit(arguments, std::move(run), format, flags), m_errors(std::move(errors))
    {
    }

protected:
    void created(const ExportJob &job) override
    {
        // The list is optional, and it is filled before the base class handles the finished job.
        // The cast is unchecked: it holds only while the job passed in is a per-entry export.
        if (m_errors)
            m_errors->add(static_cast<const PerEntryExport &>(job).unreachable());
        PerEntryExportAudit::created(job);
    }

private:
    std::shared_ptr<AuditControllerErrors> m_errors;
};

} // namespace

AuditStatement AuditStatement::process(const QString &statement, const QString &searchBase, const QString &folder,
                                       const QString &fileStem, bool pdf)
{
    AuditStatement out;
    out.fileName = folder + QDir::separator() + fileStem + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".xls"));
    // QString::replace edits in place, so it works on a copy. Every occurrence of the placeholder
    // is filled; a statement without one stays as it is.
    QString text = statement;
    // The base as every writer of a statement writes a DN: what the reader would take for part
    // of the statement (a quote, " where ", the controls clause) stands escaped.
    out.originalSqlString = text.replace(searchBaseToReplace, sql::StatementDN::written(searchBase));
    // Tests the text as it was before the base went in, so a DN such as "ou=Selected" cannot make
    // another statement pass.
    if (!statement.contains(QLatin1String("select"), Qt::CaseInsensitive))
        throw std::runtime_error(notSelectMessage.toStdString());

    // Read with the statement reader every road uses: scope word and controls clause.
    const sql::SqlText::Statement read = sql::SqlText::readStatement(out.originalSqlString);
    if (!read.refusal.isEmpty())
        throw std::runtime_error(read.refusal.toStdString());
    out.scope = read.scope;
    const QString body = read.text;
    out.oidList = read.identifiers;

    if (out.oidList) {
        // This inner result hides the outer one of the same name until the block ends.
        const reports::ReportMarkers::Interpretation read = reports::ReportMarkers::removeSortControls(out.oidList);
        out.flags = read.flags;
        // Every marker stays away from the server, also those that chose nothing.
        out.controls = reports::ReportMarkers::stripMarkers(read.additionalControls.value_or(QStringList()));
    }
    // Merging wins when both flags are set. With neither, or without a controls clause, the kind
    // stays Plain.
    if (out.flags.mergesControllers())
        out.job = JobKind::MultiController;
    else if (out.flags.nestedMembership())
        out.job = JobKind::Nested;

    out.statement = sql::SqlText::timeWordsInLowerCase(body);
    return out;
}

std::shared_ptr<AuditExportJob> AuditStatement::createJob(sql::JndiLdapConnection *connection,
                                                          const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                          const std::shared_ptr<AuditExportRun> &run,
                                                          const std::shared_ptr<AuditControllerErrors> &controllerErrors,
                                                          bool pdf, bool lastElement, int number,
                                                          const QString &caption) const
{
    sql::JdbcLdapSelect select;
    // Gets the statement without scope word and controls; those travel separately, as the scope
    // argument below and the job's control list.
    select.initForExport(connection, statement, false, browser ? browser->connectionName() : QString());

    AuditExportJob::Arguments a;
    a.pageObject = select.executeQueryExport(scope, 0);
    a.connectionDO.setEntryCountLimit(QStringLiteral("0"));
    a.connectionDO.setExportFileName(fileName);
    a.connectionDO.setExportDN(true);
    a.ombrelBrowser = browser;
    a.additionalControls = controls;
    a.originalSqlString = originalSqlString;
    a.lastElement = lastElement;
    a.processedCount = number;
    a.processName = caption;

    std::shared_ptr<AuditExportJob> job;
    const auto format = pdf ? PerEntryExport::Format::Pdf : PerEntryExport::Format::Excel;
    // The local pointer hides the member of the same name, hence the explicit this.
    if (this->job == JobKind::Plain) {
        if (pdf)
            job = std::make_shared<PdfExportProgressAudit>(a, run);
        else
            job = std::make_shared<ExcelExportProgressAudit>(a, run);
    } else {
        // Serves both remaining kinds; the flags passed along tell them apart.
        job = std::make_shared<AuditStatementPerEntryJob>(a, run, format, flags, controllerErrors);
    }
    return job;
}

} // namespace ombrel::export_::audit
