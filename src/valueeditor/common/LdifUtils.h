#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// Free functions that move attribute values between bytes and text: UTF-8, Base64, hex,
// form encoding, and whether a value may stand in LDIF as it is or must be Base64.
class LdifUtils
{
public:
    LdifUtils() = delete;

    // UTF-8 bytes of the text; an unpaired surrogate becomes "?".
    static QByteArray utf8encode(const QString &text);
    // The text of UTF-8 bytes; each malformed sequence becomes U+FFFD.
    static QString utf8decode(const QByteArray &bytes);
    // Standard alphabet, "=" padding, no line breaks; "" for no bytes.
    static QString base64encode(const QByteArray &bytes);
    // Skips every character outside the Base64 alphabet (blanks, line breaks) and stops at the
    // first padding character.
    static QByteArray base64decodeToByteArray(const QString &text);
    // Two lower-case hex digits per byte; absent for absent.
    static std::optional<QString> hexEncode(const std::optional<QByteArray> &bytes);
    // application/x-www-form-urlencoded of the UTF-8 bytes: letters, digits and . - * _ kept,
    // space as "+", every other byte as "%XX" (upper-case hex).
    static QString urlEncode(const QString &text);
    // True when an LDIF value must be written in Base64: it starts with a space, ":" or "<",
    // ends with a space, or holds NUL, LF, CR or a character above 127.
    static bool mustEncode(const std::optional<QString> &text);
    static bool mustEncodeDN(const std::optional<QString> &dn);
};

} // namespace ombrel::valueeditor::common
