#include "CsvFileWriter.h"

#include "util/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::export_ {

namespace {

constexpr qsizetype FLUSH_AT = 1 << 16;
// The blocks of the padding copy.
constexpr qsizetype COPY_BLOCK = 1 << 18;

// Every failure names the target the user chose, never a scratch file.
[[noreturn]] void fail(const QString &fileName, const QString &cause)
{
    throw util::AtomicFileWriter::Failure(fileName, cause);
}

// A scratch file beside the target (so that it counts against the same disk), removed with
// its object.
std::unique_ptr<QTemporaryFile> scratchBeside(const QString &fileName)
{
    const QFileInfo target(fileName);
    auto file = std::make_unique<QTemporaryFile>(
        target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!file->open())
        fail(fileName, file->errorString());
    return file;
}

void appendQuoted(QByteArray &out, QByteArrayView value)
{
    out += '"';
    const char *p = value.data();
    const char *const end = p + value.size();
    while (p < end) {
        const char *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!quote) {
            out.append(p, end - p);
            break;
        }
        out.append(p, quote - p + 1);
        out += '"';
        p = quote + 1;
    }
    out += '"';
}

} // namespace

// The byte length of every row, in order: a block in memory, the rest in a scratch file
// beside the target, so that memory does not grow with the number of rows.
class CsvFileWriter::RowLengths
{
public:
    explicit RowLengths(const QString &fileName) : m_fileName(fileName) {}

    void append(quint32 length)
    {
        m_block.append(reinterpret_cast<const char *>(&length), sizeof length);
        if (m_block.size() >= FLUSH_AT)
            spill();
    }

    // Switches to reading from the first length.
    void rewind()
    {
        if (m_spill) {
            spill();
            if (!m_spill->flush() || !m_spill->seek(0))
                fail(m_fileName, m_spill->errorString());
        }
        m_at = 0;
    }

    quint32 next()
    {
        if (m_at == m_block.size()) {
            if (!m_spill)
                fail(m_fileName, QStringLiteral("the rows are shorter than their count"));
            m_block = m_spill->read(FLUSH_AT);
            if (m_block.isEmpty())
                fail(m_fileName, m_spill->errorString());
            m_at = 0;
        }
        quint32 length;
        std::memcpy(&length, m_block.constData() + m_at, sizeof length);
        m_at += sizeof length;
        return length;
    }

private:
    void spill()
    {
        if (!m_spill)
            m_spill = scratchBeside(m_fileName);
        if (!m_block.isEmpty() && m_spill->write(m_block) != m_block.size())
            fail(m_fileName, m_spill->errorString());
        m_block.resize(0);
    }

    QString m_fileName;
    QByteArray m_block;
    std::unique_ptr<QTemporaryFile> m_spill;
    qsizetype m_at = 0;
};

CsvFileWriter::CsvFileWriter(const QString &fileName, const QString &delimiter, bool quoteValues, bool ownerOnly)
    : m_fileName(fileName), m_delimiter(delimiter), m_delimiterBytes(delimiter.toUtf8()), m_quote(quoteValues),
      m_ownerOnly(ownerOnly)
{
    for (const unsigned char c : {'"', '\r', '\n'})
        m_special[c] = true;
    // Every character of the delimiter makes a value quoted, not only the whole delimiter.
    for (const char32_t c : delimiter.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        m_special[static_cast<unsigned char>(bytes.front())] = true;
        if (bytes.size() > 1 && !m_delimiterChars.contains(bytes))
            m_delimiterChars.append(bytes);
    }
}

CsvFileWriter::~CsvFileWriter()
{
    discard();
}

QByteArray CsvFileWriter::header() const
{
    // Column names are quoted as values are: an attribute option may hold the delimiter
    // ("userCertificate;binary" with ";").
    QByteArray out;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            out += m_delimiterBytes;
        appendCellTo(out, m_columns.at(i).toUtf8());
    }
    return out + "\r\n";
}

QString CsvFileWriter::delimiterRefusal(const QString &delimiter)
{
    if (delimiter.contains(QLatin1Char('"')))
        return QStringLiteral("The delimiter cannot hold a double quote: values are quoted with double quotes, so "
                              "the file would not read back. Choose another delimiter.");
    // A pasted delimiter may bring a line end with it, which a reader takes for the end of a row.
    if (delimiter.contains(QLatin1Char('\r')) || delimiter.contains(QLatin1Char('\n')))
        return QStringLiteral("The delimiter cannot hold a line break: a line break ends a row, so the file would "
                              "not read back. Choose another delimiter.");
    return {};
}

QString CsvFileWriter::delimiterFieldRefusal(const QString &delimiter)
{
    if (delimiter.isEmpty())
        return QStringLiteral("Please enter a delimiter character: without one the values of a row run together and "
                              "the file would not read back.");
    return delimiterRefusal(delimiter);
}

