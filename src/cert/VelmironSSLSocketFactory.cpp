/*
 * Builds the TLS set-up of a connect in a fixed order: check the files, settle the protocol range,
 * load the client store if it takes part, then load the trusted store and hand it to the trust
 * manager. Any failure on the way throws, so a caller never holds a half-built factory. The
 * settings gathered by init() are what createSocket() passes to the session; the server's chain is
 * judged separately through the trust manager.
 */
#include "VelmironSSLSocketFactory.h"

#include "cert/KeyStoreException.h"
#include "cert/SSLException.h"
#include "util/LogCategories.h"

#include <ldap.h>

#include <QFileInfo>

namespace ombrel::cert {

void VelmironSSLSocketFactory::checkFileSanity(const std::optional<QString> &trustedStorePath,
                                               const std::optional<QString> &clientStorePath,
                                               bool checkClientFile)
{
    // One path is enough, because init() lets the client file stand in for the trusted store.
    if (!trustedStorePath && !clientStorePath)
        throw SSLException(QStringLiteral("SSL Initialisation error: No valid keystore files available."));
    const auto mustExist = [](const QString &path) {
        if (!QFileInfo::exists(path))
            throw SSLException(QStringLiteral("SSL Initialisation error: file '") + path
                               + QStringLiteral("' does not exist."));
    };
    if (trustedStorePath)
        mustExist(*trustedStorePath);
    if (clientStorePath && checkClientFile)
        mustExist(*clientStorePath);
}

VelmironSSLSocketFactory::Protocol VelmironSSLSocketFactory::setSSLContextProtocol()
{
    // The default applies only when the variable is unset. A variable set to an empty string stays
    // empty and ends as an unknown protocol.
    const QString value = qEnvironmentVariable("sslversion", QStringLiteral("TLS"));
    const auto is = [&](const char *name) { return value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("SSL") || is("SSLv2") || is("SSLv2Hello") || is("SSLv3") || is("TLSv1") || is("TLSv1.1"))
        throw SSLException(QStringLiteral("SSL Initialisation error: protocol '") + value
                           + QStringLiteral("' is older than TLS 1.2 and is not allowed."));
    // Unlike the other comparisons this one minds letter case: "tls" is logged and then accepted
    // as "TLS". An unknown name is logged too before it is refused below.
    if (value != QLatin1String("TLS"))
        qCInfo(util::lcCert).noquote().nospace() << "SECURITY WARNING: Using non-standard ssl version: '" << value << "'";
    Protocol protocol;
    protocol.name = value;
    // Set before the branches, so every returned range starts at TLS 1.2.
    protocol.minimum = LDAP_OPT_X_TLS_PROTOCOL_TLS1_2;
    if (is("TLS"))
        return protocol;
    if (is("TLSv1.2")) {
        protocol.maximum = LDAP_OPT_X_TLS_PROTOCOL_TLS1_2;
        return protocol;
    }
    // Only the upper end moves: "TLSv1.3" gives the range 1.2 to 1.3, so a server limited to TLS
    // 1.2 is still within it.
    if (is("TLSv1.3")) {
        protocol.maximum = LDAP_OPT_X_TLS_PROTOCOL_TLS1_3;
        return protocol;
    }
    throw SSLException(QStringLiteral("SSL Initialisation error: unknown protocol '") + value
                       + QStringLiteral("'."));
}

std::shared_ptr<VelmironSSLSocketFactory> VelmironSSLSocketFactory::init(
    const std::optional<QString> &trustedStorePath, const std::optional<QString> &clientStorePath,
    const std::optional<QString> &trustedStorePassword, const std::optional<QString> &clientStorePassword,
    const std::optional<QString> &trustedStoreType, const std::optional<QString> &clientStoreType,
    bool testConnection, bool fromConnectionDialog, ConnectAttempt *ombrelConnection, bool refresh)
{
    // A missing client store means "no client key": a deleted client store must not break
    // every TLS connect (the server decides whether it needs a client certificate).
    // Without a trusted-store path the client file serves as the trusted store and must exist.
    const bool clientFileMissing = trustedStorePath && clientStorePath && !QFileInfo::exists(*clientStorePath);
    // With a trusted path given, an absent client file sets clientFileMissing and its check is
    // skipped. With no trusted path the flag stays false, so the same absent file throws here if a
    // client password was given.
    checkFileSanity(trustedStorePath, clientStorePath, clientStorePassword.has_value() && !clientFileMissing);
    // An empty password leaves the client store out, although the check above has already run for
    // its file.
    bool clientTakesPart = clientStorePath && clientStorePassword && !clientStorePassword->isEmpty();
    if (clientTakesPart && clientFileMissing) {
        qCWarning(util::lcCert).noquote().nospace() << "The client key store '" << *clientStorePath
                                                    << "' does not exist: no client certificate is offered.";
        clientTakesPart = false;
    }
    // The empty fallback is not reached, since checkFileSanity() has thrown when both paths are
    // absent. When the client file stands in, its type and password as trusted store still come
    // from the trusted-store arguments.
    const QString trustedPath = trustedStorePath ? *trustedStorePath : clientStorePath.value_or(QString());
    const QString trustedType =
        trustedStoreType && !trustedStoreType->isEmpty() ? *trustedStoreType : DEFAULT_KEYSTORE_TYPE;

    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<VelmironSSLSocketFactory> factory(new VelmironSSLSocketFactory);
    // Comes before the stores are loaded, so a refused protocol fails without opening either of
    // them.
    const Protocol protocol = setSSLContextProtocol();
    factory->m_settings.protocolMin = protocol.minimum;
    factory->m_settings.protocolMax = protocol.maximum;

    if (clientTakesPart) {
        const QString clientType =
            clientStoreType && !clientStoreType->isEmpty() ? *clientStoreType : DEFAULT_KEYSTORE_TYPE;
        // The store stays local until it has loaded and been searched. A store without a key entry
        // is no error: the certificate and key settings stay unset and the store is still kept.
        KeyStore client = KeyStore::getInstance(clientType);
        client.load(*clientStorePath, *clientStorePassword);
        // The first key of the store is offered when the server asks for a client certificate.
        for (const QString &alias : client.aliases()) {
            if (client.isKeyEntry(alias)) {
                factory->m_settings.clientCertificate = client.getCertificate(alias);
                factory->m_settings.clientPrivateKey = client.getKey(alias);
                break;
            }
        }
        // Must follow the loop, because the move takes the contents out of the local store.
        factory->m_clientKeyStore = std::move(client);
    }

    KeyStore trusted = KeyStore::getInstance(trustedType);
    const QString trustedPassword = trustedStorePassword.value_or(QString());
    trusted.load(trustedPath, trustedPassword);
    // The path, password and type go along with the loaded store because saving an accepted
    // certificate opens the file again and writes it back. The connect attempt is passed as a
    // plain pointer, not owned, and must stay valid while the trust manager uses it.
    factory->m_trustManager = std::make_unique<VelmironTrustManager>(
        std::move(trusted), trustedPath, trustedPassword, trustedType, testConnection, fromConnectionDialog,
        ombrelConnection, refresh);
    return factory;
}

// Changes nothing in the factory, so each session opened through it gets the same settings.
void VelmironSSLSocketFactory::createSocket(ldap::LDAPConnection &session, const QString &host, int port) const
{
    session.connectTls(host, port, ldap::LDAPConnection::TlsMode::Ldaps, m_settings);
}

} // namespace ombrel::cert
