#include "KeyStoreException.h"

namespace ombrel::cert {

KeyStoreException::KeyStoreException(const QString &message, Kind kind)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8())
{
}

QString KeyStoreException::toString() const
{
    return (m_kind == Kind::InputOutput ? QStringLiteral("IOException: ")
                                        : QStringLiteral("KeyStoreException: "))
           + m_message;
}

} // namespace ombrel::cert
