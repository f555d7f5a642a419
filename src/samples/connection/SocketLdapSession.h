#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::ldap {
class LDAPHandle;
class LDAPSearchResults;
} // namespace ombrel::ldap

namespace ombrel::samples::connection {

class SSLSocketImplExtend;

// An LDAP session carried by a TLS socket of ours instead of libldap's own transport: libldap
// reads and writes through the socket (whose handshake, with its trust decision, runs on the
// first byte), and the program's LDAP handle serialises and waits as for any other session.
class SocketLdapSession
{
public:
    // The socket must be connected; its handshake may or may not have run.
    explicit SocketLdapSession(std::shared_ptr<SSLSocketImplExtend> socket, int timeoutMs = 20000);
    ~SocketLdapSession();
    SocketLdapSession(const SocketLdapSession &) = delete;
    SocketLdapSession &operator=(const SocketLdapSession &) = delete;

    // LDAP v3 simple bind. A DN with an empty password is refused before anything is sent.
    // Throws ldap::LDAPException.
    void bind(const QString &dn, const QByteArray &password);
    std::unique_ptr<ldap::LDAPSearchResults> search(const QString &base, int scope, const QString &filter,
                                                    const QStringList &attributes);
    // Unbinds; the socket stays as it is.
    void close();

private:
    std::shared_ptr<SSLSocketImplExtend> m_socket;
    std::shared_ptr<ldap::LDAPHandle> m_handle;
    int m_timeoutMs;
};

} // namespace ombrel::samples::connection
