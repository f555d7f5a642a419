#pragma once

#include <QByteArray>

#include <memory>

class QTemporaryFile;

namespace ombrel::export_ {

// A temporary file that keeps pieces of a document being made (compressed pages, packed rows)
// out of memory until they are needed again. Pieces are appended and read back by their
// place. Writes go straight to the file, unbuffered, so that a write the disk refuses (a
// full temporary folder) is known when it is made, while the caller still holds the piece;
// after a refused write every later one is refused too, and the caller keeps its pieces in
// memory. Used by one thread at a time; the file is removed when the object goes.
class SpillFile
{
public:
    SpillFile();
    ~SpillFile();
    SpillFile(const SpillFile &) = delete;
    SpillFile &operator=(const SpillFile &) = delete;

    // Appends the bytes; their place in *offset. False when they could not be written whole
    // (nothing is kept then, and no later append succeeds).
    bool append(const char *bytes, qsizetype size, qint64 *offset);
    bool append(const QByteArray &bytes, qint64 *offset) { return append(bytes.constData(), bytes.size(), offset); }
    // Reads size bytes at offset into buffer; false when they cannot all be read.
    bool read(qint64 offset, char *buffer, qsizetype size) const;

private:
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_failed = false;
    qint64 m_size = 0;
};

} // namespace ombrel::export_
