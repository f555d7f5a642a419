#pragma once

#include "util/OmbrelException.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

// The workbook of the Excel exports: an Excel 97-2003 file (.xls) with one sheet, "Export",
// whose every cell holds text. Row 0 is the header (bold, weight 700, wrapped); rows 1 to
// 65535 hold the data (wrapped, the default font). Rows may be written in any order and
// written again: the export writes its data rows while the search runs and the header last,
// once it knows every column.
//
// Nothing reaches the target before finish(): the workbook is kept in memory (each distinct
// text once) and written whole into a temporary beside the target, which is renamed over it
// only when complete. discard() or destruction without finish() leaves an existing target as
// it was and removes the temporary.
//
// The sheet's limits are those of the format: 65535 data rows, 256 columns, 32767 characters
// (UTF-16 code units) per cell. A row or a cell past them is refused with LimitExceeded, never
// written into a damaged file. Columns past the 256th are left out of every row; the header
// names them to the caller.
class ExcelWorkbook
{
public:
    static constexpr int MaxDataRows = 65535;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxCellLength = 32767;

    // A row or cell the sheet cannot hold; the message says which and why.
    class LimitExceeded : public util::OmbrelException
    {
    public:
        using OmbrelException::OmbrelException;
    };

    // How the values of a multi-valued attribute share one cell: one line each (the wrapped
    // cell shows them one under the other) or on one line between "|".
    enum class Separator {
        NewLine,
        Pipe
    };
    // "\n" or "|".
    static QString separatorText(Separator separator);
    // The cell text of an attribute's values: in their order, the separator between two of
    // them and none after the last; no values give the empty text.
    static QString joinValues(const QStringList &values, Separator separator);

    // ownerOnly: the file is written for its owner alone (it holds password values).
    explicit ExcelWorkbook(const QString &fileName, bool ownerOnly = false);
    ~ExcelWorkbook();
    ExcelWorkbook(const ExcelWorkbook &) = delete;
    ExcelWorkbook &operator=(const ExcelWorkbook &) = delete;

    // Creates the temporary beside the target, so that a folder that cannot take the file
    // fails before any work. Throws util::AtomicFileWriter::Failure naming the target and the
    // system's cause. finish() opens it when this was not called.
    void open();

    // Writes data row `row` (1 to MaxDataRows): the cells of the row are replaced by one text
    // cell per element of `texts`, an empty text being an empty text cell; columns past the
    // last element get no cell. Texts past column 256 are not written. Multi-line texts keep
    // their "\n" (the wrapped cell shows the lines).
    //
    // Throws LimitExceeded for a row out of range (nothing written) or a text over
    // MaxCellLength: the cells before the refused one stay in the row, as a later write of
    // the same row replaces them.
    void writeRow(int row, const QStringList &texts);
    // Makes data row `row` `lines` default rows high (1: the default height), so that a
    // wrapped cell of that many lines shows whole; at most 409 points, the tallest row a
    // sheet holds.
    void setRowHeight(int row, int lines);

    // Writes row 0: the column names in the bold header style. Returns the names that were
    // left out because the sheet holds 256 columns (empty when all fit). Throws LimitExceeded
    // for a name over MaxCellLength.
    QStringList writeHeader(const QStringList &names);

    // Sizes every column to its longest line, builds the file and renames it over the target.
    // Throws util::AtomicFileWriter::Failure when the file cannot be written: the target is
    // then as it was before.
    void finish();

    // Drops the temporary; the target stays as it was.
    void discard();

    // The file's bytes as finish() writes them (a compound document holding the "Workbook"
    // stream).
    QByteArray toBytes() const;

    QString fileName() const { return m_fileName; }
    // Rows 0 to lastRow() may hold cells; -1 when no row was written.
    int lastRow() const;
    // The width of a column as the file gives it, in 1/256 of a character: 0 keeps the default
    // width (a column with no text).
    int columnWidth(int column) const;

private:
    // A cell: the index of its text in the string table, the header style in the top bit.
    using Cell = quint32;
    static constexpr Cell NoCell = 0xFFFFFFFFu;
    static constexpr Cell HeaderStyle = 0x80000000u;

    void setCells(int row, const QStringList &texts, Cell style);
    // Room in the table of strings for `more` new strings.
    void reserveStrings(qsizetype more);
    // The tag of a text in the table of strings, from its hash.
    static quint32 stringTag(const QString &text);
    // The index of a text in the table of strings (entered when new), its tag given; the
    // table has room for it (reserveStrings).
    quint32 stringIndex(const QString &text, quint32 tag);
    QByteArray workbookStream() const;

    QString m_fileName;
    bool m_ownerOnly = false;
    std::unique_ptr<util::AtomicFileWriter> m_writer;
    std::vector<std::vector<Cell>> m_rows;
    // Rows taller than the default, in default rows.
    QHash<int, int> m_rowLines;
    QStringList m_strings;
    // The strings' look-up table, open addressing: each slot holds a string's 32-bit hash
    // (high half) and its index in m_strings + 1 (low half); 0 is an empty slot. Comparing
    // the stored hash first spares a text comparison at almost every occupied slot passed.
    std::vector<quint64> m_stringSlots;
    // The widest line of each string, in character widths.
    std::vector<quint16> m_stringWidth;
};

} // namespace ombrel::export_
