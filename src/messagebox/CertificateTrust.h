#pragma once

#include "messagebox/Port.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ombrel::messagebox {

// The "Certificate Warning" question: what to do with a server certificate chain that the
// trusted key store does not vouch for.
class CertificateTrust : public Port<CertificateTrust>
{
public:
    // The answers, which are also the prompt's result codes.
    enum class TrustAnswer : int {
        Closed = 0,            // the prompt closed without a button, or nobody to ask: refused
        AcceptOnce = 1037,     // "This Session Only"
        AcceptAlways = 1038,   // "Always"
        Reject = 1039,         // "End Connection"
    };

    // What "Always" keeps, so the prompt can say it in words.
    enum class AlwaysStores {
        ServerCertificate,  // the server's certificate, for this host and port only
        Authority,          // the chain's authority, trusted for every server it signs
    };

    struct CertificateQuestion
    {
        QByteArray certificate;   // DER: the server's own certificate, shown in the prompt
        QList<QByteArray> chain;  // DER, leaf first, as the server sent it
        QString host;
        int port = 0;
        QString reason;           // why the chain is not trusted, in words
        AlwaysStores alwaysStores = AlwaysStores::ServerCertificate;
        QByteArray authority;     // DER: the certificate "Always" stores when it is the authority
    };

    CertificateTrust() = default;
    virtual ~CertificateTrust() = default;

    // Whether a person can answer (false for the unattended run and by default).
    virtual bool canPrompt() const { return false; }

    // The default never prompts: it tells why through Messages and refuses (Closed).
    virtual TrustAnswer evaluateCertificate(const CertificateQuestion &question);
};

} // namespace ombrel::messagebox
