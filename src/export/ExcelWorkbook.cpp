#include "export/ExcelWorkbook.h"

#include "export/BiffRecordWriter.h"
#include "util/AtomicFileWriter.h"

#include <QLocale>
#include <QtEndian>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <mutex>

namespace ombrel::export_ {

namespace {

// Record types of the stream.
enum : quint16 {
    xlsBof = 0x0809,
    xlsEof = 0x000A,
    xlsInterfaceHdr = 0x00E1,
    xlsMms = 0x00C1,
    xlsInterfaceEnd = 0x00E2,
    xlsCodepage = 0x0042,
    xlsWindow1 = 0x003D,
    xlsDate1904 = 0x0022,
    xlsPrecision = 0x000E,
    xlsFont = 0x0031,
    xlsXf = 0x00E0,
    xlsStyle = 0x0293,
    xlsBoundSheet = 0x0085,
    xlsExtSst = 0x00FF,
    xlsDefColWidth = 0x0055,
    xlsColInfo = 0x007D,
    xlsDimensions = 0x0200,
    xlsRow = 0x0208,
    xlsLabelSst = 0x00FD,
    xlsWindow2 = 0x023E,
};

// The cell formats: 0-14 are the style formats every workbook carries, 15 the default cell
// format, then the wrapped data format and the wrapped bold header format.
constexpr quint16 xlsDefaultXf = 15;
constexpr quint16 xlsDataXf = 16;
constexpr quint16 xlsHeaderXf = 17;
// Font index 4 does not exist in the format, so the fifth font record is font 5.
constexpr quint16 xlsBoldFont = 5;

constexpr int xlsRowsPerBlock = 32;
// The widest column the format allows, in characters.
constexpr int xlsMaxColumnChars = 255;
// 409 points, the tallest row a sheet holds, in twips.
constexpr int xlsMaxRowTwips = 409 * 20;

// Older readers take a workbook stream only from the compound file's large blocks.
constexpr qsizetype xlsMinimumStream = 4096;

const QString xlsSheetName = QStringLiteral("Export");

void xlsBeginOfStream(BiffRecordWriter &w, quint16 kind)
{
    w.begin(xlsBof);
    w.u16(0x0600); // BIFF8
    w.u16(kind);
    w.u16(0x0DBB); // build
    w.u16(0x07CC); // year
    w.u32(0); // file history
    w.u32(0x0006); // lowest version that can read the file
    w.end();
}

void xlsFontRecord(BiffRecordWriter &w, bool bold)
{
    w.begin(xlsFont);
    w.u16(200); // 10 points, in twips
    w.u16(bold ? 0x0001 : 0);
    w.u16(0x7FFF); // automatic colour
    w.u16(bold ? 700 : 400);
    w.u16(0); // no super- or subscript
    w.u8(0); // no underline
    w.u8(0); // family
    w.u8(0); // character set
    w.u8(0);
    w.shortString(QStringLiteral("Arial"));
    w.end();
}

struct XlsFormat
{
    quint16 font = 0;
    quint16 flags = 0; // locked, style or cell, parent
    quint8 alignment = 0x20; // bottom; bit 3 wraps the text
    quint8 used = 0; // the attributes this format sets itself
};

void xlsFormatRecord(BiffRecordWriter &w, const XlsFormat &f)
{
    w.begin(xlsXf);
    w.u16(f.font);
    w.u16(0); // number format "General"
    w.u16(f.flags);
    w.u8(f.alignment);
    w.u8(0); // no rotation
    w.u8(0); // no indent
    w.u8(f.used);
    w.u32(0); // no borders
    w.u32(0);
    w.u16(0x20C0); // pattern colours: automatic
    w.end();
}

// How many character widths a text takes on its widest line: East Asian wide forms count
// twice, a surrogate pair once.
int xlsLineWidth(const QString &text)
{
    int widest = 0;
    int current = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            widest = std::max(widest, current);
            current = 0;
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        char32_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size())
            u = QChar::surrogateToUcs4(c, text.at(i + 1));
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                          || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
                          || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6)
                          || (u >= 0x20000 && u <= 0x3FFFD);
        current += wide ? 2 : 1;
    }
    return std::max(widest, current);
}

QString xlsCount(qint64 n) { return QLocale(QLocale::English).toString(n); }

