/*
 * Keeps integers as minimal two's-complement octets and converts them to and from qint64 and to
 * decimal text. Every route into m_octets yields at least one octet and no redundant leading one,
 * and signum(), toLongLong() and the octet-wise comparison rely on that form.
 */
#include "asn1/BigInteger.h"

#include <vector>

namespace ombrel::asn1 {

namespace {

QByteArray minimal(QByteArray octets)
{
    if (octets.isEmpty())
        return QByteArray(1, '\0');
    qsizetype drop = 0;
    // A leading octet is redundant when it only repeats the sign bit of the next: 00 7F becomes 7F
    // and FF FF becomes FF, but 00 80 stays, since 80 alone is -128. The last octet is never
    // dropped.
    while (drop + 1 < octets.size()) {
        const auto first = static_cast<quint8>(octets.at(drop));
        const auto next = static_cast<quint8>(octets.at(drop + 1));
        if ((first == 0x00 && !(next & 0x80)) || (first == 0xFF && (next & 0x80)))
            ++drop;
        else
            break;
    }
    return octets.mid(drop);
}

} // namespace

BigInteger::BigInteger()
    : m_octets(1, '\0')
{
}

BigInteger::BigInteger(qint64 value)
{
    QByteArray octets(8, '\0');
    auto v = static_cast<quint64>(value);
    for (int i = 7; i >= 0; --i) {
        octets[i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
    m_octets = minimal(octets);
}

BigInteger BigInteger::fromTwosComplement(const QByteArray &octets)
{
    BigInteger result;
    result.m_octets = minimal(octets);
    return result;
}

int BigInteger::signum() const
{
    if (static_cast<quint8>(m_octets.at(0)) & 0x80)
        return -1;
    return (m_octets.size() == 1 && m_octets.at(0) == 0) ? 0 : 1;
}

QString BigInteger::toString() const
{
    if (m_octets.size() > maxDecimalOctets) {
        return QStringLiteral("<INTEGER of %1 octets: %2\u2026>")
            .arg(m_octets.size())
            .arg(QString::fromLatin1(m_octets.left(8).toHex()));
    }
    const bool negative = signum() < 0;
    // Magnitude as big-endian 32-bit limbs.
    QByteArray magnitude = m_octets;
    // Example: -129 is FF 7F; inverted it is 00 80, and plus one 00 81, which is 129.
    if (negative) {
        // Two's complement negation: invert and add one.
        for (auto &c : magnitude)
            c = static_cast<char>(~static_cast<quint8>(c));
        for (qsizetype i = magnitude.size() - 1; i >= 0; --i) {
            const auto v = static_cast<quint8>(magnitude.at(i)) + 1;
            magnitude[i] = static_cast<char>(v & 0xFF);
            if (v <= 0xFF)
                break;
        }
    }
    // Rounded up, so 5 octets take two limbs, the first partly filled.
    std::vector<quint32> limbs((magnitude.size() + 3) / 4, 0);
    for (qsizetype i = 0; i < magnitude.size(); ++i) {
        const qsizetype fromEnd = magnitude.size() - 1 - i;
        limbs[limbs.size() - 1 - fromEnd / 4] |= quint32(static_cast<quint8>(magnitude.at(i)))
                                                  << (8 * (fromEnd % 4));
    }
    // Repeated division by 10^9 gives the decimal digits nine at a time.
    std::vector<quint32> chunks;
    size_t first = 0;
    while (first < limbs.size() && limbs[first] == 0)
        ++first;
    while (first < limbs.size()) {
        quint64 remainder = 0;
        for (size_t i = first; i < limbs.size(); ++i) {
            // The remainder is below 10^9, so the quotient always fits a 32-bit limb.
            const quint64 current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<quint32>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        chunks.push_back(static_cast<quint32>(remainder));
        while (first < limbs.size() && limbs[first] == 0)
            ++first;
    }
    if (chunks.empty())
        return QStringLiteral("0");
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(chunks.back());
    // Chunks after the first need their leading zeros: 1000000005 is stored as 5 and 1 and must
    // print as 1 followed by 000000005.
    for (auto it = chunks.rbegin() + 1; it != chunks.rend(); ++it)
        text += QStringLiteral("%1").arg(*it, 9, 10, QLatin1Char('0'));
    return text;
}

std::optional<qint64> BigInteger::toLongLong() const
{
    // In minimal form, nine octets or more mean a value outside qint64.
    if (m_octets.size() > 8)
        return std::nullopt;
    // Starting from all ones extends the sign: the single octet FE gives -2, not 254.
    quint64 v = (static_cast<quint8>(m_octets.at(0)) & 0x80) ? ~quint64(0) : 0;
    for (char c : m_octets)
        v = (v << 8) | static_cast<quint8>(c);
    return static_cast<qint64>(v);
}

} // namespace ombrel::asn1
