#include "PdfReportDocument.h"

#include "SpillFile.h"
#include "TableHeader.h"
#include "preferences/PdfExportPreferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/AtomicFileWriter.h"
#include "util/CommonUtil.h"
#include "util/OmbrelException.h"
#include "util/WorkerPool.h"

#include <QIODevice>
#include <QRunnable>

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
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
// text: Latin-1 bytes or UTF-16) in blocks that are compressed when full and then wait in a
// temporary file (in memory when none can be written): a small part of the memory of a list
// of string lists, read back in order. While the pages are drawn as the rows come, the rows
// are read back only when the columns change, so they need not take memory meanwhile.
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
                const QByteArray *packed = &block.packed;
                if (block.inFile) {
                    if (!m_store.readBlock(block, &m_packed))
                        return false;
                    packed = &m_packed;
                }
                m_buffer.resize(block.rawSize);
                if (!m_decompressor
                    || libdeflate_deflate_decompress(m_decompressor, packed->constData(), size_t(packed->size()),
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
        QByteArray m_packed;
        QByteArray m_buffer;
        const char *m_at = nullptr;
        const char *m_end = nullptr;
    };

private:
    struct Block
    {
        QByteArray packed;  // empty when the block waits in the file
        qsizetype rawSize = 0;
        bool inFile = false;
        qint64 offset = 0;
        qint64 size = 0;
    };

    bool readBlock(const Block &block, QByteArray *packed) const
    {
        packed->resize(block.size);
        return m_spill.read(block.offset, packed->data(), block.size);
    }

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
        Block block{.packed = QByteArray(), .rawSize = m_open.size()};
        if (m_spill.append(m_scratch.constData(), qsizetype(size), &block.offset)) {
            block.inFile = true;
            block.size = qsizetype(size);
        } else {
            // The temporary file cannot take it (and no later block): kept in memory.
            block.packed = QByteArray(m_scratch.constData(), qsizetype(size));
        }
        m_blocks.push_back(std::move(block));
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
    SpillFile m_spill;
};

// Lays the rows out and draws them in one pass, row by row as they come: a row goes below the
// rows already on its page, or starts the next page when it does not fit there; a row taller
// than a whole page is split between its lines. The header row comes first, the error lines
// after the entries (a blank line between); each page gets its header and footer when the
// next one begins.
class PdfReportDocument::Drawing
{
public:
    Drawing(const PdfReportDocument &document, const QStringList &columns, Widths widths)
        : m_setup(document.m_setup),
          m_painter(document.m_painter),
          m_margins(document.margins()),
          m_columns(columns),
          m_widthKind(widths),
          m_canvas(document.m_pageSize),
          m_tableWidth(0.99 * (document.m_pageSize.width() - m_margins.left() - m_margins.right())),
          m_normalFont{.size = double(m_setup->text_size)},
          m_pageTop(document.m_pageSize.height() - m_margins.top()),
          m_pageBottom(m_margins.bottom()),
          m_y(m_pageTop)
    {
        const QList<int> relative = columnWidths(m_columns, m_widthKind);
        double sum = 0;
        for (int r : relative)
            sum += r;
        for (int r : relative)
            m_widths.append(sum > 0 ? m_tableWidth * r / sum : 0);
        m_cells.reserve(m_columns.size());
        for (const QString &column : std::as_const(m_columns))
            m_cells.append(cellOf(column, QString(), m_normalFont));
        if (m_columns.isEmpty())
            return;
        const PdfTextStyle headingBoldFont{.size = double(m_setup->heading_text_size), .bold = true};
        QList<PdfCell> header;
        header.reserve(m_columns.size());
        for (const QString &column : std::as_const(m_columns)) {
            PdfCell cell = cellOf(column, column, headingBoldFont);
            cell.fill = pdfReportHeaderFill;
            header.append(cell);
        }
        place(PdfCanvas::layoutRow(header, m_widths));
    }

    const QStringList &columns() const { return m_columns; }
    Widths widths() const { return m_widthKind; }
    PdfCanvas &canvas() { return m_canvas; }

    // Draws the next entry's row; its texts are taken (swapped into the cells, so that the
    // caller's list gets their room back for the next row). Cells past the columns are left
    // out; missing ones are empty.
    void addEntry(QStringList &texts)
    {
        if (m_columns.isEmpty())
            return;
        // The row drawn last lets go of the cells, so that they are filled in place; its
        // lists of lines are kept for the next row.
        m_row.cells = QList<PdfCell>();
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            QString &text = m_cells[i].text;
            if (i < texts.size())
                text.swap(texts[i]);
            else
                text.clear();
        }
        PdfCanvas::layoutRow(m_row, m_cells, m_widths);
        place(m_row);
    }

    // The error lines, then the last page's header and footer: the canvas is then whole.
    void finish(const QStringList &errorLines, const PdfCanvas::Information &information)
    {
        const PdfTextStyle errorFont{.size = double(m_setup->text_size), .colour = pdfReportErrorColour};
        for (qsizetype i = 0; i < errorLines.size(); ++i) {
            const PdfCanvas::Row row =
                PdfCanvas::layoutRow({PdfCell{.text = errorLines.at(i), .style = errorFont, .padding = 0}}, {m_tableWidth});
            if (i == 0 && !m_columns.isEmpty())
                m_y -= row.lineHeight; // a blank line between the table and the error lines
            place(row);
        }
        openPage(std::max(m_page, 0));
        endPage();
        m_canvas.setInformation(information);
    }

