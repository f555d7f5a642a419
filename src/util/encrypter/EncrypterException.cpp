#include "EncrypterException.h"

namespace ombrel::util::encrypter {

EncrypterException::EncrypterException(Kind kind, const QString &message)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8())
{
}

} // namespace ombrel::util::encrypter
