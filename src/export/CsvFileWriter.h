#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTemporaryFile;

namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

// The CSV file of an export: the header (the column names joined by the delimiter, quoted as
// values are), then one row per entry, every row as wide as the final column list. With quoting on, a cell
// holding any character of the delimiter, a double quote, CR or LF is quoted and its quotes
// doubled (RFC 4180), so that every value reads back also with a delimiter of several
// characters; with quoting off every value is written bare. UTF-8, CR LF line ends.
//
// Rows are formatted once, as they will stand in the file. When the columns are known before
// the first row (a statement's or a wizard's attribute list), the header and the rows stream
// straight into the target's temporary. When columns are learnt while reading, the rows go to
// a scratch file beside the target and finish() copies them behind the header, appending the
// delimiters a row lacks; a known list that an entry still widens ends the same way, the rows
// then read back from the target's temporary. Either copy moves bytes in large blocks and
// never parses a row: the length of every row is kept in a side file.
//
// The final file goes through util::AtomicFileWriter and replaces the target only when
// complete: discard() (cancel, failure) removes every temporary file and leaves an existing
// target untouched. Failures throw util::AtomicFileWriter::Failure naming the target and the
// system's cause.
class CsvFileWriter
{
public:
    using Cells = QList<QPair<QString, QString>>;

    // Whether open() may write the header at once.
    enum class Columns { LearntWhileReading, KnownBeforehand };

    // ownerOnly: the file is written for its owner alone (it holds password values).
    CsvFileWriter(const QString &fileName, const QString &delimiter, bool quoteValues, bool ownerOnly = false);
    ~CsvFileWriter();
    CsvFileWriter(const CsvFileWriter &) = delete;
    CsvFileWriter &operator=(const CsvFileWriter &) = delete;

    // Opens the output; throws when the folder cannot take a file or the delimiter is refused
    // (delimiterRefusal()), before anything is made, so that the target stays as it was.
    void open(Columns columns = Columns::LearntWhileReading);
    // Appends a column unless the list holds it.
    void addColumn(const QString &name);
    // The position of a column, appended when the list does not hold it yet.
    qsizetype columnOf(const QString &name);
    const QStringList &columns() const { return m_columns; }
    // Writes one row: the cells by column name (new names become columns, in this order; of
    // two cells of one column the later counts).
    void writeRow(const Cells &cells);
    // Writes one row: the UTF-8 text of each column by position (see columnOf()); a missing or
    // empty view is an empty cell. The row is as wide as columns() at this call.
    void writeRow(const std::vector<QByteArrayView> &cellsByColumn);
    int rowCount() const { return m_rows; }
    // Writes the final file and renames it over the target.
    void finish();
    // Removes what was written; the target stays as it was.
    void discard();

    QString fileName() const { return m_fileName; }
    // One row of the final file (without the line end): each value bare, or quoted as RFC 4180
    // wants when quoting is on.
    static QString formatRow(const QStringList &values, const QString &delimiter, bool quoteValues);
    // Why a delimiter cannot be used, for the page where it is typed and for open(); empty
    // when it can. A delimiter holding a double quote is refused: values are quoted with
    // double quotes, so no quoting could make such a file read back ("" then "x" with "\",\""
    // would be `","x`); so is one holding CR or LF, which ends a row.
    static QString delimiterRefusal(const QString &delimiter);
    // The refusal of a delimiter typed into an export page: an empty field too (without a
    // delimiter the values of a row run together), else delimiterRefusal.
    static QString delimiterFieldRefusal(const QString &delimiter);

private:
    class RowLengths;

    void appendCell(QByteArrayView value);
    void appendCellTo(QByteArray &out, QByteArrayView value) const;
    void flushBuffer();
    // Writes the final file from the rows kept so far, each padded to the final width.
    void copyPadded();
    // Makes the target's missing folders, noting them in m_madeFolders.
    void makeFolders();
    QByteArray header() const;

    QString m_fileName;
    QString m_delimiter;
    QByteArray m_delimiterBytes;
    bool m_quote;
    bool m_ownerOnly = false;
    // Bytes that make a cell quoted (the first byte of each of the delimiter's characters
    // among them).
    bool m_special[256] = {};
    // The delimiter's characters beyond ASCII, each as its UTF-8 bytes.
    QList<QByteArray> m_delimiterChars;
    QStringList m_columns;
    // Known columns: the target's temporary, holding the header and the rows.
    std::unique_ptr<util::AtomicFileWriter> m_direct;
    qsizetype m_headerWidth = 0;
    qint64 m_headerBytes = 0;
    // Learnt columns: the rows, without header, beside the target.
    std::unique_ptr<QTemporaryFile> m_firstPass;
    std::unique_ptr<RowLengths> m_lengths;
    // The width of the rows from a row on (widths only grow).
    QList<QPair<int, qsizetype>> m_widths;
    QByteArray m_buffer;
    std::vector<QByteArrayView> m_row;
    std::vector<QByteArray> m_rowTexts;
    int m_rows = 0;
    // The folders open() made for the target, innermost first; removed again unless the file
    // was finished.
    QStringList m_madeFolders;
};

} // namespace ombrel::export_
