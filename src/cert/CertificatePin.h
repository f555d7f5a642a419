#pragma once

#include "cert/KeyStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ombrel::cert {

// A server certificate that the user trusts with "Always" for the one host and port it was
// accepted at. It lives in the trusted key store as a trusted-certificate entry whose alias
// names the binding: the certificate's usual alias (subject, " (", decimal serial, ")"),
// then " pinned for ", the host, ":" and the port. A pin is never an authority: it vouches
// for no other certificate, and it holds only while its certificate is within its validity
// (an expired pin is a new question).
class CertificatePin
{
public:
    struct Binding
    {
        QString host;
        int port = 0;
    };

    static QString alias(const QByteArray &certificate, const QString &host, int port);
    // The host and port a pin's alias names; nothing for an alias that is no pin.
    static std::optional<Binding> binding(const QString &alias);

    // Whether the store holds a pin of this certificate for host:port that is valid at `now`.
    static bool holds(const KeyStore &store, const QByteArray &certificate, const QString &host, int port,
                      const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The store's trusted certificates that may vouch for a chain: every entry but the pins.
    static QList<QByteArray> authorities(const KeyStore &store);
};

} // namespace ombrel::cert