private:
    PdfCell cellOf(const QString &column, const QString &text, const PdfTextStyle &style) const
    {
        return PdfCell{.text = text,
                       .style = style,
                       .align = column == rowNumberColumn ? PdfCell::Align::Centre : PdfCell::Align::Left,
                       .border = pdfReportBorder};
    }

    // Places the row's lines from the current position on and draws each piece.
    void place(const PdfCanvas::Row &row)
    {
        const int lineCount = row.lineCount();
        const double lineHeight = row.lineHeight;
        const double padding = row.padding;
        const auto fitting = [&](int remaining) {
            return lineHeight > 0 ? int((m_y - m_pageBottom - 2 * padding) / lineHeight + 1e-9) : remaining;
        };
        int from = 0;
        while (from < lineCount) {
            const int remaining = lineCount - from;
            int fits = fitting(remaining);
            if (fits < remaining && !m_pageEmpty) {
                nextPage();
                fits = fitting(remaining);
            }
            const int take = std::clamp(fits, 1, remaining);
            openPage(m_page);
            m_canvas.drawRow(row, m_margins.left(), m_y, from, from + take);
            m_pageEmpty = false;
            m_y -= take * lineHeight + 2 * padding;
            from += take;
            if (from < lineCount)
                nextPage();
        }
    }
    void nextPage()
    {
        ++m_page;
        m_pageEmpty = true;
        m_y = m_pageTop;
    }
    // Makes `page` the canvas's page, finishing the pages before it.
    void openPage(int page)
    {
        while (m_drawnPage < page) {
            endPage();
            m_canvas.newPage();
            ++m_drawnPage;
        }
    }
    void endPage()
    {
        if (m_drawnPage >= 0)
            m_painter->onEndPage(m_canvas, *m_setup, m_margins, m_drawnPage + 1);
    }

    std::shared_ptr<const preferences::PdfExportPreferences> m_setup;
    std::shared_ptr<TableHeader> m_painter;
    QMarginsF m_margins;
    QStringList m_columns;
    Widths m_widthKind;
    PdfCanvas m_canvas;
    double m_tableWidth;
    PdfTextStyle m_normalFont;
    QList<double> m_widths;
    QList<PdfCell> m_cells;
    PdfCanvas::Row m_row;
    double m_pageTop;
    double m_pageBottom;
    // Where the next row goes: its page (counted from 0) and the top of its space.
    int m_page = 0;
    bool m_pageEmpty = true;
    double m_y;
    // The canvas's page (-1 before the first).
    int m_drawnPage = -1;
};

// The rows of drawWhileAdding(), on their way from the adding thread (which keeps them in the
// row store) to the worker that draws them. They go over in batches, at most a few
// thousand rows at a time, so that a worker slower than the search holds the search back
// rather than the memory growing. The worker is a task of the program's worker pool; when
// the pool has not started it by the time the adding thread must wait for it, the adding
// thread takes the task back and does the work itself.
class PdfReportDocument::Pipeline
{
public:
    static constexpr size_t BatchRows = 128;
    static constexpr size_t MaxBatches = 8;

    explicit Pipeline(std::unique_ptr<Drawing> drawing)
        : m_columns(drawing->columns()),
          m_widths(drawing->widths()),
          m_drawing(std::move(drawing)),
          m_task(this)
    {
        m_open.reserve(BatchRows);
        util::workerPool().start(&m_task);
    }
    ~Pipeline()
    {
        m_stopDrawing = true;
        endWorker();
    }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    void add(const QStringList &cells)
    {
        if (m_stopDrawing)
            return;
        m_open.push_back(cells);
        if (m_open.size() >= BatchRows)
            handOver();
    }
    // The columns and widths of the drawing.
    const QStringList &columns() const { return m_columns; }
    Widths widths() const { return m_widths; }
    // The rows are no longer drawn: the drawing is of other columns (the document draws the
    // rows it keeps again when the file is made).
    void stopDrawing() { m_stopDrawing = true; }

    // Waits until every row added is drawn. Returns the drawing when it is still
    // that of every row, else null. Rethrows what failed on the worker.
    std::unique_ptr<Drawing> finish()
    {
        if (!m_open.empty())
            handOver();
        endWorker();
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        if (m_stopDrawing)
            return nullptr;
        return std::move(m_drawing);
    }

private:
    class Task : public QRunnable
    {
    public:
        explicit Task(Pipeline *pipeline) : m_pipeline(pipeline) { setAutoDelete(false); }
        void run() override { m_pipeline->work(); }

