#include "VelmironTrustManager.h"

#include "cert/CertificateSummary.h"
#include "cert/KeyStoreException.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/Interaction.h"
#include "preferences/Preferences.h"
#include "util/LogCategories.h"

#include <QFileInfo>
#include <QMutex>

namespace ombrel::cert {

using ldap::LDAPException;
using messagebox::Interaction;

namespace {

QMutex lookupMutex;
VelmironTrustManager::SessionCertificateLookup sessionLookup;

// Two connects that both store a certificate must not lose one of them: the trusted store
// file is read, changed and written under this lock.
QMutex trustedStoreFileMutex;

const QString notTrustedByUser = QStringLiteral("user chose not to trust unknown certificate");

} // namespace

void VelmironTrustManager::setSessionCertificateLookup(SessionCertificateLookup lookup)
{
    QMutexLocker lock(&lookupMutex);
    sessionLookup = std::move(lookup);
}

VelmironTrustManager::VelmironTrustManager(KeyStore caKeyStore, const QString &caKeyStorePath,
                                           const QString &caPassphrase, const QString &caKeyStoreType,
                                           bool testConnection, bool fromConnectionDialog,
                                           connection::OmbrelConnection *ombrelConnection, bool refresh)
    : m_caKeyStore(std::move(caKeyStore)), m_caKeyStorePath(caKeyStorePath), m_caKeyStoreType(caKeyStoreType),
      m_caPassphrase(caPassphrase), m_ombrelConnection(ombrelConnection), m_testConnection(testConnection),
      m_fromConnectionDialog(fromConnectionDialog), m_refresh(refresh)
{
}

QList<QByteArray> VelmironTrustManager::getAcceptedIssuers() const
{
    if (!m_caKeyStore || !m_caKeyStore->isLoaded())
        return {};
    return m_caKeyStore->trustedCertificates();
}

ldap::TlsChainVerifier::Result VelmironTrustManager::verify(const QList<QByteArray> &chain,
                                                            const QString &host) const
{
    const QList<QByteArray> trusted = getAcceptedIssuers();
    ldap::TlsChainVerifier::Result result = ldap::TlsChainVerifier::verify(chain, trusted, host);
    // A server certificate the user stored with "Always" is accepted as it is: a certificate
    // that is no authority cannot vouch for itself in a chain check.
    if (!result.trusted && !chain.isEmpty() && trusted.contains(chain.first()))
        result = ldap::TlsChainVerifier::Result{true, 0, QString()};
    return result;
}

void VelmironTrustManager::refuse(const QString &message) const
{
    throw LDAPException::withMessage(LDAPException::SSL_HANDSHAKE_FAILED, message);
}

QByteArray VelmironTrustManager::checkServerTrusted(const QList<QByteArray> &chain, const QString &host,
                                                    int port)
{
    Interaction &interaction = Interaction::current();
    const auto untrusted = [&](const QString &reason) {
        return QStringLiteral("The certificate of %1:%2 is not trusted: %3").arg(host).arg(port).arg(reason);
    };

    // A connection test, or nobody to ask: the store decides alone.
    if (m_testConnection || !interaction.canPrompt() || chain.isEmpty()) {
        const auto verdict = verify(chain, host);
        if (!verdict.trusted)
            refuse(untrusted(verdict.reason));
        return chain.last();
    }
    const QByteArray last = chain.last();

    // A later session of the tab in front, which accepted this certificate for its session.
    if (!m_refresh && m_ombrelConnection && m_ombrelConnection->currentDO()) {
        SessionCertificateLookup lookup;
        {
            QMutexLocker lock(&lookupMutex);
            lookup = sessionLookup;
        }
        if (lookup) {
            try {
                const auto held = lookup(m_ombrelConnection->currentDO()->getConnectionName());
                if (held && *held == last)
                    return last;
            } catch (const std::exception &e) {
                qCWarning(util::lcCert).noquote().nospace() << e.what();
            }
        }
    }

    if (m_fromConnectionDialog && m_ombrelConnection)
        m_ombrelConnection->updateProgressBar(4, false, true, QStringLiteral("Verifying Certificate ..."),
                                              m_testConnection);
    const auto verdict = verify(chain, host);
    if (verdict.trusted)
        return last;

    Interaction::CertificateQuestion question;
    question.certificate = last;
    question.chain = chain;
    question.host = host;
    question.port = port;
    question.reason = verdict.reason;
    m_verfierInt = interaction.evaluateCertificate(question);

    switch (m_verfierInt) {
    case ACCEPT_ONCE:
        return last;
    case ACCEPT_ALWAYS:
        try {
            saveStore(last);
        } catch (const KeyStoreException &e) {
            qCWarning(util::lcCert).noquote().nospace() << e.toString();
            refuse(QStringLiteral("unable to save certificate in keystore! ") + e.toString());
        }
        return last;
    default:
        if (m_ombrelConnection)
            m_ombrelConnection->certificateRejected(false, m_fromConnectionDialog);
        refuse(notTrustedByUser);
    }
}

void VelmironTrustManager::saveStore(const QByteArray &certificate)
{
    QMutexLocker lock(&trustedStoreFileMutex);
    // The store is opened with the trusted store's default password; when that is not its
    // password, the user is asked for it.
    loadStore(preferences::Preferences::defaultServerKeyStorePassword(), m_caKeyStoreType, m_caKeyStorePath);
    if (!m_caKeyStore)
        throw KeyStoreException(QStringLiteral("unable to open keystore - no valid password or no valid file"));
    const CertificateSummary summary(certificate);
    m_alias = summary.alias();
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
            Interaction::current().notify(Interaction::Severity::Error, QStringLiteral("Invalid Keystore"),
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
        Interaction::KeystorePasswordQuestion question;
        question.passwordWasWrong = m_passwordWasWrong;
        question.trustedStore = true;
        question.storePath = path;
        const std::optional<QString> typed = Interaction::current().keystorePassword(question);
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
