#pragma once

#include "messagebox/Interaction.h"

namespace ombrel::cert::ui {

// The certificate and key-store questions of the interaction interface answered with the
// real dialogs: the "Certificate Warning" prompt and the "Keystore Password" dialog. They are
// opened on the UI thread, over the active window; a connect running on another thread waits
// for the answer. The prompt's "View Certificate" opens the certificate viewer. The
// interactive program's interaction builds on this class.
class CertificateInteraction : public messagebox::Interaction
{
public:
    CertificateInteraction();

    bool canPrompt() const override { return true; }
    int evaluateCertificate(const CertificateQuestion &question) override;
    std::optional<QString> keystorePassword(const KeystorePasswordQuestion &question) override;
};

} // namespace ombrel::cert::ui