    private:
        Pipeline *m_pipeline;
    };

    void handOver()
    {
        std::unique_lock lock(m_mutex);
        while (!m_here && m_queue.size() >= MaxBatches) {
            if (!m_started && util::workerPool().tryTake(&m_task)) {
                takeOver(lock);
                break;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(20));
        }
        if (m_here) {
            lock.unlock();
            process(m_open);
        } else {
            m_queue.push_back(std::move(m_open));
            m_changed.notify_all();
        }
        m_open = {};
        m_open.reserve(BatchRows);
    }
    // The worker never started: the rows waiting for it are done here, and so are the next.
    void takeOver(std::unique_lock<std::mutex> &lock)
    {
        m_here = true;
        std::deque<std::vector<QStringList>> waiting = std::move(m_queue);
        m_queue.clear();
        lock.unlock();
        for (std::vector<QStringList> &batch : waiting)
            process(batch);
        lock.lock();
    }
    // Ends the worker once it has done every batch handed over (or takes its task back when
    // it never started).
    void endWorker()
    {
        std::unique_lock lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
        if (m_here)
            return;
        if (!m_started && util::workerPool().tryTake(&m_task)) {
            takeOver(lock);
            return;
        }
        m_changed.wait(lock, [this] { return m_workerDone; });
    }
    void work()
    {
        std::unique_lock lock(m_mutex);
        m_started = true;
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_ended; });
            if (m_queue.empty())
                break;
            std::vector<QStringList> batch = std::move(m_queue.front());
            m_queue.pop_front();
            m_changed.notify_all();
            lock.unlock();
            process(batch);
            lock.lock();
        }
        m_workerDone = true;
        m_changed.notify_all();
    }
    void process(std::vector<QStringList> &batch)
    {
        if (m_failure || m_stopDrawing)
            return;
        try {
            for (QStringList &cells : batch) {
                if (m_stopDrawing)
                    break;
                m_drawing->addEntry(cells);
            }
        } catch (...) {
            m_failure = std::current_exception();
        }
    }

    const QStringList m_columns;
    const Widths m_widths;
    std::unique_ptr<Drawing> m_drawing;
    Task m_task;
    std::atomic<bool> m_stopDrawing{false};
    // The batch being filled by the adding thread.
    std::vector<QStringList> m_open;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<QStringList>> m_queue;
    bool m_started = false;    // the worker runs
    bool m_workerDone = false; // the worker has ended
    bool m_ended = false;      // no more batches come
    bool m_here = false;       // the adding thread does the work itself
    // What failed while drawing; written by whichever thread does the work, read
    // after it has ended.
    std::exception_ptr m_failure;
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
    // The drawing under way is of the columns it was started on: on others, the rows are
    // drawn again when the file is made.
    if (m_pipeline && (columns != m_pipeline->columns() || widths != m_pipeline->widths()))
        m_pipeline->stopDrawing();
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
    if (m_pipeline)
        m_pipeline->add(cells);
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
    return drawn()->canvas().toPdf();
}

bool PdfReportDocument::writeTo(QIODevice *device) const
{
    return drawn()->canvas().writeTo(device);
}

void PdfReportDocument::drawWhileAdding()
{
    if (m_pipeline || m_rowCount > 0 || m_columns.isEmpty())
        return;
    m_pipeline = std::make_unique<Pipeline>(std::make_unique<Drawing>(*this, m_columns, m_widths));
}

std::unique_ptr<PdfReportDocument::Drawing> PdfReportDocument::drawn() const
{
    std::unique_ptr<Drawing> drawing;
    if (m_pipeline) {
        const std::unique_ptr<Pipeline> pipeline = std::move(m_pipeline);
        drawing = pipeline->finish();
        if (drawing && (drawing->columns() != m_columns || drawing->widths() != m_widths))
            drawing.reset();
    }
    if (!drawing) {
        drawing = std::make_unique<Drawing>(*this, m_columns, m_widths);
        RowStore::Reader reader(*m_rows);
        QStringList texts;
        for (int i = 0; i < m_rowCount && !m_columns.isEmpty(); ++i) {
            // A row that cannot be read back fails the document rather than leave a gap.
            if (!reader.next(&texts))
                throw util::OmbrelException(
                    QStringLiteral("The rows of the PDF report could not be read back from its temporary file"));
            drawing->addEntry(texts);
        }
    }
    drawing->finish(m_errorLines, m_information);
    return drawing;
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

void PdfReportDocument::save(const QString &path, bool ownerOnly) const
{
    util::AtomicFileWriter file(path, util::AtomicFileWriter::Options{.createFolders = true, .ownerOnly = ownerOnly});
    if (!file.open())
        file.throwFailure();
    writeInto(file);
    if (!file.commit())
        file.throwFailure();
}

} // namespace ombrel::export_
