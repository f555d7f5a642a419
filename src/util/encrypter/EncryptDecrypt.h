#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::util::encrypter {

// The one routine pair through which every stored password (bind passwords, key-store
// passwords, the mail password of a saved task) is written and read.
//
// Written form: protectedMarker followed by the Base64 text of nonce + AES-256-GCM
// ciphertext + tag of the UTF-8 bytes of the password. The key is 32 random bytes in the
// file keyFileName of the settings folder (file 0600, folder 0700), made on the first
// protection; so the values can be read back by the same account on the same machine
// without a desktop keyring (also under cron).
//
// Legacy form (read only): Base64 of the UTF-8 bytes of a 7-character prefix, the password
// and a 4-character suffix. The wrapper characters are dropped by length, not compared.
//
// Failures are thrown as EncrypterException; neither routine ever hands back an empty or
// partial password in place of one it could not read.
class EncryptDecrypt
{
public:
    // Contains "{" and "}", which are neither Base64 characters nor "=", so that no legacy
    // value can start with it.
    static inline const QString protectedMarker = QStringLiteral("{OMB-AESGCM}");
    static inline const QString keyFileName = QStringLiteral("storedpasswords.key");

    static QString encryptPassword(const QString &clearText);
    static QString decryptPassword(const QString &storedText);

    // Whether a stored text is in the protected (not the legacy) form.
    static bool isProtected(const QString &storedText);

    // Path of the key file in the current user's settings folder.
    static QString keyFilePath();

private:
    static QByteArray loadKey(bool createWhenMissing);
};

} // namespace ombrel::util::encrypter
