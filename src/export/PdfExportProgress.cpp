/*
 * Turns the entries of a directory search into one PDF table and puts it in place through a
 * temporary file. Settings are built from a connection definition or an SQL statement; then open()
 * fixes the first columns and makes the document and the file, write() adds one row per entry, and
 * commit() finishes both, while discard() drops them. The column list only grows between open()
 * and commit(), so an index once given to an attribute stays right for later rows. The name
 * lookups share that list and must change together with it.
 */
#include "PdfExportProgress.h"

#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "export/PdfReportDocument.h"
#include "export/TableHeader.h"
#include "export/TableHeader1.h"
#include "ldap/LDAPAttribute.h"
#include "shell/StaticVersion.h"
#include "sql/PageObject.h"
#include "util/AtomicFileWriter.h"
#include "preferences/PdfExportPreferences.h"
#include "util/CommonUtil.h"
#include "util/WorkerPool.h"

#include <mutex>

namespace ombrel::export_ {

PdfExportProgress::Settings PdfExportProgress::Settings::forDefinition(const connection::ConnectionDO &definition,
                                                                      bool exportOperationalAttributes,
                                                                      const QStringList &controlOids)
{
    Settings s;
    s.fileName = definition.getExportFileName();
    s.search = ExportSearch::fromConnectionDO(definition);
    s.search.controlOids = controlOids;
    // Must be settled before the column list is made, because setAttributeListPdf() takes it as
    // input.
    s.exportDN = ExcelExportProgress::Settings::asksForDn(definition, definition.getSearchAttributes().value_or(QStringList()));
    util::CommonUtil::setAttributeListPdf(s.exportDN, s.columns, false, std::nullopt, exportOperationalAttributes,
                                          definition);
    return s;
}

PdfExportProgress::Settings PdfExportProgress::Settings::forStatement(const sql::PageObject &page,
                                                                     const connection::ConnectionDO &definition,
                                                                     const QString &statement,
                                                                     bool exportOperationalAttributes,
                                                                     const QStringList &controlOids)
{
    Settings s;
    s.fileName = definition.getExportFileName();
    // The search comes from the parsed statement, but the entry limit still comes from the
    // connection definition.
    s.search = ExportSearch::fromPageObject(page, definition.getEntryCountLimit(), controlOids, false);
    s.exportDN = ExcelExportProgress::Settings::asksForDn(definition, page.getSearchAttribs());
    util::CommonUtil::setAttributeListPdf(s.exportDN, s.columns, true, page.getSearchAttribs(),
                                          exportOperationalAttributes, definition);
    s.statement = statement;
    s.fromStatement = true;
    return s;
}

void PdfExportProgress::prepare()
{
    static std::once_flag prepared;
    // Callers arriving during the first run block until it ends. A std::exception from toPdf() is
    // swallowed and the run counts as done; an exception thrown earlier in the lambda would leave
    // the flag unset, so the next caller would try again.
    std::call_once(prepared, [] {
        PdfReportDocument document(preferences::PdfExportPreferences(),
                                   std::make_shared<TableHeader>(QString(), QString()));
        document.setColumns({PdfReportDocument::rowNumberColumn, PdfReportDocument::dnColumn});
        document.addRow({QStringLiteral("1"), QStringLiteral("cn=prepare")});
        try {
            (void)document.toPdf();
        } catch (const std::exception &) {
            // Nothing is lost: the export itself reports what fails.
        }
    });
}

void PdfExportProgress::startPreparing()
{
    // This flag is separate from the one in prepare(), so an export may call prepare() directly at
    // any time: it either does the work itself or waits for the worker.
    static std::once_flag started;
    std::call_once(started, [] {
        util::startOnWorker([] {
            prepare();
            ExcelExportProgress::prepare();
        });
    });
}

PdfExportProgress::PdfExportProgress(const Settings &settings, const ExportSource &source)
    : ExportJob(QStringLiteral("Pdf Export"), settings.fileName, settings.search, source), m_settings(settings)
{
}

PdfExportProgress::~PdfExportProgress() = default;

QString PdfExportProgress::leftOutNote() const
{
    // The list is filled in commit(), so before that the note is empty even when there are already
    // too many columns.
    if (m_leftOutColumns.isEmpty())
        return {};
    return QStringLiteral("A PDF table holds %1 columns; left out: %2.")
        .arg(MaxColumns)
        .arg(m_leftOutColumns.join(QStringLiteral(", ")));
}

const QString &PdfExportProgress::editorOf(const QString &attributeName)
{
    // Asks the source once per spelling and remembers the answer, an empty string when the source
    // has no editorOf function. The reference points into the hash and may dangle after the next
    // insertion, so copy it before another call.
    auto it = m_editors.find(attributeName);
    if (it == m_editors.end())
        it = m_editors.insert(attributeName, source().editorOf ? source().editorOf(attributeName) : QString());
    return *it;
}

qsizetype PdfExportProgress::columnOf(const QString &attributeName)
{
    // The exact spelling is tried first, which spares the lower-casing for repeated names. If
    // "Mail" is new while three columns exist, it becomes column 3 under "mail"; a later "MAIL"
    // misses here, finds "mail" below and also gets 3.
    const auto spelled = m_spelledIndex.constFind(attributeName);
    if (spelled != m_spelledIndex.cend())
        return *spelled;
    const QString name = attributeName.toLower();
    auto it = m_columnIndex.constFind(name);
    if (it == m_columnIndex.cend()) {
        m_columns << name;
        it = m_columnIndex.insert(name, m_columns.size() - 1);
    }
    m_spelledIndex.insert(attributeName, *it);
    return *it;
}

QStringList PdfExportProgress::tableColumns() const
{
    // Cuts only the tail, so the indexes of the columns kept are the same in m_columns and in the
    // table.
    return m_columns.size() > MaxColumns ? m_columns.first(MaxColumns) : m_columns;
}

PdfReportDocument::Widths PdfExportProgress::widthTable() const
{
    return m_settings.savedTask ? PdfReportDocument::Widths::Unattended : PdfReportDocument::Widths::Interactive;
}

void PdfExportProgress::open()
{
    prepare();
    m_columns = m_settings.columns;
    // The number column has to be in place before the index is built, since prepending shifts the
    // others: "dn", "cn" becomes "#", "dn", "cn" with indexes 0, 1, 2.
    if (!m_columns.contains(PdfReportDocument::rowNumberColumn))
        m_columns.prepend(PdfReportDocument::rowNumberColumn);
    m_columnIndex.clear();
    m_spelledIndex.clear();
    m_names.clear();
    // The names are used as keys unchanged, so the settings must supply them in lower case;
    // otherwise columnOf() would miss them and add a second column.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_columnIndex.insert(m_columns.at(i), i);
    m_leftOutColumns.clear();
    std::shared_ptr<TableHeader> painter;
    // The window's footer carries the main window's title, as the window shows it.
    if (m_settings.savedTask)
        painter = std::make_shared<TableHeader1>(source().connectionName);
    else
        painter = std::make_shared<TableHeader>(source().connectionName, shell::StaticVersion::mainWindowTitle);
    painter->setMiddleHeading(m_settings.heading.value_or(TableHeader::headingOf(m_settings.statement)));
    m_document = std::make_unique<PdfReportDocument>(painter);
    // The rows are drawn while the search runs, on the columns known now; a column first met
    // in an entry makes the document draw them again at the end.
    m_document->setColumns(tableColumns(), widthTable());
    m_document->drawWhileAdding();
    // The temporary is made now, so that a folder that cannot take the file fails before
    // the search.
    m_file = std::make_unique<util::AtomicFileWriter>(fileName(), fileOptions());
    if (!m_file->open())
        m_file->throwFailure();
}

void PdfExportProgress::write(const ldap::LDAPEntry &entry)
{
    const QString &separator =
        m_settings.separator.isEmpty() ? PdfReportDocument::valueSeparator : m_settings.separator;
    // Taken before "dn" or any attribute can be added, so that the comparison below notices both
    // kinds of growth.
    const qsizetype columnsBefore = m_columns.size();
    if (m_settings.exportDN && !m_columnIndex.contains(PdfReportDocument::dnColumn)) {
        m_columns << PdfReportDocument::dnColumn;
        m_columnIndex.insert(PdfReportDocument::dnColumn, m_columns.size() - 1);
    }
    const auto &attributes = entry.getAttributeSet();
    // Columns met in this entry are added first, so that the row has room for them all.
    m_entryNames.clear();
    // Keeps one position in m_names per attribute, in the order of the attribute set; the loop
    // that fills the cells relies on the two running in parallel. NameFacts holds its own copy of
    // the editor, so later growth of m_editors cannot affect it.
    for (const ldap::LDAPAttribute &attribute : attributes)
        m_entryNames.push_back(m_names.find(attribute.getName(), [this](const QString &name) {
            return NameFacts{columnOf(name), editorOf(name)};
        }));
    if (m_columns.size() != columnsBefore)
        m_document->setColumns(tableColumns(), widthTable());
    m_row.resize(m_columns.size());
    // The row still holds the previous entry's texts. Without clearing, an attribute this entry
    // lacks would show the value of the entry before.
    for (QString &cell : m_row)
        cell.clear();
    // The row is not added yet, hence the plus one: the first entry finds a count of 0 and is
    // numbered 1.
    m_row[m_columnIndex.value(PdfReportDocument::rowNumberColumn)] = QString::number(m_document->rowCount() + 1);
    if (m_settings.exportDN)
        m_row[m_columnIndex.value(PdfReportDocument::dnColumn)] = entry.getDN();
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const NameFacts &facts = m_names.at(m_entryNames[size_t(i)]);
        m_row[facts.column] = ExcelExportProgress::cellText(attributes.at(i), source(), facts.editor, separator);
    }
    m_document->addRow(m_row);
}

void PdfExportProgress::commit()
{
    m_document->setInformation(m_settings.information.value_or(
        PdfReportDocument::informationOf(m_settings.statement, shell::StaticVersion::mainWindowTitle)));
    // With 258 columns, indexes 0 to 255 stay in the table and the names at 256 and 257 go into
    // the note.
    if (m_columns.size() > MaxColumns)
        m_leftOutColumns = m_columns.mid(MaxColumns);
    m_document->setColumns(tableColumns(), widthTable());
    // A search that ended with an error still reaches this point with its rows; the message has to
    // be added before the document is written.
    const QString error = directoryError();
    if (!error.isEmpty())
        m_document->addErrorLine(error);
    m_document->writeInto(*m_file);
    // The document is no longer needed once its bytes are in the file, so its memory is released
    // before the commit.
    m_document.reset();
    if (!m_file->commit())
        m_file->throwFailure();
    m_file.reset();
}

// Resetting an empty pointer does nothing, so this also works when open() failed before making the
// file.
void PdfExportProgress::discard()
{
    m_document.reset();
    m_file.reset();  // removes the temporary
}

} // namespace ombrel::export_
