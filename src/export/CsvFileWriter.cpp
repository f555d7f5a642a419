#include "CsvFileWriter.h"

#include "util/AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ombrel::export_ {

namespace {

constexpr qsizetype FLUSH_AT = 1 << 16;

// Every failure names the target the user chose, never the scratch file of the first pass.
[[noreturn]] void fail(const QString &fileName, const QString &cause)
{
    throw util::AtomicFileWriter::Failure(fileName, cause);
}

// Reads the rows of the first pass (every cell quoted, quotes doubled, a row may span lines),
// as UTF-8 bytes: the second pass never decodes the text.
class FirstPassReader
{
public:
    explicit FirstPassReader(QIODevice *in) : m_in(in) {}

    bool next(QList<QByteArray> &cells)
    {
        cells.clear();
        QByteArray cell;
        bool inQuotes = false;
        bool any = false;
        while (true) {
            const QByteArray line = m_in->readLine();
            if (line.isEmpty())
                break;
            any = true;
            const char *p = line.constData();
            const qsizetype n = line.size();
            for (qsizetype i = 0; i < n; ++i) {
                const char c = p[i];
                if (inQuotes) {
                    if (c == '"') {
                        if (i + 1 < n && p[i + 1] == '"') {
                            cell += '"';
                            ++i;
                        } else {
                            inQuotes = false;
                        }
                    } else {
                        cell += c;
                    }
                } else if (c == '"') {
                    inQuotes = true;
                } else if (c == ',') {
                    cells << cell;
                    cell.clear();
                } else if (c == '\n') {
                    cells << cell;
                    return true;
                }
            }
            if (!inQuotes)
                break;
        }
        if (any)
            cells << cell;
        return any;
    }

private:
    QIODevice *m_in;
};

// One row of the final file, appended to out.
void appendRow(QByteArray &out, const QList<QByteArray> &values, const QByteArray &delimiter, bool quoteValues)
{
    bool first = true;
    for (const QByteArray &value : values) {
        if (!first)
            out += delimiter;
        first = false;
        const bool needsQuotes = quoteValues
                                 && ((!delimiter.isEmpty() && value.contains(delimiter)) || value.contains('"')
                                     || value.contains('\r') || value.contains('\n'));
        if (!needsQuotes) {
            out += value;
            continue;
        }
        out += '"';
        for (const char c : value) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
}

} // namespace

CsvFileWriter::CsvFileWriter(const QString &fileName, const QString &delimiter, bool quoteValues)
    : m_fileName(fileName), m_delimiter(delimiter), m_quote(quoteValues)
{
}

CsvFileWriter::~CsvFileWriter() = default;

void CsvFileWriter::open()
{
    const QFileInfo target(m_fileName);
    if (target.fileName().isEmpty())
        fail(m_fileName, QStringLiteral("no file name"));
    if (!target.absoluteDir().exists())
        fail(m_fileName, QStringLiteral("the folder does not exist"));
    m_firstPass = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!m_firstPass->open())
        fail(m_fileName, m_firstPass->errorString());
    m_buffer.clear();
    m_rows = 0;
}

void CsvFileWriter::addColumn(const QString &name)
{
    if (!m_columns.contains(name))
        m_columns << name;
}

void CsvFileWriter::writeFirstPass(const QByteArray &bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() < FLUSH_AT)
        return;
    if (m_firstPass->write(m_buffer) != m_buffer.size())
        fail(m_fileName, m_firstPass->errorString());
    m_buffer.clear();
}

void CsvFileWriter::writeRow(const Cells &cells)
{
    // The cells by column position; new names become columns.
    QList<const QString *> byColumn(m_columns.size(), nullptr);
    for (const auto &cell : cells) {
        qsizetype at = m_columns.indexOf(cell.first);
        if (at < 0) {
            m_columns << cell.first;
            byColumn << nullptr;
            at = m_columns.size() - 1;
        }
        byColumn[at] = &cell.second;
    }
    QByteArray line;
    for (qsizetype i = 0; i < byColumn.size(); ++i) {
        if (i > 0)
            line += ',';
        line += '"';
        if (byColumn.at(i)) {
            const QByteArray value = byColumn.at(i)->toUtf8();
            for (const char c : value) {
                if (c == '"')
                    line += '"';
                line += c;
            }
        }
        line += '"';
    }
    line += '\n';
    writeFirstPass(line);
    ++m_rows;
}

QString CsvFileWriter::formatRow(const QStringList &values, const QString &delimiter, bool quoteValues)
{
    QList<QByteArray> bytes;
    bytes.reserve(values.size());
    for (const QString &value : values)
        bytes << value.toUtf8();
    QByteArray out;
    appendRow(out, bytes, delimiter.toUtf8(), quoteValues);
    return QString::fromUtf8(out);
}

void CsvFileWriter::finish()
{
    if (!m_firstPass)
        fail(m_fileName, QStringLiteral("not open"));
    if (!m_buffer.isEmpty() && m_firstPass->write(m_buffer) != m_buffer.size())
        fail(m_fileName, m_firstPass->errorString());
    m_buffer.clear();
    if (!m_firstPass->flush() || !m_firstPass->seek(0))
        fail(m_fileName, m_firstPass->errorString());

    util::AtomicFileWriter out(m_fileName);
    if (!out.open())
        out.throwFailure();
    QByteArray chunk = m_columns.join(m_delimiter).toUtf8() + "\r\n";
    FirstPassReader reader(m_firstPass.get());
    QList<QByteArray> cells;
    const qsizetype width = m_columns.size();
    const QByteArray delimiter = m_delimiter.toUtf8();
    while (reader.next(cells)) {
        while (cells.size() < width)
            cells << QByteArray();
        appendRow(chunk, cells, delimiter, m_quote);
        chunk += "\r\n";
        if (chunk.size() >= FLUSH_AT) {
            if (!out.append(chunk))
                out.throwFailure();
            chunk.clear();
        }
    }
    if (!out.append(chunk) || !out.commit())
        out.throwFailure();
    m_firstPass.reset();  // removes the first pass
}

void CsvFileWriter::discard()
{
    m_firstPass.reset();
    m_buffer.clear();
}

} // namespace ombrel::export_
