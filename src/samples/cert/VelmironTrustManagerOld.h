#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::cert {
class VelmironTrustManager;
}

namespace ombrel::samples::cert {

// The earlier form of the TLS trust manager. It wraps the program's trust decision
// (ombrel::cert::VelmironTrustManager: chain and host name checked against the trusted key
// store, the "Certificate Warning" prompt for a chain the store does not vouch for, "Always"
// storing the certificate under "subject (serial)", the key-store password prompt) and adds
// the hand-over of the accepted certificate to whoever goes on with the connection.
// Everything it decides, the wrapped decision decides: nothing here accepts a certificate
// on its own.
class VelmironTrustManagerOld
{
public:
    // Told the certificate the decision accepted (the server's own, the first of the chain).
    using HandOver = std::function<void(const QByteArray &certificate)>;

    explicit VelmironTrustManagerOld(std::shared_ptr<ombrel::cert::VelmironTrustManager> trustManager,
                                     HandOver handOver = {});

    // One manager per element; an empty element fails with an SSLException "unexpected SSL
    // error - null trust manager found in trust array: element <i> of <n>".
    static QList<VelmironTrustManagerOld>
    convert(const QList<std::shared_ptr<ombrel::cert::VelmironTrustManager>> &trustManagers,
            const HandOver &handOver = {});

    // The trust decision about the chain (DER, leaf first) that host:port presented. Returns
    // when it is trusted (after handing the certificate over); throws ldap::LDAPException
    // ("user chose not to trust unknown certificate" when the prompt refused it).
    void checkServerTrusted(const QList<QByteArray> &chain, const QString &authType, const QString &host, int port);
    QList<QByteArray> getAcceptedIssuers() const;

    // Adds the certificate to the trusted store under "subject (serial)". Throws KeyStoreException.
    void saveStore(const QByteArray &certificate);
    // Loads the trusted store, asking for its password while it does not open; true when
    // the load was given up.
    bool loadStore(const std::optional<QString> &password, const QString &type, const QString &path);

    // The last certificate of the chain when it names itself as its issuer.
    static std::optional<QByteArray> getCACert(const QList<QByteArray> &chain);
    bool rootCertIsKnown(const QByteArray &certificate) const;

    // The result code of the last prompt (1037 before any) and the alias stored last.
    int verfierInt() const;
    QString alias() const;

private:
    std::shared_ptr<ombrel::cert::VelmironTrustManager> m_trustManager;
    HandOver m_handOver;
};

} // namespace ombrel::samples::cert
