#include "VelmironTrustManager.h"

#include "cert/CertificatePin.h"
#include "cert/CertificateSummary.h"
#include "cert/KeyStoreException.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPException.h"
#include "messagebox/CertificateTrust.h"
#include "messagebox/Credentials.h"
#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "util/LogCategories.h"

#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace ombrel::cert {

using ldap::LDAPException;
using messagebox::CertificateTrust;
using messagebox::Credentials;
using messagebox::Messages;

namespace {

QMutex lookupMutex;
// Made on first use: the program's answers are registered by start-up code in another file,
// which may run before this file's objects would be made.
VelmironTrustManager::SessionCertificateLookup &sessionLookup()
{
    static VelmironTrustManager::SessionCertificateLookup lookup;
    return lookup;
}
VelmironTrustManager::SessionCertificateKeeper &sessionKeeper()
{
    static VelmironTrustManager::SessionCertificateKeeper keeper;
    return keeper;
}

// Two connects that both store a certificate must not lose one of them: the trusted store
// file is read, changed and written under this lock.
QMutex trustedStoreFileMutex;

const QString notTrustedByUser = QStringLiteral("user chose not to trust unknown certificate");

} // namespace

void VelmironTrustManager::setSessionCertificateLookup(SessionCertificateLookup lookup)
{
    QMutexLocker lock(&lookupMutex);
    sessionLookup() = std::move(lookup);
}

void VelmironTrustManager::setSessionCertificateKeeper(SessionCertificateKeeper keeper)
{
    QMutexLocker lock(&lookupMutex);
    sessionKeeper() = std::move(keeper);
}

VelmironTrustManager::VelmironTrustManager(KeyStore caKeyStore, const QString &caKeyStorePath,
                                           const QString &caPassphrase, const QString &caKeyStoreType,
                                           bool testConnection, bool fromConnectionDialog,
                                           ConnectAttempt *ombrelConnection, bool refresh)
    : m_caKeyStore(std::move(caKeyStore)), m_caKeyStorePath(caKeyStorePath), m_caKeyStoreType(caKeyStoreType),
      m_caPassphrase(caPassphrase), m_ombrelConnection(ombrelConnection), m_testConnection(testConnection),
      m_fromConnectionDialog(fromConnectionDialog), m_refresh(refresh)
{
}

QList<QByteArray> VelmironTrustManager::getAcceptedIssuers() const
{
    if (!m_caKeyStore || !m_caKeyStore->isLoaded())
        return {};
    return CertificatePin::authorities(*m_caKeyStore);
}

ldap::TlsChainVerifier::Result VelmironTrustManager::verify(const QList<QByteArray> &chain, const QString &host,
                                                            int port) const
{
    ldap::TlsChainVerifier::Result result = ldap::TlsChainVerifier::verify(chain, getAcceptedIssuers(), host);
    // A server certificate the user pinned with "Always" holds for its host and port only,
    // and only while it is valid.
    if (!result.trusted && !chain.isEmpty() && m_caKeyStore
        && CertificatePin::holds(*m_caKeyStore, chain.first(), host, port))
        result = ldap::TlsChainVerifier::Result{true, 0, QString()};
    return result;
}

void VelmironTrustManager::refuse(const QString &message) const
{
    throw LDAPException::withMessage(LDAPException::SSL_HANDSHAKE_FAILED, message);
}

QList<AcceptedCertificate> VelmironTrustManager::tabCertificates() const
{
    if (!m_ombrelConnection || !m_ombrelConnection->currentDO())
        return {};
    SessionCertificateLookup lookup;
    {
        QMutexLocker lock(&lookupMutex);
        lookup = sessionLookup();
    }
    if (!lookup)
        return {};
    try {
        return lookup(m_ombrelConnection->currentDO()->getConnectionName());
    } catch (const std::exception &e) {
        qCWarning(util::lcCert).noquote().nospace() << e.what();
        return {};
    }
}

