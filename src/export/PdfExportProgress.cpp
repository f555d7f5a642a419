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
#include "util/CommonUtil.h"

namespace ombrel::export_ {

PdfExportProgress::Settings PdfExportProgress::Settings::forDefinition(const connection::ConnectionDO &definition,
                                                                      bool exportOperationalAttributes,
                                                                      const QStringList &controlOids)
{
    Settings s;
    s.fileName = definition.getExportFileName();
    s.search = ExportSearch::fromConnectionDO(definition);
    s.search.controlOids = controlOids;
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
    s.search = ExportSearch::fromPageObject(page, definition.getEntryCountLimit(), controlOids, false);
    s.exportDN = ExcelExportProgress::Settings::asksForDn(definition, page.getSearchAttribs());
    util::CommonUtil::setAttributeListPdf(s.exportDN, s.columns, true, page.getSearchAttribs(),
                                          exportOperationalAttributes, definition);
    s.statement = statement;
    s.fromStatement = true;
    return s;
}

PdfExportProgress::PdfExportProgress(const Settings &settings, const ExportSource &source)
    : ExportJob(QStringLiteral("Pdf Export"), settings.fileName, settings.search, source), m_settings(settings)
{
}

PdfExportProgress::~PdfExportProgress() = default;

QString PdfExportProgress::leftOutNote() const
{
    if (m_leftOutColumns.isEmpty())
        return {};
    return QStringLiteral("A PDF table holds %1 columns; left out: %2.")
        .arg(MaxColumns)
        .arg(m_leftOutColumns.join(QStringLiteral(", ")));
}

const QString &PdfExportProgress::editorOf(const QString &attributeName)
{
    auto it = m_editors.find(attributeName);
    if (it == m_editors.end())
        it = m_editors.insert(attributeName, source().editorOf ? source().editorOf(attributeName) : QString());
    return *it;
}

void PdfExportProgress::open()
{
    m_columns = m_settings.columns;
    if (!m_columns.contains(PdfReportDocument::rowNumberColumn))
        m_columns.prepend(PdfReportDocument::rowNumberColumn);
    m_entries.clear();
    m_leftOutColumns.clear();
    // The temporary is made now, so that a folder that cannot take the file fails before
    // the search.
    m_file = std::make_unique<util::AtomicFileWriter>(fileName());
    if (!m_file->open())
        m_file->throwFailure();
}

void PdfExportProgress::write(const ldap::LDAPEntry &entry)
{
    QHash<QString, QString> cells;
    if (m_settings.exportDN) {
        cells.insert(PdfReportDocument::dnColumn, entry.getDN());
        if (!m_columns.contains(PdfReportDocument::dnColumn))
            m_columns << PdfReportDocument::dnColumn;
    }
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        const QString name = attribute.getName().toLower();
        cells.insert(name, ExcelExportProgress::cellText(attribute, source(), editorOf(attribute.getName()),
                                                         m_settings.separator.isEmpty() ? PdfReportDocument::valueSeparator
                                                                                        : m_settings.separator));
        if (!m_columns.contains(name))
            m_columns << name;
    }
    m_entries.push_back(std::move(cells));
}

void PdfExportProgress::commit()
{
    std::shared_ptr<TableHeader> painter;
    if (m_settings.savedTask)
        painter = std::make_shared<TableHeader1>(source().connectionName);
    else
        painter = std::make_shared<TableHeader>(source().connectionName, shell::StaticVersion::productDisplayName);
    painter->setMiddleHeading(m_settings.heading.value_or(TableHeader::headingOf(m_settings.statement)));
    PdfReportDocument document(painter);
    document.setInformation(m_settings.information.value_or(
        PdfReportDocument::informationOf(m_settings.statement, shell::StaticVersion::productDisplayName)));
    QStringList columns = m_columns;
    if (columns.size() > MaxColumns) {
        m_leftOutColumns = columns.mid(MaxColumns);
        columns = columns.first(MaxColumns);
    }
    document.setColumns(columns, m_settings.savedTask ? PdfReportDocument::Widths::Unattended
                                                      : PdfReportDocument::Widths::Interactive);
    for (auto &cells : m_entries) {
        document.addEntry(cells);
        cells.clear();
    }
    m_entries.clear();
    const QString error = directoryError();
    if (!error.isEmpty())
        document.addErrorLine(error);
    const QByteArray pdf = document.toPdf();
    if (!m_file->append(pdf) || !m_file->commit())
        m_file->throwFailure();
    m_file.reset();
}

void PdfExportProgress::discard()
{
    m_entries.clear();
    m_file.reset();  // removes the temporary
}

} // namespace ombrel::export_
