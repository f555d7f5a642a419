#pragma once

#include <QString>

namespace ombrel::util::encrypter {

// Makes a text (an e-mail address, a message) unreadable at a glance and back: Base64 of the
// UTF-8 bytes, twice. It is an encoding without a key and protects nothing: whoever knows the
// two steps undoes them.
class EmailEncrypter
{
public:
    static QString encryptEmailText(const QString &text);
    // Throws the Base64 decoder's exception for a text that is not Base64 at either step.
    static QString decryptEmailText(const QString &encoded);
};

} // namespace ombrel::util::encrypter
