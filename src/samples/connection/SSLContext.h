#pragma once

#include "ldap/LDAPConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace ombrel::samples::connection {

// What a TLS socket's engine is made from: the client side of TLS (client key, protocol
// range, as the connection layer's socket factory gives it) and the trust decision that every
// server chain must pass. A context without a trust decision accepts no server at all.
struct SSLContext
{
    // Decides on the chain (DER, leaf first) that host:port presented; throws to refuse.
    using TrustDecision = std::function<void(const QList<QByteArray> &chain, const QString &host, int port)>;

    ldap::LDAPConnection::TlsSettings settings;
    TrustDecision trust;
};

} // namespace ombrel::samples::connection
