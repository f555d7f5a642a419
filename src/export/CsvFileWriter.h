#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryFile;

namespace ombrel::export_ {

// The CSV file of an export, written in two passes because the columns are learnt while the
// search runs. The first pass writes each row against the columns known so far into a
// temporary file beside the target, every cell quoted in the RFC 4180 way so that values
// holding quotes, delimiters or line breaks come back exactly. The second pass writes the
// final file: the header (the column names joined by the delimiter, unquoted), then every row
// padded to the final column count. With quoting on, a cell holding the delimiter, a double
// quote, CR or LF is quoted and its quotes doubled (RFC 4180); with quoting off every value is
// written bare. UTF-8, CR LF line ends.
//
// The final file goes through util::AtomicFileWriter and replaces the target only when
// complete: discard() (cancel, failure) removes every temporary file and leaves an existing
// target untouched. Failures throw util::AtomicFileWriter::Failure naming the target and the
// system's cause.
class CsvFileWriter
{
public:
    using Cells = QList<QPair<QString, QString>>;

    CsvFileWriter(const QString &fileName, const QString &delimiter, bool quoteValues);
    ~CsvFileWriter();
    CsvFileWriter(const CsvFileWriter &) = delete;
    CsvFileWriter &operator=(const CsvFileWriter &) = delete;

    // Opens the first pass; throws when the folder cannot take a file.
    void open();
    // Appends a column unless the list holds it.
    void addColumn(const QString &name);
    const QStringList &columns() const { return m_columns; }
    // Writes one row: the cells by column name (new names become columns, in this order).
    void writeRow(const Cells &cells);
    int rowCount() const { return m_rows; }
    // Writes the final file and renames it over the target.
    void finish();
    // Removes what was written; the target stays as it was.
    void discard();

    QString fileName() const { return m_fileName; }
    // One row of the final file (without the line end): each value bare, or quoted as RFC 4180
    // wants when quoting is on.
    static QString formatRow(const QStringList &values, const QString &delimiter, bool quoteValues);

private:
    void writeFirstPass(const QByteArray &bytes);

    QString m_fileName;
    QString m_delimiter;
    bool m_quote;
    QStringList m_columns;
    std::unique_ptr<QTemporaryFile> m_firstPass;
    QByteArray m_buffer;
    int m_rows = 0;
};

} // namespace ombrel::export_
