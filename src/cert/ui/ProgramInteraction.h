#pragma once

#include "cert/ui/CertificateInteraction.h"
#include "messagebox/ui/DialogInteraction.h"

#include <memory>

namespace ombrel::cert::ui {

// The interactive program's one answer to every question core asks: messages, errors and the
// reconnect prompt, overwrite and name-conflict prompts (DialogInteraction), the "Certificate
// Warning" prompt and the "Keystore Password" dialog (CertificateInteraction). The unattended
// run installs nothing and keeps the non-prompting defaults.
class ProgramInteraction : public messagebox::ui::DialogInteraction, public CertificateInteraction
{
public:
    // Registers one ProgramInteraction for every port and returns it.
    static std::shared_ptr<ProgramInteraction> install();
};

} // namespace ombrel::cert::ui
