#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace ombrel::connection {

// The trust decision about a server's TLS certificate chain, taken after the handshake and
// before anything else (the bind) is sent. check() returns when the chain is accepted and
// throws an LDAPException when it is refused.
class ServerTrust
{
public:
    struct Peer
    {
        QList<QByteArray> chain;  // DER, leaf first
        QString host;
        int port = 0;
    };
    // Where the decision is asked from: a connection test or credentials check never prompts.
    struct Context
    {
        bool testConnection = false;
        bool fromConnectionDialog = false;
        bool refresh = false;
    };

    virtual ~ServerTrust() = default;
    virtual void check(const Peer &peer, const Context &context) = 0;

    static ServerTrust &current();
    static void setCurrent(std::shared_ptr<ServerTrust> trust);
};

// Accepts exactly the chains that verify against a fixed list of CA certificates and the
// host name; refuses every other chain without asking anybody.
class TrustedCaList : public ServerTrust
{
public:
    explicit TrustedCaList(const QList<QByteArray> &caCertificates = {}) : m_cas(caCertificates) {}
    void check(const Peer &peer, const Context &context) override;

private:
    QList<QByteArray> m_cas;
};

} // namespace ombrel::connection
