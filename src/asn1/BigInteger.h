#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <QtGlobal>

#include <optional>

namespace ombrel::asn1 {

// A signed integer of any size, the value of INTEGER and ENUMERATED. It is held as its
// minimal two's-complement octets, most significant first: the contents octets of DER.
class BigInteger
{
public:
    BigInteger();  // zero
    BigInteger(qint64 value);  // NOLINT: an integer literal is a BigInteger

    // The integer whose two's-complement octets these are (most significant first). Leading
    // redundant octets are dropped; empty octets give zero.
    static BigInteger fromTwosComplement(const QByteArray &octets);

    // Minimal two's complement: 0 is 00, 128 is 00 80, -1 is FF, -129 is FF 7F.
    QByteArray toTwosComplement() const { return m_octets; }
    int signum() const;
    // Decimal text, with a leading minus sign for negative values. Decimal conversion costs
    // time quadratic in the length, and integers come from certificates that servers send:
    // a value of more than maxDecimalOctets octets is shown in short instead, as
    // "<INTEGER of N octets: " followed by its first 8 two's-complement octets in hex, "…>".
    QString toString() const;
    static constexpr qsizetype maxDecimalOctets = 4096;
    // The value when it fits 64 bits.
    std::optional<qint64> toLongLong() const;

    bool operator==(const BigInteger &other) const { return m_octets == other.m_octets; }
    bool operator!=(const BigInteger &other) const { return m_octets != other.m_octets; }

private:
    QByteArray m_octets;
};

} // namespace ombrel::asn1

Q_DECLARE_METATYPE(ombrel::asn1::BigInteger)
