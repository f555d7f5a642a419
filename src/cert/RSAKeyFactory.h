#pragma once

#include <QByteArray>

namespace ombrel::cert {

// Reads RSA private keys in unencrypted PKCS #8 form (DER), the form in which key stores and
// key files hold them.
class RSAKeyFactory
{
public:
    // The key, checked and encoded anew as unencrypted PKCS #8 DER. Anything else (an
    // encrypted key, a key of another algorithm, bytes that are no key) fails with a
    // KeyStoreException saying why.
    static QByteArray generatePrivate(const QByteArray &pkcs8);

    // Whether the private key (unencrypted PKCS #8 DER) is the other half of the public key
    // of the certificate (DER). Fails with a KeyStoreException when either cannot be read.
    static bool matchesCertificate(const QByteArray &pkcs8, const QByteArray &certificate);
};

} // namespace ombrel::cert
