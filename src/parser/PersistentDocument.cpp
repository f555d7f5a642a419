#include "PersistentDocument.h"

#include "util/AtomicFileWriter.h"

#include <QFile>

namespace ombrel::parser {

namespace {

// The first line end of a text: "\r\n", "\r" or "\n"; "\n" when it has none.
QString firstLineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            return QStringLiteral("\n");
        if (text.at(i) == QLatin1Char('\r'))
            return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                               : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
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
    QString out = text();
    if (m_lineEnd != QLatin1String("\n"))
        out.replace(QLatin1Char('\n'), m_lineEnd);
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
    const QString content = QString::fromUtf8(bytes);
    m_loading = true;
    setPlainText(content);
    m_loading = false;
    m_lineEnd = firstLineEnd(content);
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
