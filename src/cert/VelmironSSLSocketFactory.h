#pragma once

#include "cert/KeyStore.h"
#include "cert/VelmironTrustManager.h"
#include "ldap/LDAPConnection.h"

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::cert {

// The TLS set-up of one connect. init() reads the two key stores and the protocol setting
// and gives a factory that belongs to that connect alone: the client key it offers when the
// server asks for one, the protocol versions it allows, and its trust manager. Nothing of it
// is shared with another connect, so two connects at the same time cannot mix key stores,
// flags or answers.
//
// createSocket() opens a session's TLS connection with this set-up (the handshake only,
// with libldap's own certificate check off); the trust manager then decides on the server's
// chain before anything else is sent.
class VelmironSSLSocketFactory
{
public:
    // The store type used when none is given.
    static inline const QString DEFAULT_KEYSTORE_TYPE = KeyStore::PKCS12;

    // The TLS versions a connect may use, from the "sslversion" setting: a protocol name as
    // a TLS context knows it ("TLS" by default; "TLSv1.2" or "TLSv1.3" cap the version).
    // Versions below TLS 1.2 are never used.
    struct Protocol
    {
        QString name;
        int minimum = 0;  // libldap's LDAP_OPT_X_TLS_PROTOCOL_* values
        int maximum = 0;  // 0: no cap
    };

    // Builds the set-up. The trusted-store path may be absent (the client-store path then
    // serves) and so may either type (DEFAULT_KEYSTORE_TYPE). The client store takes part
    // when its path is given and its password is not empty. Throws SSLException (missing
    // files, refused protocol) or KeyStoreException (unknown type, wrong password, damaged
    // file).
    static std::shared_ptr<VelmironSSLSocketFactory>
    init(const std::optional<QString> &trustedStorePath, const std::optional<QString> &clientStorePath,
         const std::optional<QString> &trustedStorePassword, const std::optional<QString> &clientStorePassword,
         const std::optional<QString> &trustedStoreType, const std::optional<QString> &clientStoreType,
         bool testConnection, bool fromConnectionDialog, ConnectAttempt *ombrelConnection,
         bool refresh);

    // Both paths absent: "SSL Initialisation error: No valid keystore files available.";
    // a given trusted-store file, or a given client-store file when checkClientFile, that
    // does not exist: "SSL Initialisation error: file '<path>' does not exist.".
    static void checkFileSanity(const std::optional<QString> &trustedStorePath,
                                const std::optional<QString> &clientStorePath, bool checkClientFile);
    // Reads "sslversion" (environment; default "TLS"). A value other than "TLS" is reported
    // on the standard output as non-standard; one below TLS 1.2 or unknown fails.
    static Protocol setSSLContextProtocol();

    // Opens the session's TLS connection to host:port (ldaps). Throws ldap::LDAPException.
    void createSocket(ldap::LDAPConnection &session, const QString &host, int port) const;

    VelmironTrustManager &trustManager() { return *m_trustManager; }
    // The client store when it takes part.
    const std::optional<KeyStore> &getClientKeyStore() const { return m_clientKeyStore; }
    // What the session is given: protocol range, and the client key and certificate.
    ldap::LDAPConnection::TlsSettings tlsSettings() const { return m_settings; }

private:
    VelmironSSLSocketFactory() = default;

    std::optional<KeyStore> m_clientKeyStore;
    ldap::LDAPConnection::TlsSettings m_settings;
    std::unique_ptr<VelmironTrustManager> m_trustManager;
};

} // namespace ombrel::cert
