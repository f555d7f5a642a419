#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::util::encrypter {

// A failure of the Base64 codec or of the stored-password protection. The message never
// holds a password or any part of one.
class EncrypterException : public OmbrelException
{
public:
    enum class Kind {
        MalformedInput,   // a Base64 text whose length is not a multiple of 4
        IndexOutOfRange,  // a character outside the decoding table, a legacy value too short
        Protection        // a protected value that cannot be read back, or no key to protect with
    };

    EncrypterException(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace ombrel::util::encrypter