QByteArray VelmironTrustManager::checkServerTrusted(const QList<QByteArray> &chain, const QString &host,
                                                    int port)
{
    // A referred server of the session presenting the very certificate its connect accepted.
    if (m_forReferrals && !chain.isEmpty() && !m_acceptedLeaf.isEmpty() && chain.first() == m_acceptedLeaf)
        return m_acceptedLeaf;
    const QByteArray accepted = decide(chain, host, port);
    if (!m_forReferrals)
        m_acceptedLeaf = accepted;
    return accepted;
}

QByteArray VelmironTrustManager::decide(const QList<QByteArray> &chain, const QString &host, int port)
{
    const std::shared_ptr<CertificateTrust> interaction = CertificateTrust::current();
    const auto untrusted = [&](const QString &reason) {
        return QStringLiteral("The certificate of %1:%2 is not trusted: %3").arg(host).arg(port).arg(reason);
    };
    if (chain.isEmpty())
        refuse(untrusted(QStringLiteral("the server sent no certificate")));
    // The server's own certificate: what the shortcuts compare, what a pin keeps and what
    // the tab holds. Comparing anything further down the chain would let any server that
    // appends a victim's (public) certificate to its own pass as the victim.
    const QByteArray leaf = chain.first();

    // A renewal of an open tab's session accepts the certificate that tab accepted, for the
    // host and port it was accepted at.
    if (m_refresh && m_ombrelConnection) {
        if (const auto held = m_ombrelConnection->heldCertificate(); held && held->matches(leaf, host, port))
            return leaf;
    }

    // A connection test, a renewal without a window, or nobody to ask: the store decides alone.
    const bool windowlessRenewal = m_refresh && !m_fromConnectionDialog;
    if (m_testConnection || windowlessRenewal || !interaction->canPrompt()) {
        const auto verdict = verify(chain, host, port);
        if (!verdict.trusted)
            refuse(untrusted(verdict.reason));
        return leaf;
    }

    // A later session of the tab in front, which accepted this certificate for its session.
    if (!m_refresh) {
        const QList<AcceptedCertificate> held = tabCertificates();
        if (std::any_of(held.begin(), held.end(),
                        [&](const AcceptedCertificate &c) { return c.matches(leaf, host, port); }))
            return leaf;
    }

    if (m_fromConnectionDialog && m_ombrelConnection)
        m_ombrelConnection->updateProgressBar(4, false, true, QStringLiteral("Verifying Certificate ..."),
                                              m_testConnection);
    const auto verdict = verify(chain, host, port);
    if (verdict.trusted)
        return leaf;

    CertificateTrust::CertificateQuestion question;
    question.certificate = leaf;
    question.chain = chain;
    question.host = host;
    question.port = port;
    question.reason = verdict.reason;
    // When an unknown authority is the chain's only fault, "Always" keeps that authority, as
    // the store has always done; everything else (a wrong host, an expired or self-signed
    // certificate) is made to stick by pinning the server's certificate to this host and port.
    const QByteArray last = chain.last();
    if (chain.size() > 1) {
        QList<QByteArray> withLast = getAcceptedIssuers();
        withLast.append(last);
        if (ldap::TlsChainVerifier::verify(chain, withLast, host).trusted) {
            question.alwaysStores = CertificateTrust::AlwaysStores::Authority;
            question.authority = last;
        }
    }
    const CertificateTrust::TrustAnswer answer = interaction->evaluateCertificate(question);
    m_verfierInt = int(answer);

    switch (answer) {
    case CertificateTrust::TrustAnswer::AcceptOnce:
        keepForSession(leaf, host, port);
        return leaf;
    case CertificateTrust::TrustAnswer::AcceptAlways:
        try {
            if (question.alwaysStores == CertificateTrust::AlwaysStores::Authority)
                saveStore(last);
            else
                saveStore(leaf, CertificatePin::alias(leaf, host, port));
        } catch (const KeyStoreException &e) {
            qCWarning(util::lcCert).noquote().nospace() << e.toString();
            refuse(QStringLiteral("unable to save certificate in keystore! ") + e.toString());
        }
        return leaf;
    default:
        if (m_ombrelConnection)
            m_ombrelConnection->certificateRejected(false, m_fromConnectionDialog);
        refuse(notTrustedByUser);
    }
}

