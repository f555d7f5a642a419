#include "CsvFileWriter.h"

#include "util/OmbrelException.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace ombrel::export_ {

namespace {

constexpr qsizetype FLUSH_AT = 1 << 16;

[[noreturn]] void fail(const QString &what, const QString &fileName, const QString &reason)
{
    const QString text = QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(fileName), reason);
    throw util::OmbrelException(text, text);
}

QString quoted(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Reads the rows of the first pass (every cell quoted, quotes doubled, a row may span lines).
class FirstPassReader
{
public:
    explicit FirstPassReader(QIODevice *in) : m_in(in) {}

    bool next(QStringList &cells)
    {
        cells.clear();
        if (m_in->atEnd())
            return false;
        QString cell;
        bool inQuotes = false;
        bool any = false;
        while (true) {
            const QByteArray raw = m_in->readLine();
            if (raw.isEmpty())
                break;
            const QString line = QString::fromUtf8(raw);
            any = true;
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QChar c = line.at(i);
                if (inQuotes) {
                    if (c == QLatin1Char('"')) {
                        if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                            cell += c;
                            ++i;
                        } else {
                            inQuotes = false;
                        }
                    } else {
                        cell += c;
                    }
                } else if (c == QLatin1Char('"')) {
                    inQuotes = true;
                } else if (c == QLatin1Char(',')) {
                    cells << cell;
                    cell.clear();
                } else if (c == QLatin1Char('\n')) {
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
        fail(QStringLiteral("Cannot write"), m_fileName, QStringLiteral("no file name"));
    if (!target.absoluteDir().exists())
        fail(QStringLiteral("Cannot write"), m_fileName, QStringLiteral("the folder does not exist"));
    m_firstPass = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!m_firstPass->open())
        fail(QStringLiteral("Cannot write"), m_fileName, m_firstPass->errorString());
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
        fail(QStringLiteral("Cannot write"), m_fileName, m_firstPass->errorString());
    m_buffer.clear();
}

void CsvFileWriter::writeRow(const Cells &cells)
{
    for (const auto &cell : cells)
        addColumn(cell.first);
    QStringList line;
    line.reserve(m_columns.size());
    for (const QString &column : std::as_const(m_columns)) {
        QString value;
        for (const auto &cell : cells)
            if (cell.first == column) {
                value = cell.second;
                break;
            }
        line << quoted(value);
    }
    writeFirstPass(line.join(QLatin1Char(',')).toUtf8() + '\n');
    ++m_rows;
}

QString CsvFileWriter::formatRow(const QStringList &values, const QString &delimiter, bool quoteValues)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString &value : values) {
        const bool needsQuotes = quoteValues
                                 && ((!delimiter.isEmpty() && value.contains(delimiter))
                                     || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\r'))
                                     || value.contains(QLatin1Char('\n')));
        out << (needsQuotes ? quoted(value) : value);
    }
    return out.join(delimiter);
}

void CsvFileWriter::finish()
{
    if (!m_firstPass)
        fail(QStringLiteral("Cannot write"), m_fileName, QStringLiteral("not open"));
    if (!m_buffer.isEmpty() && m_firstPass->write(m_buffer) != m_buffer.size())
        fail(QStringLiteral("Cannot write"), m_fileName, m_firstPass->errorString());
    m_buffer.clear();
    if (!m_firstPass->flush() || !m_firstPass->seek(0))
        fail(QStringLiteral("Cannot read"), m_firstPass->fileName(), m_firstPass->errorString());

    QSaveFile out(m_fileName);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot write"), m_fileName, out.errorString());
    QByteArray chunk = m_columns.join(m_delimiter).toUtf8() + "\r\n";
    FirstPassReader reader(m_firstPass.get());
    QStringList cells;
    const qsizetype width = m_columns.size();
    while (reader.next(cells)) {
        while (cells.size() < width)
            cells << QString();
        chunk += formatRow(cells, m_delimiter, m_quote).toUtf8() + "\r\n";
        if (chunk.size() >= FLUSH_AT) {
            if (out.write(chunk) != chunk.size())
                fail(QStringLiteral("Cannot write"), m_fileName, out.errorString());
            chunk.clear();
        }
    }
    if (out.write(chunk) != chunk.size())
        fail(QStringLiteral("Cannot write"), m_fileName, out.errorString());
    if (!out.commit())
        fail(QStringLiteral("Cannot write"), m_fileName, out.errorString());
    m_firstPass.reset();  // removes the first pass
}

void CsvFileWriter::discard()
{
    m_firstPass.reset();
    m_buffer.clear();
}

} // namespace ombrel::export_
