#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ombrel::ldap {

// Checks a server's certificate chain (DER, leaf first) against trusted CA certificates and
// the host name the user connected to (DNS name or IP address), for a TLS server.
class TlsChainVerifier
{
public:
    struct Result
    {
        bool trusted = false;
        unsigned int status = 0;  // GnuTLS verification flags; 0 when trusted
        QString reason;           // why it is not trusted, in words
    };

    static Result verify(const QList<QByteArray> &chain, const QList<QByteArray> &trustedCas,
                         const QString &host);
    // The reason text for a set of GnuTLS verification flags.
    static QString describe(unsigned int status, const QString &host);
};

} // namespace ombrel::ldap