void VelmironTrustManager::keepForSession(const QByteArray &leaf, const QString &host, int port) const
{
    if (!m_ombrelConnection || !m_ombrelConnection->currentDO())
        return;
    SessionCertificateKeeper keeper;
    {
        QMutexLocker lock(&lookupMutex);
        keeper = sessionKeeper();
    }
    if (!keeper)
        return;
    try {
        keeper(m_ombrelConnection->currentDO()->getConnectionName(), AcceptedCertificate{leaf, host, port});
    } catch (const std::exception &e) {
        qCWarning(util::lcCert).noquote().nospace() << e.what();
    }
}

void VelmironTrustManager::saveStore(const QByteArray &certificate)
{
    saveStore(certificate, CertificateSummary(certificate).alias());
}

void VelmironTrustManager::saveStore(const QByteArray &certificate, const QString &alias)
{
    QMutexLocker lock(&trustedStoreFileMutex);
    // The store is opened with the trusted store's default password; when that is not its
    // password, the user is asked for it.
    loadStore(preferences::Preferences::defaultServerKeyStorePassword(), m_caKeyStoreType, m_caKeyStorePath);
    if (!m_caKeyStore)
        throw KeyStoreException(QStringLiteral("unable to open keystore - no valid password or no valid file"));
    m_alias = alias;
    if (!m_caKeyStore->isLoaded())
        throw KeyStoreException(QStringLiteral("Uninitialized keystore"));
    m_caKeyStore->setCertificateEntry(m_alias, certificate);
    try {
        m_caKeyStore->store(m_caKeyStorePath, m_caPassphrase);
    } catch (const KeyStoreException &e) {
        qCWarning(util::lcCert).noquote().nospace() << e.toString();
        if (e.isInputOutput())
            throw KeyStoreException(QStringLiteral("unable to access keystore file"));
        throw;
    }
}

bool VelmironTrustManager::loadStore(std::optional<QString> password, const QString &type, const QString &path)
{
    for (;;) {
        if (!QFileInfo::exists(path)) {
            // The store loaded for this connect stays.
            Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Invalid Keystore"),
                                          QStringLiteral("Keystore does not exist"));
            return true;
        }
        m_finalPassword.reset();
        try {
            m_caKeyStore = KeyStore::getInstance(type);
        } catch (const KeyStoreException &e) {
            qCWarning(util::lcCert).noquote().nospace() << e.toString();
            m_cancelPressed = true;
            return true;
        }
        if (!password)
            return true;
        try {
            m_caKeyStore->load(path, *password);
            return m_cancelPressed;
        } catch (const KeyStoreException &e) {
            qCWarning(util::lcCert).noquote().nospace() << e.toString();
            if (!e.isInputOutput()) {
                m_cancelPressed = true;
                return true;
            }
        }
        // Most likely the wrong password: ask for it until the store opens or the user stops.
        Credentials::KeystorePasswordQuestion question;
        question.passwordWasWrong = m_passwordWasWrong;
        question.trustedStore = true;
        question.storePath = path;
        question.opens = [type, path](const QString &candidate) { return KeyStore::opensWith(path, type, candidate); };
        const std::optional<QString> typed = Credentials::current()->keystorePassword(question);
        m_passwordWasWrong = true;
        if (!typed) {
            m_noPassword = true;
            m_cancelPressed = true;
            return true;
        }
        m_finalPassword = *typed;
        m_caPassphrase = *typed;
        password = *typed;
    }
}

} // namespace ombrel::cert
