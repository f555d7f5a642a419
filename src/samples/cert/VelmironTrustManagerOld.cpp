/*
 * Forwards trust checks, key-store calls and prompt results to a shared VelmironTrustManager,
 * adding an optional callback that gets the accepted certificate. Copies of an object share the
 * wrapped manager and so its state. The constructor refuses a null manager, which lets the other
 * methods use the pointer without a test.
 */
#include "VelmironTrustManagerOld.h"

#include "cert/CertificateSummary.h"
#include "cert/SSLException.h"
#include "cert/VelmironTrustManager.h"

namespace ombrel::samples::cert {

VelmironTrustManagerOld::VelmironTrustManagerOld(std::shared_ptr<ombrel::cert::VelmironTrustManager> trustManager,
                                                 HandOver handOver)
    : m_trustManager(std::move(trustManager))
    , m_handOver(std::move(handOver))
{
    if (!m_trustManager)
        throw ombrel::cert::SSLException(QStringLiteral("unexpected SSL error - no trust manager"));
}

QList<VelmironTrustManagerOld>
VelmironTrustManagerOld::convert(const QList<std::shared_ptr<ombrel::cert::VelmironTrustManager>> &trustManagers,
                                 const HandOver &handOver)
{
    QList<VelmironTrustManagerOld> converted;
    for (qsizetype i = 0; i < trustManagers.size(); ++i) {
        // Tested before the constructor's own check, so that the message can name the element. The
        // index counts from 0: a null second element of three reads "element 1 of 3".
        if (!trustManagers.at(i))
            throw ombrel::cert::SSLException(
                QStringLiteral("unexpected SSL error - null trust manager found in trust array: element %1 of %2")
                    .arg(i)
                    .arg(trustManagers.size()));
        converted.append(VelmironTrustManagerOld(trustManagers.at(i), handOver));
    }
    return converted;
}

void VelmironTrustManagerOld::checkServerTrusted(const QList<QByteArray> &chain, const QString &, const QString &host,
                                                 int port)
{
    // A refusal leaves this call as an exception, so the callback runs only for an accepted chain.
    // The unnamed authType argument plays no part.
    const QByteArray accepted = m_trustManager->checkServerTrusted(chain, host, port);
    if (m_handOver)
        m_handOver(accepted);
}

QList<QByteArray> VelmironTrustManagerOld::getAcceptedIssuers() const { return m_trustManager->getAcceptedIssuers(); }

void VelmironTrustManagerOld::saveStore(const QByteArray &certificate) { m_trustManager->saveStore(certificate); }

bool VelmironTrustManagerOld::loadStore(const std::optional<QString> &password, const QString &type,
                                        const QString &path)
{
    return m_trustManager->loadStore(password, type, path);
}

std::optional<QByteArray> VelmironTrustManagerOld::getCACert(const QList<QByteArray> &chain)
{
    if (chain.isEmpty())
        return std::nullopt;
    // Only the last certificate is looked at, and its two names decide; one issued under another
    // name gives no value.
    const ombrel::cert::CertificateSummary last(chain.last());
    if (last.isValid() && last.subjectDN() == last.issuerDN())
        return chain.last();
    return std::nullopt;
}

bool VelmironTrustManagerOld::rootCertIsKnown(const QByteArray &certificate) const
{
    // Matches the whole certificate byte for byte, not its subject or serial.
    return getAcceptedIssuers().contains(certificate);
}

int VelmironTrustManagerOld::verfierInt() const
{
    // The wrapped decision counts 21 until its first prompt.
    const int code = m_trustManager->verfierInt();
    // Code 21 is reported as ACCEPT_ONCE; other codes pass unchanged.
    return code == 21 ? ombrel::cert::VelmironTrustManager::ACCEPT_ONCE : code;
}

QString VelmironTrustManagerOld::alias() const { return m_trustManager->alias(); }

} // namespace ombrel::samples::cert
