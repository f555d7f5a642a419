#pragma once

#include "messagebox/CertificateTrust.h"
#include "messagebox/Credentials.h"

#include <memory>

namespace ombrel::cert::ui {

// The certificate and key-store questions answered with the real dialogs: the "Certificate
// Warning" prompt and the "Keystore Password" dialog. They are opened on the UI thread, over
// the active window; a connect running on another thread waits for the answer. The prompt's
// "View Certificate" opens the certificate viewer.
class CertificateInteraction : public messagebox::CertificateTrust, public messagebox::Credentials
{
public:
    CertificateInteraction();

    // Registers a new CertificateInteraction for its two ports and returns it.
    static std::shared_ptr<CertificateInteraction> install();

    // What the prompt says "Always" keeps, in words; empty when nothing needs saying.
    static QString alwaysNote(const CertificateQuestion &question);

    bool canPrompt() const override { return true; }
    TrustAnswer evaluateCertificate(const CertificateQuestion &question) override;
    std::optional<QString> keystorePassword(const KeystorePasswordQuestion &question) override;
};

} // namespace ombrel::cert::ui