// Puts the workbook stream into a compound document, built in memory, and hands its bytes to
// `use` while they are there (the file is written from them, not from a copy).
template <typename Use>
void xlsCompoundDocument(const QByteArray &stream, Use &&use)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });

    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    GsfOutput *child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok =
        child && gsf_output_write(child, gsize(stream.size()), reinterpret_cast<const guint8 *>(stream.constData()));
    if (child) {
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    const guint8 *data = ok ? gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink)) : nullptr;
    const auto size = qsizetype(data ? gsf_output_size(sink) : 0);
    const auto release = [sink] {
        if (!gsf_output_is_closed(sink))
            gsf_output_close(sink);
        g_object_unref(sink);
    };
    if (size == 0) {
        release();
        throw util::OmbrelException(QStringLiteral("The workbook could not be assembled in memory."));
    }
    try {
        use(QByteArray::fromRawData(reinterpret_cast<const char *>(data), size));
    } catch (...) {
        release();
        throw;
    }
    release();
}

} // namespace

QString ExcelWorkbook::separatorText(Separator separator)
{
    return separator == Separator::NewLine ? QStringLiteral("\n") : QStringLiteral("|");
}

QString ExcelWorkbook::joinValues(const QStringList &values, Separator separator)
{
    return values.join(separatorText(separator));
}

ExcelWorkbook::ExcelWorkbook(const QString &fileName, bool ownerOnly) : m_fileName(fileName), m_ownerOnly(ownerOnly) { }

ExcelWorkbook::~ExcelWorkbook() = default;

void ExcelWorkbook::open()
{
    if (m_writer)
        return;
    auto writer = std::make_unique<util::AtomicFileWriter>(m_fileName, util::AtomicFileWriter::Options{.createFolders = true, .ownerOnly = m_ownerOnly});
    if (!writer->open())
        writer->throwFailure();
    m_writer = std::move(writer);
}

void ExcelWorkbook::setRowHeight(int row, int lines)
{
    if (lines > 1)
        m_rowLines.insert(row, lines);
    else
        m_rowLines.remove(row);
}

void ExcelWorkbook::writeRow(int row, const QStringList &texts)
{
    if (row < 1 || row > MaxDataRows)
        throw LimitExceeded(
            row < 1 ? QStringLiteral("Data rows of the worksheet are numbered from 1; row %1 was not written.").arg(row)
                    : QStringLiteral("The worksheet holds at most %1 data rows; row %2 was not written.")
                          .arg(xlsCount(MaxDataRows), xlsCount(row)));
    setCells(row, texts, 0);
}

QStringList ExcelWorkbook::writeHeader(const QStringList &names)
{
    setCells(0, names, HeaderStyle);
    return names.mid(MaxColumns);
}

void ExcelWorkbook::setCells(int row, const QStringList &texts, Cell style)
{
    if (std::size_t(row) >= m_rows.size())
        m_rows.resize(std::size_t(row) + 1);
    std::vector<Cell> &cells = m_rows[std::size_t(row)];
    cells.clear();
    const qsizetype count = std::min<qsizetype>(texts.size(), MaxColumns);
    cells.reserve(std::size_t(count));
    // The table of strings is larger than the caches: each look-up waits for memory. The
    // slots of the whole row are asked for first, so that those waits overlap.
    reserveStrings(count);
    const std::size_t mask = m_stringSlots.size() - 1;
    quint32 tags[MaxColumns];
    for (qsizetype column = 0; column < count; ++column) {
        tags[column] = stringTag(texts.at(column));
        __builtin_prefetch(m_stringSlots.data() + (tags[column] & mask));
    }
    for (qsizetype column = 0; column < count; ++column) {
        const QString &text = texts.at(column);
        if (text.size() > MaxCellLength)
            throw LimitExceeded(
                QStringLiteral("A worksheet cell holds at most %1 characters; the text for row %2, "
                               "column %3 has %4.")
                    .arg(xlsCount(MaxCellLength), xlsCount(row), xlsCount(column + 1), xlsCount(text.size())));
        cells.push_back(stringIndex(text, tags[column]) | style);
    }
}

quint32 ExcelWorkbook::stringTag(const QString &text)
{
    const std::size_t hash = qHash(text, 0);
    return quint32(hash ^ (quint64(hash) >> 32));
}

void ExcelWorkbook::reserveStrings(qsizetype more)
{
    // At most half the slots in use, so a run of occupied slots stays short.
    if (std::size_t(m_strings.size() + more) * 2 >= m_stringSlots.size()) {
        std::size_t size = std::max<std::size_t>(1024, m_stringSlots.size() * 2);
        while (std::size_t(m_strings.size() + more) * 2 >= size)
            size *= 2;
        std::vector<quint64> slots(size, 0);
        const std::size_t mask = slots.size() - 1;
        for (const quint64 used : m_stringSlots) {
            if (used == 0)
                continue;
            std::size_t at = std::size_t(used >> 32) & mask;
            while (slots[at] != 0)
                at = (at + 1) & mask;
            slots[at] = used;
        }
        m_stringSlots = std::move(slots);
    }
}

