/*
 * Appends BIFF records to one growing byte array. begin() writes a header with a zero length and
 * remembers its start, the writers add data, and end() patches the length; m_recordStart is -1
 * between records. sharedStrings() is the one writer here that splits its content, closing a full
 * record and opening a CONTINUE record.
 */
#include "export/BiffRecordWriter.h"

#include "util/LargePages.h"

#include <QtEndian>

#include <algorithm>

namespace ombrel::export_ {

namespace {

constexpr quint16 biffContinue = 0x003C;
constexpr quint16 biffSst = 0x00FC;

bool needsWideCharacters(const QString &text)
{
    // One character above U+00FF makes the whole string two bytes per character: "é" stays narrow,
    // "€" does not.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

} // namespace

void BiffRecordWriter::begin(quint16 type)
{
    Q_ASSERT(m_recordStart < 0);
    m_recordStart = m_bytes.size();
    u16(type);
    u16(0);
}

void BiffRecordWriter::u8(quint8 value) { *grow(1) = char(value); }

void BiffRecordWriter::u16(quint16 value) { qToLittleEndian(value, grow(2)); }

void BiffRecordWriter::u32(quint32 value) { qToLittleEndian(value, grow(4)); }

void BiffRecordWriter::raw(QByteArrayView bytes) { m_bytes.append(bytes.data(), bytes.size()); }

void BiffRecordWriter::reserve(qsizetype bytes)
{
    if (bytes <= m_bytes.capacity())
        return;
    m_bytes.reserve(bytes);
    // Asked after the reservation, when the buffer has its new address; growth beyond this
    // capacity may move it.
    util::preferLargePages(m_bytes.constData(), size_t(m_bytes.capacity()));
}

void BiffRecordWriter::shortString(const QString &text)
{
    // The count is a single byte: 256 characters would be stored as 0.
    const QString t = text.left(255);
    const bool wide = needsWideCharacters(t);
    u8(quint8(t.size()));
    u8(wide ? 1 : 0);
    for (QChar c : t) {
        if (wide)
            u16(c.unicode());
        else
            u8(quint8(c.unicode()));
    }
}

void BiffRecordWriter::end()
{
    Q_ASSERT(m_recordStart >= 0);
    const qsizetype length = recordLength();
    Q_ASSERT(length <= MaxRecordData);
    // The length leaves out the four header bytes: five data bytes take nine in the stream and
    // store 5.
    qToLittleEndian(quint16(length), m_bytes.data() + m_recordStart + 2);
    m_recordStart = -1;
}

void BiffRecordWriter::record(quint16 type, QByteArrayView data)
{
    begin(type);
    raw(data);
    end();
}

void BiffRecordWriter::continueRecord()
{
    end();
    begin(biffContinue);
}

QList<BiffRecordWriter::StringAnchor> BiffRecordWriter::sharedStrings(const QStringList &strings, quint32 references,
                                                                      int anchorEvery)
{
    QList<StringAnchor> anchors;
    begin(biffSst);
    u32(references);
    u32(quint32(strings.size()));
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString &s = strings.at(i);
        const bool wide = needsWideCharacters(s);
        const qsizetype charSize = wide ? 2 : 1;
        // The count and the option byte stay together with at least one character.
        if (room() < 3 + charSize)
            continueRecord();
        // Taken after a possible record change, so the anchor names the record that holds the
        // string. The offset includes the header: the first string lies at 4 + 8 = 12. anchorEvery
        // must not be zero.
        if (i % anchorEvery == 0)
            anchors.append({quint32(position()), quint16(position() - m_recordStart)});
        u16(quint16(s.size()));
        u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < s.size()) {
            // Whole characters only: 5 free bytes hold two wide characters and one byte stays
            // unused.
            qsizetype n = std::min(s.size() - done, room() / charSize);
            // A surrogate pair stays in one record: each run is decoded on its own.
            if (n > 0 && done + n < s.size() && s.at(done + n - 1).isHighSurrogate())
                --n;
            if (n > 0) {
                const QChar *from = s.constData() + done;
                char *to = grow(n * charSize);
                for (qsizetype k = 0; k < n; ++k) {
                    if (wide)
                        qToLittleEndian(from[k].unicode(), to + 2 * k);
                    else
                        to[k] = char(from[k].unicode());
                }
                done += n;
            }
            // After its option byte a new record has 8223 bytes free, enough for 4111 wide
            // characters, so the loop always advances.
            if (done < s.size()) {
                continueRecord();
                u8(wide ? 1 : 0);
            }
        }
    }
    end();
    return anchors;
}

void BiffRecordWriter::patchU32(qsizetype at, quint32 value)
{
    // Overwrites four bytes already written; the stream does not grow.
    Q_ASSERT(at + 4 <= m_bytes.size());
    qToLittleEndian(value, m_bytes.data() + at);
}

void BiffRecordWriter::padTo(qsizetype size)
{
    // Never shortens: 3000 bytes padded to 4096 gain 1096 zeros, 5000 stay as they are.
    if (m_bytes.size() < size)
        m_bytes.append(size - m_bytes.size(), '\0');
}

} // namespace ombrel::export_
