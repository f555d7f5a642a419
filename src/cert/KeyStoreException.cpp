/*
 * Keeps the kind beside the message held by the base class, so that the same text "x" prints as
 * "IOException: x" or "KeyStoreException: x".
 */
#include "KeyStoreException.h"

namespace ombrel::cert {

KeyStoreException::KeyStoreException(const QString &message, Kind kind)
    : util::OmbrelException(message), m_kind(kind)
{
}

QString KeyStoreException::toString() const
{
    return (m_kind == Kind::InputOutput ? QStringLiteral("IOException: ")
                                        : QStringLiteral("KeyStoreException: "))
           + message();
}

} // namespace ombrel::cert
