#pragma once

#include "export/AttributeNameFacts.h"
#include "export/ExportJob.h"
#include "export/PdfCanvas.h"
#include "export/PdfReportDocument.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::sql {
class PageObject;
}
namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

// The interactive PDF export: keeps every entry the search finds as a row of cell texts
// (packed by the document), then lays them out as
// one table (PdfReportDocument) with a "#" column numbering the rows, "dn" when asked for,
// the requested attributes and then every further attribute in the order first met. Several
// values of an attribute start a new line each in their cell. The page header shows the
// connection name of the tab the export was started on and, for a statement, the statement
// as the heading. A search that fails part-way still gives the document: the rows received
// and the server's message in a red line after the table.
//
// The table holds at most 256 columns ("#" included); the columns past them are left out and
// named in the outcome.
class PdfExportProgress : public ExportJob
{
public:
    static constexpr int MaxColumns = 256;

    // Loads, once per process, what the first PDF export would otherwise load on its way (the
    // footer's logo and its image reader, the zone of the header's date, the PDF library's
    // fonts and tables, the compressor), by making a one-row report in memory. Thread-safe: a
    // caller while it runs waits for it. Every export calls it; startPreparing() runs it early.
    static void prepare();
    // Runs prepare() and ExcelExportProgress::prepare() on a worker thread (once), so that an
    // export chosen later starts without that work: called when an export is being set up.
    static void startPreparing();

    struct Settings
    {
        QString fileName;
        ExportSearch search;
        bool exportDN = false;
        // "#", "dn" (when exportDN), then the requested names, lower-case, in their order.
        QStringList columns;
        // The statement of an SQL export: the heading and the document's title and subject.
        QString statement;
        // Started from the SQL workbench (its window is a little larger).
        bool fromStatement = false;
        // A saved task's run: between two values of a cell (empty: one line per value), and
        // the task's painter (its connection name, the product in the footer) with the saved
        // tasks' column widths.
        QString separator;
        bool savedTask = false;
        // When set, the page heading shown whole, in place of the one made from the statement.
        std::optional<QString> heading;
        // When set, the document information in place of the one made from the statement.
        std::optional<PdfCanvas::Information> information;

        static Settings forDefinition(const connection::ConnectionDO &definition, bool exportOperationalAttributes,
                                      const QStringList &controlOids = {});
        static Settings forStatement(const sql::PageObject &page, const connection::ConnectionDO &definition,
                                     const QString &statement, bool exportOperationalAttributes,
                                     const QStringList &controlOids = {});
    };

    PdfExportProgress(const Settings &settings, const ExportSource &source);
    ~PdfExportProgress() override;

    // The columns left out of the table, named for the user; empty when all fit. Read it
    // after the job has ended.
    QString leftOutNote() const override;

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;

private:
    const QString &editorOf(const QString &attributeName);
    // The column of an attribute (its name as the entry spells it), added when new.
    qsizetype columnOf(const QString &attributeName);
    // The columns of the table (at most MaxColumns of them) and its width table.
    QStringList tableColumns() const;
    PdfReportDocument::Widths widthTable() const;

    Settings m_settings;
    std::unique_ptr<util::AtomicFileWriter> m_file;
    std::unique_ptr<PdfReportDocument> m_document;
    QStringList m_columns;
    QHash<QString, qsizetype> m_columnIndex;  // lower-cased name -> column
    QHash<QString, qsizetype> m_spelledIndex; // name as the entries spell it -> column
    QHash<QString, QString> m_editors;
    // Each attribute name of the entries, as they spell it: its column and its value editor.
    struct NameFacts
    {
        qsizetype column = 0;
        QString editor;
    };
    AttributeNameFacts<NameFacts> m_names;
    std::vector<qsizetype> m_entryNames;  // the facts of the entry's attributes, kept for its storage
    QStringList m_row;  // the row being filled, kept for its storage
    QStringList m_leftOutColumns;
};

} // namespace ombrel::export_
