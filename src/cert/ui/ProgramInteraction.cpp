#include "ProgramInteraction.h"

#include "messagebox/Interaction.h"

namespace ombrel::cert::ui {

std::shared_ptr<ProgramInteraction> ProgramInteraction::install()
{
    auto interaction = std::make_shared<ProgramInteraction>();
    messagebox::installInteraction(interaction);
    return interaction;
}

} // namespace ombrel::cert::ui
