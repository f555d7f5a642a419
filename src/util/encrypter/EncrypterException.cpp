/*
 * Hands the message to the base exception and keeps the kind beside it.
 */
#include "EncrypterException.h"

namespace ombrel::util::encrypter {

EncrypterException::EncrypterException(Kind kind, const QString &message)
    : OmbrelException(message), m_kind(kind)
{
}

} // namespace ombrel::util::encrypter
