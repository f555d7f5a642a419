#pragma once

#include "util/LargePages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstring>

namespace ombrel::ldap {

// Many short values written end to end into one allocation, each handed out as a QByteArray
// or QString of its own that shares the block (as copies of one QString share theirs): an
// attribute of 50,000 values costs one allocation instead of 50,000. Each value is followed by
// a '\0' in the block, as any QByteArray or QString is. Changing one copies it out first,
// like any shared string; the block is freed with the last value that uses it.
template <typename String, typename Unit>
class ValueBlock
{
public:
    // Room for that many units, the '\0' after each value included.
    explicit ValueBlock(qsizetype units)
        : m_block(units, Qt::Uninitialized), m_base(m_block.data_ptr().data()), m_room(units)
    {
        util::preferLargePages(m_base, size_t(units) * sizeof(Unit));
    }

    // Room left for a value of that many units (its '\0' included).
    bool fits(qsizetype units) const { return m_used + units + 1 <= m_room; }

    // The next value: `length` units written by `write` at the pointer it is given.
    template <typename Write>
    String take(qsizetype length, Write &&write)
    {
        Unit *at = m_base + m_used;
        write(at);
        at[length] = Unit(0);
        m_used += length + 1;
        auto &block = m_block.data_ptr();
        block.d_ptr()->ref();
        return String(typename String::DataPointer(block.d_ptr(), at, length));
    }

private:
    String m_block;
    Unit *m_base;
    qsizetype m_room;
    qsizetype m_used = 0;
};

// Bytes values (an entry's attribute as the decoder reads it).
class ByteBlock : public ValueBlock<QByteArray, char>
{
public:
    using ValueBlock::ValueBlock;
    // The bytes as a value of the block (an empty value is an empty QByteArray of its own).
    QByteArray copy(const char *bytes, qsizetype size)
    {
        if (size == 0 || !fits(size))
            return QByteArray(bytes, size);
        return take(size, [&](char *to) { std::memcpy(to, bytes, size_t(size)); });
    }
};

// Text values. Units are UTF-16, so room for UTF-8 bytes of size n is n + 1 units.
class TextBlock : public ValueBlock<QString, char16_t>
{
public:
    using ValueBlock::ValueBlock;
    // QString::fromUtf8(bytes): in the block when the bytes are ASCII (DNs mostly are), else
    // decoded on their own.
    QString fromUtf8(QByteArrayView bytes)
    {
        const qsizetype size = bytes.size();
        if (size == 0 || !fits(size))
            return QString::fromUtf8(bytes);
        const char *from = bytes.data();
        for (qsizetype i = 0; i < size; ++i) {
            if (uchar(from[i]) >= 0x80)
                return QString::fromUtf8(bytes);
        }
        return take(size, [&](char16_t *to) {
            for (qsizetype i = 0; i < size; ++i)
                to[i] = char16_t(uchar(from[i]));
        });
    }
    // A copy of the text as a value of the block.
    QString copy(QStringView text)
    {
        const qsizetype size = text.size();
        if (size == 0 || !fits(size))
            return text.toString();
        return take(size, [&](char16_t *to) { std::memcpy(to, text.utf16(), size_t(size) * sizeof(char16_t)); });
    }
};

} // namespace ombrel::ldap
