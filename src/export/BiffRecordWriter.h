#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <QtGlobal>

namespace ombrel::export_ {

// Writes the records of an Excel 97-2003 (BIFF8) workbook stream into memory: each record is a
// 16-bit type, a 16-bit length and at most 8224 bytes of little-endian data.
//
// A record is built between begin() and end(); end() fills in its length. Positions are offsets
// from the start of the stream, so a record that must name a later one (the sheet's offset in
// the sheet list) keeps the position of its field and patches it with patchU32() later.
class BiffRecordWriter
{
public:
    // The most data bytes one record may carry; longer content goes on in CONTINUE records.
    static constexpr qsizetype MaxRecordData = 8224;

    // Where one shared string starts, for the lookup table that follows the string table.
    struct StringAnchor
    {
        quint32 streamPosition = 0; // the string's first byte
        quint16 offsetInRecord = 0; // from the start of its record's header
    };

    void begin(quint16 type);
    void u8(quint8 value);
    void u16(quint16 value);
    void u32(quint32 value);
    void raw(QByteArrayView bytes);
    // A string with an 8-bit character count and its option byte (sheet and font names).
    void shortString(const QString &text);
    // Closes the record begun last. A record over MaxRecordData is a fault of the caller.
    void end();

    // A whole record in one call.
    void record(quint16 type, QByteArrayView data = {});
    // The next `n` bytes of the stream, written by the caller whole (headers included): many
    // small records of one layout at once, outside begin() and end().
    char *extend(qsizetype n)
    {
        Q_ASSERT(m_recordStart < 0);
        return grow(n);
    }

    // Writes the shared-string table: one SST record holding the reference count, the number
    // of strings and the strings, going on in CONTINUE records where it outgrows one record.
    // A string's header never splits, nor does a character (nor a surrogate pair); each
    // continued run of characters starts with its own option byte, as readers expect. Returns
    // the start of every `anchorEvery`-th string (0, anchorEvery, 2 * anchorEvery, ...).
    QList<StringAnchor> sharedStrings(const QStringList &strings, quint32 references, int anchorEvery);

    qsizetype position() const { return m_bytes.size(); }
    // Room for a stream of that many bytes, made before it is written (a large stream asks
    // for large pages, see util/LargePages.h).
    void reserve(qsizetype bytes);
    void patchU32(qsizetype at, quint32 value);
    // Appends zero bytes up to `size` (streams below 4096 bytes are padded for old readers).
    void padTo(qsizetype size);

    const QByteArray &bytes() const { return m_bytes; }

private:
    qsizetype recordLength() const { return m_bytes.size() - m_recordStart - 4; }
    qsizetype room() const { return MaxRecordData - recordLength(); }
    void continueRecord();
    // The next `n` bytes of the stream, to be written by the caller.
    char *grow(qsizetype n)
    {
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + n);
        return m_bytes.data() + at;
    }

    QByteArray m_bytes;
    qsizetype m_recordStart = -1;
};

} // namespace ombrel::export_
