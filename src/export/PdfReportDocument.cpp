#include "PdfReportDocument.h"

#include "TableHeader.h"
#include "preferences/PdfExportPreferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/AtomicFileWriter.h"
#include "util/CommonUtil.h"

#include <algorithm>

namespace ombrel::export_ {

const QString PdfReportDocument::rowNumberColumn = QStringLiteral("#");
const QString PdfReportDocument::dnColumn = QStringLiteral("dn");
const QString PdfReportDocument::valueSeparator = QStringLiteral("\n");
const QString PdfReportDocument::binaryDataText = QStringLiteral("\"{Binary Data}\"");

namespace {

// Relative widths by column name and number of columns n ("#" included).
struct PdfReportWidthRow
{
    QStringList names; // compared ignoring case; empty: every other name
    int upToThree;     // n <= 3
    int fourOrFive;    // n = 4 or 5
    int sixOrMore;     // n >= 6
};

const QList<PdfReportWidthRow> &pdfReportWidthTable()
{
    static const QList<PdfReportWidthRow> table{
        {.names = {QStringLiteral("primaryGroupID"), QStringLiteral("sAMAccountName")},
         .upToThree = 10, .fourOrFive = 10, .sixOrMore = 10},
        {.names = {QStringLiteral("dn")}, .upToThree = 40, .fourOrFive = 25, .sixOrMore = 20},
        {.names = {QStringLiteral("member"), QStringLiteral("memberOf"), QStringLiteral("uniqueMember"),
                   QStringLiteral("memberURL")},
         .upToThree = 50, .fourOrFive = 40, .sixOrMore = 40},
        {.names = {QStringLiteral("proxyAddresses")}, .upToThree = 20, .fourOrFive = 20, .sixOrMore = 30},
        {.names = {QStringLiteral("msexchhomeservername"), QStringLiteral("homemdb")},
         .upToThree = 20, .fourOrFive = 20, .sixOrMore = 20},
        {.names = {}, .upToThree = 20, .fourOrFive = 20, .sixOrMore = 10},
    };
    return table;
}

const PdfReportWidthRow pdfReportRowNumberWidths{.names = {}, .upToThree = 3, .fourOrFive = 2, .sixOrMore = 3};

const QColor pdfReportHeaderFill(233, 237, 246);
const QColor pdfReportBorder(155, 155, 155);
const QColor pdfReportErrorColour(255, 0, 0);

int pdfReportPick(const PdfReportWidthRow &row, int columnCount)
{
    if (columnCount <= 3)
        return row.upToThree;
    if (columnCount <= 5)
        return row.fourOrFive;
    return row.sixOrMore;
}

// One placed piece of a row: lines [from, to) with their top on the page.
struct PdfReportPlacement
{
    const PdfCanvas::Row *row = nullptr;
    int from = 0;
    int to = 0;
    double top = 0;
};

} // namespace

int PdfReportDocument::columnWidth(const QString &column, int columnCount, Widths widths)
{
    if (column == rowNumberColumn)
        return pdfReportPick(pdfReportRowNumberWidths, columnCount);
    if (widths == Widths::Unattended && columnCount >= 4 && columnCount <= 5
        && column.compare(dnColumn, Qt::CaseInsensitive) == 0)
        return 20;
    if (widths == Widths::PerEntry && columnCount >= 4 && columnCount <= 5) {
        // With four or five columns: "dn" 20, the membership lists 45, account names 10 and
        // every other column 15; fewer or more columns take the common table.
        static const QList<QPair<QStringList, int>> perEntry{
            {{QStringLiteral("dn")}, 20},
            {{QStringLiteral("primaryGroupID"), QStringLiteral("sAMAccountName")}, 10},
            {{QStringLiteral("member"), QStringLiteral("memberOf"), QStringLiteral("uniqueMember"),
              QStringLiteral("memberURL")},
             45}};
        for (const auto &[names, width] : perEntry)
            if (names.contains(column, Qt::CaseInsensitive))
                return width;
        return 15;
    }
    for (const PdfReportWidthRow &row : pdfReportWidthTable()) {
        const bool named = std::any_of(row.names.begin(), row.names.end(), [&](const QString &name) {
            return name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (named || row.names.isEmpty())
            return pdfReportPick(row, columnCount);
    }
    return 10;
}

QList<int> PdfReportDocument::columnWidths(const QStringList &columns, Widths widths)
{
    QList<int> out;
    for (const QString &column : columns)
        out.append(columnWidth(column, int(columns.size()), widths));
    return out;
}

QString PdfReportDocument::titleOf(const QString &statement)
{
    QString title = statement;
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return title;
}

QString PdfReportDocument::cellText(const QStringList &values)
{
    return values.join(valueSeparator);
}

QSizeF PdfReportDocument::pageSizeOf(const preferences::PdfExportPreferences &setup)
{
    const QSizeF page = util::CommonUtil::pdfPageSizeOf(setup.pageSize).value_or(QSizeF(792, 1224));
    return setup.print_landscape ? page.transposed() : page;
}

PdfReportDocument::PdfReportDocument(const preferences::PdfExportPreferences &setup,
                                     std::shared_ptr<TableHeader> painter)
    : m_setup(std::make_shared<preferences::PdfExportPreferences>(setup)),
      m_painter(std::move(painter)),
      m_pageSize(pageSizeOf(setup))
{
}

PdfReportDocument::PdfReportDocument(std::shared_ptr<TableHeader> painter)
    : PdfReportDocument(*singletons::ReadWriteFileSingleton::getPdfPreferences(), std::move(painter))
{
}

PdfReportDocument::~PdfReportDocument() = default;

QMarginsF PdfReportDocument::margins() const
{
    return QMarginsF(m_setup->print_margin_left, m_setup->print_margin_top, m_setup->print_margin_right,
                     m_setup->print_margin_bottom);
}

void PdfReportDocument::setColumns(const QStringList &columns, Widths widths)
{
    m_columns = columns;
    m_widths = widths;
}

int PdfReportDocument::addEntry(const QHash<QString, QString> &cells)
{
    const int number = rowCount() + 1;
    QStringList row;
    for (const QString &column : std::as_const(m_columns))
        row.append(column == rowNumberColumn ? QString::number(number) : cells.value(column));
    addRow(row);
    return number;
}

void PdfReportDocument::addRow(const QStringList &cells)
{
    m_rows.append(cells);
}

void PdfReportDocument::addErrorLine(const QString &message)
{
    m_errorLines.append(message);
}

PdfCanvas::Information PdfReportDocument::informationOf(const QString &statement, const QString &programTitle)
{
    const QString title = titleOf(statement);
    return {.title = title, .subject = title, .author = programTitle, .keywords = QString(), .creator = programTitle};
}

QByteArray PdfReportDocument::toPdf() const
{
    const QMarginsF margin = margins();
    const double tableWidth = 0.99 * (m_pageSize.width() - margin.left() - margin.right());
    const PdfTextStyle normalFont{.size = double(m_setup->text_size)};
    const PdfTextStyle headingBoldFont{.size = double(m_setup->heading_text_size), .bold = true};

    QList<double> widths;
    {
        const QList<int> relative = relativeWidths();
        double sum = 0;
        for (int r : relative)
            sum += r;
        for (int r : relative)
            widths.append(sum > 0 ? tableWidth * r / sum : 0);
    }
    const auto cellOf = [&](const QString &column, const QString &text, const PdfTextStyle &style) {
        return PdfCell{.text = text,
                       .style = style,
                       .align = column == rowNumberColumn ? PdfCell::Align::Centre : PdfCell::Align::Left,
                       .border = pdfReportBorder};
    };

    // Every row laid out once: the header row, the entries (each padded to the columns so
    // that a short row cannot shift the rows after it), then the error lines.
    QList<PdfCanvas::Row> rows;
    if (!m_columns.isEmpty()) {
        QList<PdfCell> header;
        for (const QString &column : m_columns) {
            PdfCell cell = cellOf(column, column, headingBoldFont);
            cell.fill = pdfReportHeaderFill;
            header.append(cell);
        }
        rows.append(PdfCanvas::layoutRow(header, widths));
        for (const QStringList &texts : m_rows) {
            QList<PdfCell> cells;
            for (int i = 0; i < m_columns.size(); ++i)
                cells.append(cellOf(m_columns.at(i), i < texts.size() ? texts.at(i) : QString(), normalFont));
            rows.append(PdfCanvas::layoutRow(cells, widths));
        }
    }
    const int tableRows = int(rows.size());
    const PdfTextStyle errorFont{.size = double(m_setup->text_size), .colour = pdfReportErrorColour};
    for (const QString &line : m_errorLines)
        rows.append(PdfCanvas::layoutRow({PdfCell{.text = line, .style = errorFont, .padding = 0}}, {tableWidth}));

    // Pages: a row that does not fit below the rows already on a page starts the next one;
    // a row taller than a whole page is split between its lines.
    const double pageTop = m_pageSize.height() - margin.top();
    const double pageBottom = margin.bottom();
    QList<QList<PdfReportPlacement>> pages(1);
    double y = pageTop;
    for (int index = 0; index < rows.size(); ++index) {
        const PdfCanvas::Row &row = rows.at(index);
        if (index == tableRows && index > 0)
            y -= row.lineHeight; // a blank line between the table and the error lines
        int from = 0;
        while (from < row.lineCount()) {
            const int remaining = row.lineCount() - from;
            int fits = int((y - pageBottom - 2 * row.padding) / row.lineHeight + 1e-9);
            if (fits < remaining && !pages.last().isEmpty()) {
                pages.emplaceBack();
                y = pageTop;
                fits = int((y - pageBottom - 2 * row.padding) / row.lineHeight + 1e-9);
            }
            const int take = std::clamp(fits, 1, remaining);
            pages.last().append({.row = &row, .from = from, .to = from + take, .top = y});
            y -= row.heightOf(take);
            from += take;
            if (from < row.lineCount()) {
                pages.emplaceBack();
                y = pageTop;
            }
        }
    }

    PdfCanvas canvas(m_pageSize);
    const int pageCount = int(pages.size());
    for (int page = 0; page < pageCount; ++page) {
        canvas.newPage();
        for (const PdfReportPlacement &placed : pages.at(page))
            canvas.drawRow(*placed.row, margin.left(), placed.top, placed.from, placed.to);
        m_painter->onEndPage(canvas, *m_setup, margin, page + 1, pageCount);
    }
    canvas.setInformation(m_information);
    return canvas.toPdf();
}

void PdfReportDocument::save(const QString &path) const
{
    const QByteArray bytes = toPdf();
    QString error;
    if (!util::AtomicFileWriter::write(path, bytes, &error))
        throw util::AtomicFileWriter::Failure(path, error);
}

} // namespace ombrel::export_
