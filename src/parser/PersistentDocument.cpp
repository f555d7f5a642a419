#include "PersistentDocument.h"

#include "util/AtomicFileWriter.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>

namespace ombrel::parser {

namespace {

// The block-format property that holds the line end after a line whose end differs from the
// document's usual one. Block formats travel with a line when it is split (Enter keeps the
// format), and syntax highlighters leave them alone.
constexpr int lineEndProperty = QTextFormat::UserProperty + 0x4c45;

bool isBlockBreak(QChar c)
{
    // The characters a text document turns into a break between blocks.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
           || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// The lines of a text and the line end after each ("" after the last).
void splitLines(const QString &text, QStringList &lines, QStringList &ends)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBlockBreak(c))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ends.append(QStringLiteral("\r\n"));
            ++i;
        } else {
            ends.append(QString(c));
        }
        start = i + 1;
    }
    lines.append(text.mid(start));
    ends.append(QString());
}

} // namespace

PersistentDocument::FileError::FileError(const QString &message)
    : util::OmbrelException(message)
{
}

PersistentDocument::PersistentDocument(QObject *parent)
    : QTextDocument(parent)
{
    connect(this, &QTextDocument::contentsChanged, this, &PersistentDocument::documentChanged);
}

void PersistentDocument::documentChanged()
{
    if (!m_loading)
        m_dirty = true;
}

QString PersistentDocument::text() const
{
    QString raw = toRawText();
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return raw;
}

QString PersistentDocument::get() const
{
    QString out;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        out += block.text();
        if (!block.next().isValid())
            break;
        const QVariant own = block.blockFormat().property(lineEndProperty);
        out += own.isValid() ? own.toString() : m_lineEnd;
    }
    return out;
}

void PersistentDocument::open()
{
    if (!m_fileName)
        throw std::logic_error("Can't open file with null name");
    QFile file(*m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(*m_fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("%1: %2").arg(*m_fileName, file.errorString()));
    // Text that is not UTF-8 would come back from a save with its bytes replaced: such a
    // file is not opened at all.
    // A byte-order mark stays in the text, so that it is written back.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString content = utf8.decode(bytes);
    if (utf8.hasError())
        throw FileError(QStringLiteral("%1: the file is not UTF-8 text; it was not opened, so that saving cannot "
                                       "change its bytes").arg(*m_fileName));

    QStringList lines;
    QStringList ends;
    splitLines(content, lines, ends);
    m_lineEnd = ends.first().isEmpty() ? QStringLiteral("\n") : ends.first();

    m_loading = true;
    setPlainText(lines.join(QLatin1Char('\n')));
    // Each line keeps its own end: only the lines whose end differs from the usual one carry
    // it, so a file with one kind of line end costs nothing here.
    QTextBlock block = begin();
    for (qsizetype i = 0; i + 1 < ends.size() && block.isValid(); ++i, block = block.next()) {
        if (ends.at(i) == m_lineEnd)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setProperty(lineEndProperty, ends.at(i));
        QTextCursor(block).setBlockFormat(format);
    }
    clearUndoRedoStacks();
    m_loading = false;
    m_dirty = false;
}

void PersistentDocument::save()
{
    if (!m_fileName)
        throw std::logic_error("Can't save file with null name");
    // A temporary file beside the target, renamed over it only after everything was written.
    QString error;
    if (!util::AtomicFileWriter::write(*m_fileName, get().toUtf8(), &error))
        throw FileError(QStringLiteral("%1: %2").arg(*m_fileName, error));
    m_dirty = false;
}

void PersistentDocument::clear()
{
    m_loading = true;
    QTextDocument::clear();
    m_loading = false;
    m_fileName = QStringLiteral("");
    m_lineEnd = QStringLiteral("\n");
    m_dirty = false;
}

} // namespace ombrel::parser
