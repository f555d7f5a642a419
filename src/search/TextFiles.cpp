/*
 * Converts text files between bytes and QString, reporting failures through an optional message.
 * read() passes the whole file to decode(), and write() hands UTF-8 bytes to the atomic writer.
 */
#include "TextFiles.h"

#include "util/AtomicFileWriter.h"

#include <QFile>
#include <QStringDecoder>

namespace ombrel::search {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; unassigned bytes keep their code.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString TextFiles::decode(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // A single invalid sequence sends the whole text through the fallback, so nothing of the first
    // attempt is kept. A lone 0xE9 becomes U+00E9, while 0x80 takes cp1252High[0], U+20AC.
    text.clear();
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// *text is assigned only on success. error may be null, text may not.
bool TextFiles::read(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Unable to read the file \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    *text = decode(file.readAll());
    return true;
}

bool TextFiles::write(const QString &path, const QString &text, QString *error)
{
    QString cause;
    if (!util::AtomicFileWriter::write(path, text.toUtf8(), &cause)) {
        if (error)
            *error = QStringLiteral("Unable to write the file \"%1\": %2").arg(path, cause);
        return false;
    }
    return true;
}

} // namespace ombrel::search
