#pragma once

#include "PdfCanvas.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::preferences {
class PdfExportPreferences;
}

namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

class TableHeader;

// A PDF report: one table with a header row of column names and one row per directory
// entry, numbered in its "#" column, on pages of the PDF page setup (size, orientation,
// margins, Courier of the setup's sizes), each page decorated by a TableHeader. Rows are
// kept in memory compactly (their texts packed and compressed in blocks); the pages are
// drawn in one pass, one after the other, each compressed and handed to the document as it
// is done (the footers' page count is filled in when the document is finished). That pass
// runs when the file is made or, after drawWhileAdding(), on a worker thread while the rows
// are being added. The header row is printed once, at the top of the first page. A search
// that failed part-way still gives a document: the rows received and a red error line.
//
// Used by one thread at a time (drawWhileAdding's worker is the document's own).
class PdfReportDocument
{
public:
    // Which table of relative column widths a report uses: the interactive and audit
    // exports', that of saved tasks, where "dn" is narrower with four or five columns, or
    // that of the per-entry exports (true last logon, nested membership), whose four or five
    // columns share the page more evenly.
    enum class Widths { Interactive, Unattended, PerEntry };

    static const QString rowNumberColumn; // "#"
    static const QString dnColumn;        // "dn"
    // Between the values of a multi-valued attribute: each value starts a new line.
    static const QString valueSeparator;
    // The cell of an attribute kept with the file editor: {Binary Data} in double quotes.
    static const QString binaryDataText;

    // The relative width of a column among columnCount columns ("#" included): "#" is
    // compared exactly, every other name ignoring case.
    static int columnWidth(const QString &column, int columnCount, Widths widths = Widths::Interactive);
    static QList<int> columnWidths(const QStringList &columns, Widths widths = Widths::Interactive);
    // A statement as the document's title and subject: line feeds become blanks.
    static QString titleOf(const QString &statement);
    // The cell text of an attribute's values, one value per line.
    static QString cellText(const QStringList &values);

    // The page size of a setup in points: its size name (any unknown name: 11 x 17 inches),
    // turned sideways when the setup is landscape.
    static QSizeF pageSizeOf(const preferences::PdfExportPreferences &setup);

    // A document on the page setup given, painted by `painter` (which must not be null).
    PdfReportDocument(const preferences::PdfExportPreferences &setup, std::shared_ptr<TableHeader> painter);
    // The same on the program's PDF page setup from the settings.
    explicit PdfReportDocument(std::shared_ptr<TableHeader> painter);
    ~PdfReportDocument();
    PdfReportDocument(const PdfReportDocument &) = delete;
    PdfReportDocument &operator=(const PdfReportDocument &) = delete;

    const preferences::PdfExportPreferences &setup() const { return *m_setup; }
    QSizeF pageSize() const { return m_pageSize; }
    QMarginsF margins() const;
    TableHeader &painter() const { return *m_painter; }

    // The columns of the table, in order, and the width table that sizes them. Rows added
    // before are kept and laid out on these columns.
    void setColumns(const QStringList &columns, Widths widths = Widths::Interactive);
    QStringList columns() const { return m_columns; }
    QList<int> relativeWidths() const { return columnWidths(m_columns, m_widths); }

    // A row of an entry: "#" gets the next row number (rows so far + 1), every other column the text under
    // its name (an empty cell when there is none). Returns the row number.
    int addEntry(const QHash<QString, QString> &cells);
    // A row of cell texts in column order. A row whose cells stopped part-way is padded with
    // empty cells, so that the rows after it stay in their columns; extra cells are dropped.
    void addRow(const QStringList &cells);
    // Rows added so far.
    int rowCount() const { return m_rowCount; }

    // Draws the rows added from now on while they are being added, on a worker thread, on
    // the columns and widths set now, so that the file is mostly drawn when the last row
    // comes. Nothing changes in the file made: when the columns or widths are set otherwise
    // before it is made, the rows are drawn again on those. Does nothing when rows were added
    // already or no columns are set.
    void drawWhileAdding();

    // A line in red after the table, for the failure that ended the search early.
    void addErrorLine(const QString &message);
    QStringList errorLines() const { return m_errorLines; }

    // The document information (title, subject, author, keywords, creator).
    void setInformation(const PdfCanvas::Information &information) { m_information = information; }
    PdfCanvas::Information information() const { return m_information; }
    // The information of an export: title and subject the statement with its line feeds as
    // blanks (empty for exports without a statement), author and creator the program's
    // title, no keywords.
    static PdfCanvas::Information informationOf(const QString &statement, const QString &programTitle);

    // The finished file. Throws util::OmbrelException when the document cannot be made.
    QByteArray toPdf() const;
    // Writes the finished file into device; false when the device did not take it all.
    // Throws util::OmbrelException when the document cannot be made.
    bool writeTo(QIODevice *device) const;
    // Writes the finished file into the open writer (not committed). Throws
    // util::AtomicFileWriter::Failure (the writer cancelled) when the file cannot be written
    // and util::OmbrelException when the document cannot be made.
    void writeInto(util::AtomicFileWriter &file) const;
    // Writes the finished file at `path` through a temporary beside it; the old file stays as
    // it was when anything fails. Throws util::AtomicFileWriter::Failure when the file cannot
    // be written and util::OmbrelException when the document cannot be made.
    void save(const QString &path, bool ownerOnly = false) const;

private:
    class Drawing;
    class Pipeline;
    // The document drawn whole: the drawing made while the rows were added when it is still
    // that of the columns, else a drawing made now from the rows kept.
    std::unique_ptr<Drawing> drawn() const;

    std::shared_ptr<const preferences::PdfExportPreferences> m_setup;
    std::shared_ptr<TableHeader> m_painter;
    QSizeF m_pageSize;
    QStringList m_columns;
    Widths m_widths = Widths::Interactive;
    class RowStore;
    std::unique_ptr<RowStore> m_rows;
    mutable std::unique_ptr<Pipeline> m_pipeline;
    int m_rowCount = 0;
    QStringList m_errorLines;
    PdfCanvas::Information m_information;
};

} // namespace ombrel::export_
