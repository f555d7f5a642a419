#include "UnixCrypt.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace ombrel::valueeditor::common {

namespace {

// The tables of the Data Encryption Standard (FIPS 46), 1-based bit numbers, bit 1 the most
// significant.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9, 3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1, 2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9,  10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0,  14, 9,  14, 11, 2,  12, 4, 7,
     13, 1,  5, 0,  15, 10, 3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0, 11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2, 12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8, 13, 3,  12, 9,  7,  5, 10, 6, 1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2, 15, 8,  6,  1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8, 1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5, 6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8, 2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

const char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int saltIndex(ushort c)
{
    if (c >= 'a')
        return (c - 59) & 0x3f;
    if (c >= 'A')
        return (c - 53) & 0x3f;
    return (c - '.') & 0x3f;
}

// Bit i of a 64-bit word counted from the most significant end, 1-based as in the tables.
inline uint64_t bitAt(uint64_t word, int width, int position)
{
    return (word >> (width - position)) & 1u;
}

uint64_t permute(uint64_t in, int inWidth, const uint8_t *table, int outWidth)
{
    uint64_t out = 0;
    for (int i = 0; i < outWidth; ++i)
        out = (out << 1) | bitAt(in, inWidth, table[i]);
    return out;
}

std::array<uint64_t, 16> keySchedule(uint64_t key)
{
    const uint64_t cd = permute(key, 64, kPC1, 56);
    uint32_t c = uint32_t(cd >> 28) & 0x0fffffffu;
    uint32_t d = uint32_t(cd) & 0x0fffffffu;
    std::array<uint64_t, 16> ks{};
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0fffffffu;
            d = ((d << 1) | (d >> 27)) & 0x0fffffffu;
        }
        ks[round] = permute((uint64_t(c) << 28) | d, 56, kPC2, 48);
    }
    return ks;
}

} // namespace

QString UnixCrypt::crypt(const std::optional<QString> &password, const std::optional<QString> &setting)
{
    if (!password || !setting)
        return QStringLiteral("*");

    // The key: the first 8 bytes of the UTF-8 form, each shifted up by one bit, 8 bits apart
    // from the most significant end. crypt(3) and the directory servers take the bytes of the
    // password as it travels, so a character outside ASCII counts with its UTF-8 bytes; a
    // NUL byte ends the key as it ends crypt(3)'s string.
    const QByteArray bytes = password->toUtf8();
    uint64_t key = 0;
    for (int i = 0; i < 8 && i < bytes.size() && bytes.at(i) != '\0'; ++i)
        key |= (uint64_t(uint8_t(bytes.at(i))) << 1) << (8 * (7 - i));

    const QChar salt0 = setting->size() > 0 ? setting->at(0) : QLatin1Char('.');
    const QChar salt1 = setting->size() > 1 ? setting->at(1) : QLatin1Char('.');
    const int salt = saltIndex(salt0.unicode()) | (saltIndex(salt1.unicode()) << 6);

    // The salt swaps expansion entries j and j+24 for each of its 12 set bits.
    uint8_t e[48];
    std::copy(std::begin(kE), std::end(kE), e);
    for (int j = 0; j < 12; ++j) {
        if ((salt >> j) & 1)
            std::swap(e[j], e[j + 24]);
    }

    const std::array<uint64_t, 16> ks = keySchedule(key);
    uint64_t block = 0;
    for (int iteration = 0; iteration < 25; ++iteration) {
        const uint64_t lr = permute(block, 64, kIP, 64);
        uint32_t l = uint32_t(lr >> 32);
        uint32_t r = uint32_t(lr);
        for (int round = 0; round < 16; ++round) {
            const uint64_t x = permute(r, 32, e, 48) ^ ks[round];
            uint32_t f = 0;
            for (int s = 0; s < 8; ++s) {
                const int six = int((x >> (42 - 6 * s)) & 0x3f);
                const int row = ((six >> 4) & 2) | (six & 1);
                const int column = (six >> 1) & 0xf;
                f = (f << 4) | kS[s][row * 16 + column];
            }
            const uint32_t next = l ^ uint32_t(permute(f, 32, kP, 32));
            l = r;
            r = next;
        }
        block = permute((uint64_t(r) << 32) | l, 64, kFP, 64);
    }

    QString out;
    out += salt0;
    out += salt1;
    for (int i = 0; i < 11; ++i) {
        const int shift = 58 - 6 * i;
        const int six = shift >= 0 ? int((block >> shift) & 0x3f) : int((block << 2) & 0x3f);
        out += QLatin1Char(kAlphabet[six]);
    }
    return out;
}

int UnixCrypt::main(int argc, char **argv)
{
    if (argc != 3)
        return 1;
    const QString result = crypt(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "Crypt=%s\n", result.toLocal8Bit().constData());
    return 0;
}

} // namespace ombrel::valueeditor::common
