/*
 * Converts between QString and UTF-8 bytes around the Base64 codec; the objects hold no state.
 */
#include "DesEncrypter.h"

#include "Base64.h"

namespace ombrel::util::encrypter {

QString DesEncrypter::encrypt(const QString &text) const
{
    return Base64::encode(text.toUtf8());
}

QString DesEncrypter::decrypt(const QString &base64Text) const
{
    return QString::fromUtf8(Base64::decode(base64Text));
}

} // namespace ombrel::util::encrypter