void CsvFileWriter::open(Columns columns)
{
    const QFileInfo target(m_fileName);
    if (target.fileName().isEmpty())
        fail(m_fileName, QStringLiteral("no file name"));
    if (const QString refusal = delimiterRefusal(m_delimiter); !refusal.isEmpty())
        fail(m_fileName, refusal);
    discard();
    makeFolders();
    if (columns == Columns::KnownBeforehand) {
        m_direct = std::make_unique<util::AtomicFileWriter>(m_fileName, util::AtomicFileWriter::Options{.ownerOnly = m_ownerOnly});
        if (!m_direct->open())
            m_direct->throwFailure();
        m_buffer = header();
        m_headerWidth = m_columns.size();
        m_headerBytes = m_buffer.size();
    } else {
        m_firstPass = scratchBeside(m_fileName);
    }
    m_lengths = std::make_unique<RowLengths>(m_fileName);
    m_widths.clear();
    m_rows = 0;
}

void CsvFileWriter::addColumn(const QString &name)
{
    columnOf(name);
}

qsizetype CsvFileWriter::columnOf(const QString &name)
{
    const qsizetype at = m_columns.indexOf(name);
    if (at >= 0)
        return at;
    m_columns << name;
    return m_columns.size() - 1;
}

void CsvFileWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    if (m_direct) {
        if (!m_direct->append(m_buffer))
            m_direct->throwFailure();
    } else if (m_firstPass->write(m_buffer) != m_buffer.size()) {
        fail(m_fileName, m_firstPass->errorString());
    }
    m_buffer.resize(0);  // keeps the allocation, where clear() would free it
}

void CsvFileWriter::appendCell(QByteArrayView value)
{
    appendCellTo(m_buffer, value);
}

void CsvFileWriter::appendCellTo(QByteArray &out, QByteArrayView value) const
{
    if (!m_quote || value.isEmpty()) {
        out.append(value);
        return;
    }
    bool quoted = false;
    for (const char c : value)
        if (m_special[static_cast<unsigned char>(c)]) {
            quoted = true;
            break;
        }
    // A value holding any character of the delimiter is quoted, so that a bare value never
    // holds a part of it: with "||", "x|" then "y" written bare would read back as "x", "|y".
    // A character beyond ASCII is several bytes, and its first byte alone does not make it.
    if (quoted && !m_delimiterChars.isEmpty() && !value.contains('"') && !value.contains('\r')
        && !value.contains('\n')) {
        quoted = std::any_of(m_delimiterBytes.cbegin(), m_delimiterBytes.cend(), [&value](char c) {
                     return static_cast<unsigned char>(c) < 0x80 && value.contains(c);
                 })
                 || std::any_of(m_delimiterChars.cbegin(), m_delimiterChars.cend(),
                                [&value](const QByteArray &c) { return value.contains(QByteArrayView(c)); });
    }
    if (quoted)
        appendQuoted(out, value);
    else
        out.append(value);
}

void CsvFileWriter::writeRow(const std::vector<QByteArrayView> &cellsByColumn)
{
    if (!m_lengths)
        fail(m_fileName, QStringLiteral("not open"));
    const qsizetype width = m_columns.size();
    if (m_widths.isEmpty() || m_widths.constLast().second != width)
        m_widths.append({m_rows, width});
    const qsizetype start = m_buffer.size();
    const qsizetype given = std::min<qsizetype>(width, qsizetype(cellsByColumn.size()));
    for (qsizetype i = 0; i < width; ++i) {
        if (i > 0)
            m_buffer += m_delimiterBytes;
        if (i < given)
            appendCell(cellsByColumn[size_t(i)]);
    }
    m_buffer += "\r\n";
    m_lengths->append(quint32(m_buffer.size() - start));
    ++m_rows;
    if (m_buffer.size() >= FLUSH_AT)
        flushBuffer();
}

