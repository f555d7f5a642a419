#include "PdfReportDocument.h"

#include "TableHeader.h"
#include "preferences/PdfExportPreferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/AtomicFileWriter.h"
#include "util/CommonUtil.h"

#include <QIODevice>

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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

// One placed piece of a row: lines [from, to) of row `row` (in drawing order: the header
// row, the entries, the error lines) with their top on page `page`.
struct PdfReportPlacement
{
    int row = 0;
    int from = 0;
    int to = 0;
    int page = 0;
    double top = 0;
};

void pdfReportPutCount(QByteArray &out, quint32 value)
{
    while (value >= 0x80) {
        out.append(char(value | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

quint32 pdfReportTakeCount(const char *&p)
{
    quint32 value = 0;
    int shift = 0;
    for (;;) {
        const auto byte = quint8(*p++);
        value |= quint32(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
        shift += 7;
    }
}

} // namespace

// The rows' texts, packed one after the other (a count of cells, then each cell's length and
// text: Latin-1 bytes or UTF-16) in blocks that are compressed when full: a small part of the
// memory of a list of string lists, read back in order.
class PdfReportDocument::RowStore
{
public:
    static constexpr qsizetype BlockSize = 256 * 1024;

    void append(const QStringList &cells)
    {
        pdfReportPutCount(m_open, quint32(cells.size()));
        for (const QString &cell : cells) {
            // A cell of Latin-1 characters (most are ASCII) takes a byte a character, any
            // other its UTF-16 units; the count's lowest bit tells which.
            const bool latin1 = std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.unicode() < 0x100; });
            pdfReportPutCount(m_open, quint32(cell.size()) << 1 | (latin1 ? 0u : 1u));
            if (latin1) {
                const qsizetype at = m_open.size();
                m_open.resize(at + cell.size());
                char *out = m_open.data() + at;
                for (QChar c : cell)
                    *out++ = char(c.unicode());
            } else {
                m_open.append(reinterpret_cast<const char *>(cell.constData()), cell.size() * qsizetype(sizeof(QChar)));
            }
        }
        if (m_open.size() >= BlockSize)
            seal();
    }

    // Reads the rows in the order they were added.
    class Reader
    {
    public:
        explicit Reader(const RowStore &store) : m_store(store) {}
        ~Reader()
        {
            if (m_decompressor)
                libdeflate_free_decompressor(m_decompressor);
        }
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;
        bool next(QStringList *cells)
        {
            while (m_at == nullptr || m_at >= m_end) {
                if (!load())
                    return false;
            }
            const quint32 count = pdfReportTakeCount(m_at);
            cells->resize(count);
            for (quint32 i = 0; i < count; ++i) {
                const quint32 code = pdfReportTakeCount(m_at);
                const quint32 length = code >> 1;
                QString &cell = (*cells)[i];
                cell.resize(length);
                if (code & 1) {
                    std::memcpy(static_cast<void *>(cell.data()), m_at, length * sizeof(QChar));
                    m_at += length * sizeof(QChar);
                } else {
                    QChar *out = cell.data();
                    for (quint32 k = 0; k < length; ++k)
                        out[k] = QChar(char16_t(quint8(m_at[k])));
                    m_at += length;
                }
            }
            return true;
        }

    private:
        bool load()
        {
            const auto &blocks = m_store.m_blocks;
            if (m_block < qsizetype(blocks.size())) {
                const Block &block = blocks.at(size_t(m_block++));
                if (!m_decompressor)
                    m_decompressor = libdeflate_alloc_decompressor();
                m_buffer.resize(block.rawSize);
                if (!m_decompressor
                    || libdeflate_deflate_decompress(m_decompressor, block.packed.constData(), size_t(block.packed.size()),
                                                     m_buffer.data(), size_t(block.rawSize), nullptr)
                           != LIBDEFLATE_SUCCESS)
                    return false;
                m_at = m_buffer.constData();
                m_end = m_at + block.rawSize;
                return true;
            }
            if (!m_openRead) {
                m_openRead = true;
                m_at = m_store.m_open.constData();
                m_end = m_at + m_store.m_open.size();
                return true;
            }
            return false;
        }

        const RowStore &m_store;
        libdeflate_decompressor *m_decompressor = nullptr;
        qsizetype m_block = 0;
        bool m_openRead = false;
        QByteArray m_buffer;
        const char *m_at = nullptr;
        const char *m_end = nullptr;
    };

private:
    struct Block
    {
        QByteArray packed;
        qsizetype rawSize = 0;
    };

    void seal()
    {
        if (!m_compressor)
            m_compressor.reset(libdeflate_alloc_compressor(1));
        if (!m_compressor)
            return;  // kept open: uncompressed
        // Compressed into room kept from block to block, then copied at its size: blocks
        // held until the end are never cut out of larger ones.
        const size_t bound = libdeflate_deflate_compress_bound(m_compressor.get(), size_t(m_open.size()));
        if (size_t(m_scratch.size()) < bound)
            m_scratch.resize(qsizetype(bound));
        const size_t size = libdeflate_deflate_compress(m_compressor.get(), m_open.constData(), size_t(m_open.size()),
                                                        m_scratch.data(), bound);
        if (size == 0)
            return;  // kept open: uncompressed
        m_blocks.push_back({QByteArray(m_scratch.constData(), qsizetype(size)), m_open.size()});
        m_open.resize(0);
    }

    struct CompressorFree
    {
        void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
    };
    // Made with the first full block and kept for the next ones.
    std::unique_ptr<libdeflate_compressor, CompressorFree> m_compressor;
    std::vector<Block> m_blocks;
    QByteArray m_open;
    QByteArray m_scratch;
};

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
      m_pageSize(pageSizeOf(setup)),
      m_rows(std::make_unique<RowStore>())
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
    m_rows->append(cells);
    ++m_rowCount;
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
    PdfCanvas canvas(m_pageSize);
    draw(canvas);
    return canvas.toPdf();
}

bool PdfReportDocument::writeTo(QIODevice *device) const
{
    PdfCanvas canvas(m_pageSize);
    draw(canvas);
    return canvas.writeTo(device);
}

void PdfReportDocument::draw(PdfCanvas &canvas) const
{
    const QMarginsF margin = margins();
    const double tableWidth = 0.99 * (m_pageSize.width() - margin.left() - margin.right());
    const PdfTextStyle normalFont{.size = double(m_setup->text_size)};
    const PdfTextStyle headingBoldFont{.size = double(m_setup->heading_text_size), .bold = true};
    const PdfTextStyle errorFont{.size = double(m_setup->text_size), .colour = pdfReportErrorColour};

    QList<double> widths;
    {
        const QList<int> relative = relativeWidths();
        double sum = 0;
        for (int r : relative)
            sum += r;
        for (int r : relative)
            widths.append(sum > 0 ? tableWidth * r / sum : 0);
    }
    const qsizetype columnCount = m_columns.size();
    const auto cellOf = [&](const QString &column, const QString &text, const PdfTextStyle &style) {
        return PdfCell{.text = text,
                       .style = style,
                       .align = column == rowNumberColumn ? PdfCell::Align::Centre : PdfCell::Align::Left,
                       .border = pdfReportBorder};
    };
    const PdfCell plainCell = cellOf(QString(), QString(), normalFont);

    // The rows in drawing order: the header row, the entries (each padded to the columns so
    // that a short row cannot shift the rows after it), then the error lines.
    const bool table = !m_columns.isEmpty();
    const int entryRows = table ? m_rowCount : 0;
    const int firstEntry = table ? 1 : 0;
    const int tableRows = firstEntry + entryRows;
    const int rowTotal = tableRows + int(m_errorLines.size());
    const auto headerRow = [&] {
        QList<PdfCell> header;
        header.reserve(columnCount);
        for (const QString &column : m_columns) {
            PdfCell cell = cellOf(column, column, headingBoldFont);
            cell.fill = pdfReportHeaderFill;
            header.append(cell);
        }
        return PdfCanvas::layoutRow(header, widths);
    };
    const auto errorRow = [&](int index) {
        return PdfCanvas::layoutRow({PdfCell{.text = m_errorLines.at(index), .style = errorFont, .padding = 0}},
                                    {tableWidth});
    };
    const auto entryLines = [&](const QStringList &texts) {
        int lines = 1;
        const qsizetype n = std::min(texts.size(), columnCount);
        for (qsizetype i = 0; i < n; ++i)
            lines = std::max(lines, PdfCanvas::lineCount(texts.at(i), normalFont, widths.at(i) - 2 * plainCell.padding));
        return lines;
    };

    // First pass: the lines of every row, and where each piece of a row goes. A row that does
    // not fit below the rows already on a page starts the next one; a row taller than a whole
    // page is split between its lines.
    const double pageTop = m_pageSize.height() - margin.top();
    const double pageBottom = margin.bottom();
    std::vector<PdfReportPlacement> placements;
    placements.reserve(size_t(rowTotal) + 16);
    {
        int page = 0;
        bool pageEmpty = true;
        double y = pageTop;
        RowStore::Reader reader(*m_rows);
        QStringList texts;
        const PdfCanvas::Row header = table ? headerRow() : PdfCanvas::Row();
        const double entryLineHeight = PdfCanvas::leading(normalFont);
        const double entryPadding = plainCell.padding;
        for (int index = 0; index < rowTotal; ++index) {
            int lineCount = 1;
            double lineHeight = entryLineHeight;
            double padding = entryPadding;
            if (index < firstEntry) {
                lineCount = header.lineCount();
                lineHeight = header.lineHeight;
                padding = header.padding;
            } else if (index < tableRows) {
                if (!reader.next(&texts))
                    texts.clear();
                lineCount = entryLines(texts);
                // The row's line height is that of the cells' font, as in layoutRow.
                lineHeight = columnCount > 0 ? entryLineHeight : 0;
                padding = columnCount > 0 ? entryPadding : 0;
            } else {
                const PdfCanvas::Row row = errorRow(index - tableRows);
                lineCount = row.lineCount();
                lineHeight = row.lineHeight;
                padding = row.padding;
            }
            const auto heightOf = [&](int lines) { return lines * lineHeight + 2 * padding; };
            if (index == tableRows && index > 0)
                y -= lineHeight; // a blank line between the table and the error lines
            int from = 0;
            while (from < lineCount) {
                const int remaining = lineCount - from;
                int fits = lineHeight > 0 ? int((y - pageBottom - 2 * padding) / lineHeight + 1e-9) : remaining;
                if (fits < remaining && !pageEmpty) {
                    ++page;
                    pageEmpty = true;
                    y = pageTop;
                    fits = lineHeight > 0 ? int((y - pageBottom - 2 * padding) / lineHeight + 1e-9) : remaining;
                }
                const int take = std::clamp(fits, 1, remaining);
                placements.push_back({.row = index, .from = from, .to = from + take, .page = page, .top = y});
                pageEmpty = false;
                y -= heightOf(take);
                from += take;
                if (from < lineCount) {
                    ++page;
                    pageEmpty = true;
                    y = pageTop;
                }
            }
        }
    }
    const int pageCount = placements.empty() ? 1 : placements.back().page + 1;

    // Second pass: the pages in order, each finished (painter included) before the next.
    RowStore::Reader reader(*m_rows);
    QStringList texts;
    QList<PdfCell> cells;
    PdfCanvas::Row row;
    int rowIndex = -1;
    int page = -1;
    const auto endPage = [&] {
        if (page >= 0)
            m_painter->onEndPage(canvas, *m_setup, margin, page + 1, pageCount);
    };
    for (const PdfReportPlacement &placed : placements) {
        while (page < placed.page) {
            endPage();
            canvas.newPage();
            ++page;
        }
        while (rowIndex < placed.row) {
            ++rowIndex;
            if (rowIndex < firstEntry) {
                row = headerRow();
            } else if (rowIndex < tableRows) {
                if (!reader.next(&texts))
                    texts.clear();
                // The row drawn last lets go of the cells, so that they are filled in place.
                row = PdfCanvas::Row();
                cells.resize(columnCount, plainCell);
                for (qsizetype i = 0; i < columnCount; ++i) {
                    PdfCell &cell = cells[i];
                    // Swapped, so that the reader fills the old text's room with the next row.
                    if (i < texts.size())
                        cell.text.swap(texts[i]);
                    else
                        cell.text.clear();
                    cell.align = m_columns.at(i) == rowNumberColumn ? PdfCell::Align::Centre : PdfCell::Align::Left;
                }
                row = PdfCanvas::layoutRow(cells, widths);
            } else {
                row = errorRow(rowIndex - tableRows);
            }
        }
        canvas.drawRow(row, margin.left(), placed.top, placed.from, placed.to);
    }
    while (page < pageCount - 1) {
        endPage();
        canvas.newPage();
        ++page;
    }
    endPage();
    canvas.setInformation(m_information);
}

void PdfReportDocument::writeInto(util::AtomicFileWriter &file) const
{
    errno = 0;
    if (!writeTo(file.device())) {
        const int code = errno;
        file.cancel();
        throw util::AtomicFileWriter::Failure(file.fileName(), code != 0 ? QString::fromLocal8Bit(std::strerror(code))
                                                                         : QStringLiteral("the file could not be written"));
    }
}

void PdfReportDocument::save(const QString &path) const
{
    util::AtomicFileWriter file(path, util::AtomicFileWriter::Options{.createFolders = true});
    if (!file.open())
        file.throwFailure();
    writeInto(file);
    if (!file.commit())
        file.throwFailure();
}

} // namespace ombrel::export_
