#pragma once

#include <QString>

#include <exception>

namespace ombrel::util::encrypter {

// A failure of the Base64 codec or of the stored-password protection. The message never
// holds a password or any part of one.
class EncrypterException : public std::exception
{
public:
    enum class Kind {
        MalformedInput,   // a Base64 text whose length is not a multiple of 4
        IndexOutOfRange,  // a character outside the decoding table, a legacy value too short
        Protection        // a protected value that cannot be read back, or no key to protect with
    };

    EncrypterException(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
};

} // namespace ombrel::util::encrypter
