#pragma once

#include <QString>

namespace ombrel::util::encrypter {

// A plain text-encoding pair: Base64 of UTF-8 and back. No cipher and no key are involved
// despite the name; it protects nothing and is never used for stored passwords.
class DesEncrypter
{
public:
    DesEncrypter() = default;

    QString encrypt(const QString &text) const;
    // Throws EncrypterException for text that is not Base64 of the codec's kind.
    QString decrypt(const QString &base64Text) const;
};

} // namespace ombrel::util::encrypter
