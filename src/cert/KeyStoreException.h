#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::cert {

// A failure of a key store. Two kinds are told apart because callers react differently:
// an input/output failure (the file cannot be read or written, the password is wrong, the
// content is damaged) may be retried with another password; a key-store failure (an unknown
// store type, a store that was never loaded) may not.
class KeyStoreException : public util::OmbrelException
{
public:
    enum class Kind { KeyStore, InputOutput };

    explicit KeyStoreException(const QString &message, Kind kind = Kind::KeyStore);

    Kind kind() const { return m_kind; }
    bool isInputOutput() const { return m_kind == Kind::InputOutput; }
    QString getMessage() const { return message(); }
    // The kind's name and the message, e.g. "KeyStoreException: Uninitialized keystore".
    QString toString() const;

private:
    Kind m_kind;
};

} // namespace ombrel::cert