quint32 ExcelWorkbook::stringIndex(const QString &text, quint32 tag)
{
    const std::size_t mask = m_stringSlots.size() - 1;
    for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
        const quint64 used = m_stringSlots[at];
        if (used == 0) {
            const auto index = quint32(m_strings.size());
            m_stringSlots[at] = (quint64(tag) << 32) | (quint64(index) + 1);
            m_strings.append(text);
            m_stringWidth.push_back(quint16(std::min(xlsLineWidth(text), int(MaxCellLength) * 2)));
            return index;
        }
        if (quint32(used >> 32) == tag) {
            const auto index = quint32(used) - 1;
            if (m_strings.at(index) == text)
                return index;
        }
    }
}

int ExcelWorkbook::lastRow() const
{
    for (auto r = qsizetype(m_rows.size()) - 1; r >= 0; --r) {
        if (!m_rows[std::size_t(r)].empty())
            return int(r);
    }
    return -1;
}

int ExcelWorkbook::columnWidth(int column) const
{
    if (column < 0 || column >= MaxColumns)
        return 0;
    int widest = 0; // in tenths of a character width: bold text is about a tenth wider
    for (const auto &cells : m_rows) {
        if (std::size_t(column) >= cells.size())
            continue;
        const Cell cell = cells[std::size_t(column)];
        const int width = m_stringWidth[cell & ~HeaderStyle] * ((cell & HeaderStyle) ? 11 : 10);
        widest = std::max(widest, width);
    }
    if (widest == 0)
        return 0;
    // One character width of margin, as the text sits between the cell's edges.
    const int chars = std::min((widest + 9) / 10 + 1, xlsMaxColumnChars);
    return chars * 256;
}