void CsvFileWriter::writeRow(const Cells &cells)
{
    // The cells by column position; new names become columns.
    m_row.assign(m_columns.size(), QByteArrayView());
    m_rowTexts.resize(size_t(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const qsizetype at = columnOf(cells.at(i).first);
        if (size_t(at) >= m_row.size())
            m_row.resize(size_t(at) + 1);
        m_rowTexts[size_t(i)] = cells.at(i).second.toUtf8();
        m_row[size_t(at)] = m_rowTexts[size_t(i)];
    }
    writeRow(m_row);
}

QString CsvFileWriter::formatRow(const QStringList &values, const QString &delimiter, bool quoteValues)
{
    CsvFileWriter format(QString(), delimiter, quoteValues);
    bool first = true;
    for (const QString &value : values) {
        if (!first)
            format.m_buffer += format.m_delimiterBytes;
        first = false;
        format.appendCell(value.toUtf8());
    }
    return QString::fromUtf8(format.m_buffer);
}

void CsvFileWriter::copyPadded()
{
    util::AtomicFileWriter out(m_fileName, util::AtomicFileWriter::Options{.ownerOnly = m_ownerOnly});
    if (!out.open())
        out.throwFailure();

    // The rows as written, from the first row on.
    std::function<qint64(char *, qint64)> read;
    qint64 offset = m_headerBytes;
    if (m_direct) {
        // The target's temporary is written unbuffered through a descriptor that Qt opens for
        // reading and writing, so what was appended reads back at its offsets.
        const auto *file = qobject_cast<QFileDevice *>(m_direct->device());
        const int handle = file ? file->handle() : -1;
        read = [this, handle, &offset](char *data, qint64 size) {
            const ssize_t n = ::pread(handle, data, size_t(size), off_t(offset));
            if (n < 0)
                fail(m_fileName, QString::fromLocal8Bit(std::strerror(errno)));
            offset += n;
            return qint64(n);
        };
    } else {
        if (!m_firstPass->flush() || !m_firstPass->seek(0))
            fail(m_fileName, m_firstPass->errorString());
        read = [this](char *data, qint64 size) {
            const qint64 n = m_firstPass->read(data, size);
            if (n < 0)
                fail(m_fileName, m_firstPass->errorString());
            return n;
        };
    }

    QByteArray in(COPY_BLOCK, Qt::Uninitialized);
    qint64 inAt = 0;
    qint64 inEnd = 0;
    QByteArray chunk = header();
    chunk.reserve(COPY_BLOCK + FLUSH_AT);
    const auto flushChunk = [&](qsizetype atLeast) {
        if (chunk.size() >= atLeast) {
            if (!out.append(chunk))
                out.throwFailure();
            chunk.resize(0);
        }
    };
    // Moves `size` bytes of the rows to the chunk (or past them when not kept); with size < 0
    // all that are left.
    const auto copy = [&](qint64 size, bool keep) {
        while (size != 0) {
            if (inAt == inEnd) {
                inEnd = read(in.data(), COPY_BLOCK);
                inAt = 0;
                if (inEnd == 0) {
                    if (size > 0)
                        fail(m_fileName, QStringLiteral("the rows are shorter than written"));
                    return;
                }
            }
            const qint64 take = size < 0 ? inEnd - inAt : std::min(size, inEnd - inAt);
            if (keep)
                chunk.append(in.constData() + inAt, take);
            inAt += take;
            if (size > 0)
                size -= take;
            flushChunk(COPY_BLOCK);
        }
    };

    // An empty row reads back as one empty cell, as any other row with its missing cells.
    const qsizetype finalWidth = std::max<qsizetype>(m_columns.size(), 1);
    m_lengths->rewind();
    qsizetype run = 0;
    int row = 0;
    while (row < m_rows) {
        while (run + 1 < m_widths.size() && m_widths.at(run + 1).first <= row)
            ++run;
        const qsizetype missing = finalWidth - std::max<qsizetype>(m_widths.at(run).second, 1);
        if (missing == 0)
            break;  // this row and all after it are as wide as the header
        const quint32 length = m_lengths->next();
        copy(qint64(length) - 2, true);
        copy(2, false);  // the line end, put back after the padding
        for (qsizetype i = 0; i < missing; ++i)
            chunk += m_delimiterBytes;
        chunk += "\r\n";
        ++row;
    }
    copy(-1, true);
    flushChunk(1);
    if (!out.commit())
        out.throwFailure();
}

void CsvFileWriter::finish()
{
    if (!m_lengths)
        fail(m_fileName, QStringLiteral("not open"));
    flushBuffer();
    if (m_direct && m_columns.size() == m_headerWidth) {
        if (!m_direct->commit())
            m_direct->throwFailure();
    } else {
        copyPadded();
    }
    m_madeFolders.clear();  // they hold the file now
    discard();
}

void CsvFileWriter::discard()
{
    m_direct.reset();  // removes the target's temporary unless committed
    m_firstPass.reset();
    m_lengths.reset();
    m_buffer.clear();
    // Only folders this writer made, and only while they are empty.
    for (const QString &folder : std::as_const(m_madeFolders))
        ::rmdir(QFile::encodeName(folder).constData());
    m_madeFolders.clear();
}

void CsvFileWriter::makeFolders()
{
    // A name typed with a folder that does not exist yet ("out/people.csv") gets its folder.
    // The scratch files lie beside the target, so the folder is made here rather than by the
    // final writer; what is made is noted, so that a failed export takes it away again.
    QStringList missing;
    for (QFileInfo folder(QFileInfo(m_fileName).absolutePath()); !folder.exists() && !folder.isRoot();
         folder = QFileInfo(folder.absolutePath()))
        missing.append(folder.absoluteFilePath());
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        if (::mkdir(QFile::encodeName(*it).constData(), 0777) != 0 && errno != EEXIST) {
            const QString cause = QString::fromLocal8Bit(std::strerror(errno));
            discard();
            fail(m_fileName, QStringLiteral("the folder %1 cannot be created: %2").arg(*it, cause));
        }
        m_madeFolders.prepend(*it);
    }
}

} // namespace ombrel::export_
