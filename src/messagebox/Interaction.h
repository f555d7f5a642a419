#pragma once

#include "messagebox/CertificateTrust.h"
#include "messagebox/Credentials.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/Messages.h"
#include "messagebox/NewNamePrompt.h"
#include "messagebox/OverwritePrompt.h"

#include <memory>
#include <type_traits>

namespace ombrel::messagebox {

// How code below the windows asks or tells the user something: one small port per concern
// (Messages, ErrorReport, OverwritePrompt, NewNamePrompt, CertificateTrust, Credentials),
// each registered on its own. These helpers register one object for every port it
// implements, so that an implementation answering several concerns is installed in one step.
template <class Implementation>
void installInteraction(const std::shared_ptr<Implementation> &implementation)
{
    if constexpr (std::is_base_of_v<Messages, Implementation>)
        Messages::setCurrent(implementation);
    if constexpr (std::is_base_of_v<ErrorReport, Implementation>)
        ErrorReport::setCurrent(implementation);
    if constexpr (std::is_base_of_v<OverwritePrompt, Implementation>)
        OverwritePrompt::setCurrent(implementation);
    if constexpr (std::is_base_of_v<NewNamePrompt, Implementation>)
        NewNamePrompt::setCurrent(implementation);
    if constexpr (std::is_base_of_v<CertificateTrust, Implementation>)
        CertificateTrust::setCurrent(implementation);
    if constexpr (std::is_base_of_v<Credentials, Implementation>)
        Credentials::setCurrent(implementation);
}

// Restores the non-prompting default of every port.
void resetInteraction();

} // namespace ombrel::messagebox