QByteArray ExcelWorkbook::workbookStream() const
{
    BiffRecordWriter w;

    // Workbook globals.
    xlsBeginOfStream(w, 0x0005);
    w.begin(xlsInterfaceHdr);
    w.u16(1200);
    w.end();
    w.begin(xlsMms);
    w.u16(0);
    w.end();
    w.record(xlsInterfaceEnd);
    w.begin(xlsCodepage);
    w.u16(1200); // UTF-16
    w.end();
    w.begin(xlsWindow1);
    w.u16(0);
    w.u16(0);
    w.u16(0x4000);
    w.u16(0x2000);
    w.u16(0x0038); // show the scroll bars and the sheet tabs
    w.u16(0); // the selected sheet
    w.u16(0);
    w.u16(1);
    w.u16(600);
    w.end();
    w.begin(xlsDate1904);
    w.u16(0);
    w.end();
    w.begin(xlsPrecision);
    w.u16(1);
    w.end();
    for (int i = 0; i < 4; ++i)
        xlsFontRecord(w, false);
    xlsFontRecord(w, true);
    xlsFormatRecord(w, {.font = 0, .flags = 0xFFF5, .used = 0});
    for (int i = 1; i < 15; ++i)
        xlsFormatRecord(w, {.font = 0, .flags = 0xFFF5, .used = 0xF4});
    xlsFormatRecord(w, {.font = 0, .flags = 0x0001, .used = 0});
    xlsFormatRecord(w, {.font = 0, .flags = 0x0001, .alignment = 0x28, .used = 0x10});
    xlsFormatRecord(w, {.font = xlsBoldFont, .flags = 0x0001, .alignment = 0x28, .used = 0x18});
    w.begin(xlsStyle);
    w.u16(0x8000); // built-in style "Normal", on format 0
    w.u8(0);
    w.u8(0xFF);
    w.end();
    w.begin(xlsBoundSheet);
    const qsizetype sheetOffsetField = w.position();
    w.u32(0);
    w.u8(0); // visible
    w.u8(0); // worksheet
    w.shortString(xlsSheetName);
    w.end();

    quint32 references = 0;
    int lastColumn = -1;
    for (const auto &cells : m_rows) {
        references += quint32(cells.size());
        lastColumn = std::max(lastColumn, int(cells.size()) - 1);
    }
    // Room for what follows, made once: the strings (as wide characters at the most, with
    // their headers and the CONTINUE records they may need), a label record per cell, a row
    // record per row, and the rest.
    qsizetype stringBytes = 0;
    for (const QString &text : m_strings)
        stringBytes += 3 + 2 * text.size();
    w.reserve(w.position() + stringBytes + stringBytes / (BiffRecordWriter::MaxRecordData - 8) * 5
              + qsizetype(references) * 14 + qsizetype(m_rows.size()) * 20 + 65536);
    const int perAnchor = std::max<int>(8, int(m_strings.size() / 128 + 1));
    const auto anchors = w.sharedStrings(m_strings, references, perAnchor);
    w.begin(xlsExtSst);
    w.u16(quint16(perAnchor));
    for (const auto &anchor : anchors) {
        w.u32(anchor.streamPosition);
        w.u16(anchor.offsetInRecord);
        w.u16(0);
    }
    w.end();
    w.record(xlsEof);

    // The sheet.
    w.patchU32(sheetOffsetField, quint32(w.position()));
    xlsBeginOfStream(w, 0x0010);
    w.begin(xlsDefColWidth);
    w.u16(8);
    w.end();
    for (int column = 0; column <= lastColumn; ++column) {
        const int width = columnWidth(column);
        if (width == 0)
            continue;
        w.begin(xlsColInfo);
        w.u16(quint16(column));
        w.u16(quint16(column));
        w.u16(quint16(width));
        w.u16(xlsDefaultXf);
        w.u16(0);
        w.u16(0);
        w.end();
    }
    const int last = lastRow();
    int first = 0;
    while (first <= last && m_rows[std::size_t(first)].empty())
        ++first;
    w.begin(xlsDimensions);
    w.u32(last < 0 ? 0 : quint32(first));
    w.u32(quint32(last + 1));
    w.u16(0);
    w.u16(quint16(lastColumn + 1));
    w.u16(0);
    w.end();
    for (int blockStart = 0; blockStart <= last; blockStart += xlsRowsPerBlock) {
        const int blockEnd = std::min(blockStart + xlsRowsPerBlock - 1, last);
        for (int r = blockStart; r <= blockEnd; ++r) {
            const auto &cells = m_rows[std::size_t(r)];
            if (cells.empty())
                continue;
            w.begin(xlsRow);
            w.u16(quint16(r));
            w.u16(0);
            w.u16(quint16(cells.size()));
            // The default height (255 twips) times the row's lines, at most the 409 points a
            // sheet row can be high; a taller row says so.
            const int lines = std::clamp(m_rowLines.value(r, 1), 1, 0x7FFF / 0xFF);
            w.u16(quint16(std::min(0x00FF * lines, xlsMaxRowTwips)));
            w.u16(0);
            w.u16(0);
            w.u16(lines > 1 ? 0x0140 : 0x0100);
            w.u16(xlsDefaultXf);
            w.end();
        }
        for (int r = blockStart; r <= blockEnd; ++r) {
            const auto &cells = m_rows[std::size_t(r)];
            // The row's label records in one go: each the record's type and length (10), the
            // row, the column, the format and the string's number.
            constexpr qsizetype labelRecord = 4 + 10;
            char *to = w.extend(qsizetype(cells.size()) * labelRecord);
            for (std::size_t column = 0; column < cells.size(); ++column, to += labelRecord) {
                const Cell cell = cells[column];
                qToLittleEndian<quint16>(xlsLabelSst, to);
                qToLittleEndian<quint16>(labelRecord - 4, to + 2);
                qToLittleEndian<quint16>(quint16(r), to + 4);
                qToLittleEndian<quint16>(quint16(column), to + 6);
                qToLittleEndian<quint16>((cell & HeaderStyle) ? xlsHeaderXf : xlsDataXf, to + 8);
                qToLittleEndian<quint32>(cell & ~HeaderStyle, to + 10);
            }
        }
    }
    w.begin(xlsWindow2);
    w.u16(0x06B6); // grid lines, headings, zeros, outline symbols, default colours, selected
    w.u16(0);
    w.u16(0);
    w.u16(64); // automatic heading colour
    w.u16(0);
    w.u16(0);
    w.u16(0);
    w.u32(0);
    w.end();
    w.record(xlsEof);
    w.padTo(xlsMinimumStream);
    return w.bytes();
}

QByteArray ExcelWorkbook::toBytes() const
{
    QByteArray bytes;
    xlsCompoundDocument(workbookStream(), [&bytes](const QByteArray &document) {
        bytes = QByteArray(document.constData(), document.size());
    });
    return bytes;
}

void ExcelWorkbook::finish()
{
    open();
    bool written = false;
    xlsCompoundDocument(workbookStream(), [&](const QByteArray &document) { written = m_writer->append(document); });
    auto writer = std::move(m_writer);
    if (!written || !writer->commit()) {
        const util::AtomicFileWriter::Failure failure(m_fileName, writer->errorString());
        writer->cancel();
        throw failure;
    }
}

void ExcelWorkbook::discard()
{
    if (m_writer)
        m_writer->cancel();
    m_writer.reset();
}

} // namespace ombrel::export_
