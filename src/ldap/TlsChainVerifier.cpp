/*
 * Decides whether a server's certificate chain can be trusted, using GnuTLS. The DER blobs become
 * certificate handles, the CAs go into a temporary trust list, and one GnuTLS call checks
 * signatures, validity dates, host name and key purpose together. The resulting flag set alone
 * decides trust: zero means trusted, and anything else is turned into words for the user. No state
 * outlives a call.
 */
#include "TlsChainVerifier.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <QStringList>

#include <vector>

namespace ombrel::ldap {

namespace {

// Returns a handle the caller must release, or nullptr when the bytes are no DER certificate; a
// failed import releases its own handle first.
gnutls_x509_crt_t importDer(const QByteArray &der)
{
    gnutls_x509_crt_t crt = nullptr;
    if (gnutls_x509_crt_init(&crt) < 0)
        return nullptr;
    gnutls_datum_t datum = {reinterpret_cast<unsigned char *>(const_cast<char *>(der.constData())),
                            unsigned(der.size())};
    if (gnutls_x509_crt_import(crt, &datum, GNUTLS_X509_FMT_DER) < 0) {
        gnutls_x509_crt_deinit(crt);
        return nullptr;
    }
    return crt;
}

} // namespace

QString TlsChainVerifier::describe(unsigned int status, const QString &host)
{
    QStringList reasons;
    if (status & GNUTLS_CERT_SIGNER_NOT_FOUND)
        reasons << QStringLiteral("it was not issued by a trusted certificate authority");
    if (status & GNUTLS_CERT_SIGNER_NOT_CA)
        reasons << QStringLiteral("its issuer is not a certificate authority");
    if (status & GNUTLS_CERT_EXPIRED)
        reasons << QStringLiteral("it has expired");
    if (status & GNUTLS_CERT_NOT_ACTIVATED)
        reasons << QStringLiteral("it is not yet valid");
    if (status & GNUTLS_CERT_REVOKED)
        reasons << QStringLiteral("it has been revoked");
    if (status & GNUTLS_CERT_SIGNATURE_FAILURE)
        reasons << QStringLiteral("its signature is not valid");
    if (status & GNUTLS_CERT_INSECURE_ALGORITHM)
        reasons << QStringLiteral("it is signed with an insecure algorithm");
    if (status & GNUTLS_CERT_UNEXPECTED_OWNER)
        reasons << QStringLiteral("it is not issued for the host name \"%1\"").arg(host);
    if (status & GNUTLS_CERT_PURPOSE_MISMATCH)
        reasons << QStringLiteral("it is not meant for a TLS server");
    // GNUTLS_CERT_INVALID has no phrase of its own, since GnuTLS sets it alongside the specific
    // flags. INVALID with EXPIRED yields just "it has expired"; INVALID alone ends up here, so a
    // nonzero status never gives an empty text.
    if (reasons.isEmpty() && status != 0)
        reasons << QStringLiteral("it could not be verified");
    return reasons.join(QStringLiteral("; "));
}

TlsChainVerifier::Result TlsChainVerifier::verify(const QList<QByteArray> &chain,
                                                  const QList<QByteArray> &trustedCas,
                                                  const QString &host)
{
    Result result;
    if (chain.isEmpty()) {
        result.status = GNUTLS_CERT_INVALID;
        result.reason = QStringLiteral("the server sent no certificate");
        return result;
    }
    std::vector<gnutls_x509_crt_t> peers;
    for (const QByteArray &der : chain) {
        gnutls_x509_crt_t crt = importDer(der);
        // Keeps the readable certificates before the first bad one. The leaf comes first, so an
        // unreadable leaf leaves peers empty and is rejected below.
        if (!crt)
            break;
        peers.push_back(crt);
    }
    if (peers.empty()) {
        result.status = GNUTLS_CERT_INVALID;
        result.reason = QStringLiteral("the server's certificate cannot be read");
        return result;
    }
    gnutls_x509_trust_list_t list = nullptr;
    gnutls_x509_trust_list_init(&list, 0);
    std::vector<gnutls_x509_crt_t> cas;
    // An unreadable CA is skipped, which can only leave fewer issuers to trust.
    for (const QByteArray &der : trustedCas) {
        if (gnutls_x509_crt_t ca = importDer(der))
            cas.push_back(ca);
    }
    // The list takes ownership of the CA certificates.
    if (!cas.empty())
        gnutls_x509_trust_list_add_cas(list, cas.data(), unsigned(cas.size()), 0);

    // These two arrays must live until the verify call returns, because data only points into
    // them.
    const QByteArray hostName = host.toUtf8();
    const QByteArray purpose = GNUTLS_KP_TLS_WWW_SERVER;
    gnutls_typed_vdata_st data[2];
    data[0].type = GNUTLS_DT_DNS_HOSTNAME;
    data[0].data = reinterpret_cast<unsigned char *>(const_cast<char *>(hostName.constData()));
    // Size 0 tells GnuTLS that the value is null-terminated, as QByteArray's data is.
    data[0].size = 0;
    data[1].type = GNUTLS_DT_KEY_PURPOSE_OID;
    data[1].data = reinterpret_cast<unsigned char *>(const_cast<char *>(purpose.constData()));
    data[1].size = 0;
    unsigned int status = 0;
    const int rc = gnutls_x509_trust_list_verify_crt2(list, peers.data(), unsigned(peers.size()),
                                                      data, 2, 0, &status, nullptr);
    // A failed call may leave status at 0, which would read as trusted below.
    if (rc < 0)
        status |= GNUTLS_CERT_INVALID;
    // The 1 also frees the CA handles the list owns, so cas must not be used afterwards; the peers
    // were only lent and are freed here.
    gnutls_x509_trust_list_deinit(list, 1);
    for (auto crt : peers)
        gnutls_x509_crt_deinit(crt);

    result.status = status;
    result.trusted = status == 0;
    if (!result.trusted)
        result.reason = describe(status, host);
    return result;
}

} // namespace ombrel::ldap
