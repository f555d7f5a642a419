/*
 * Runs the Base64 codec twice in each direction; decoding must undo the outer layer first, because
 * that yields the inner Base64 text.
 */
#include "EmailEncrypter.h"

#include "util/encrypter/Base64.h"

namespace ombrel::util::encrypter {

QString EmailEncrypter::encryptEmailText(const QString &text)
{
    const QString once = Base64::encode(text.toUtf8());
    return Base64::encode(once.toUtf8());
}

QString EmailEncrypter::decryptEmailText(const QString &encoded)
{
    const QString once = QString::fromUtf8(Base64::decode(encoded));
    return QString::fromUtf8(Base64::decode(once));
}

} // namespace ombrel::util::encrypter
