#pragma once

#include "messagebox/Port.h"

#include <QString>

namespace ombrel::messagebox {

// Whether an entry that exists at the target DN of a copy or move is overwritten.
class OverwritePrompt : public Port<OverwritePrompt>
{
public:
    // The answers, which are also the ids (return codes) of the prompt's buttons.
    enum class OverwriteAnswer : int {
        Yes = 9998,
        No = 9996,
        YesToAll = 9997,
        NoToAll = 9995,
        Cancel = 1,  // also Escape and the close box; callers treat it like No
    };

    OverwritePrompt() = default;
    virtual ~OverwritePrompt() = default;

    // The default tells the question through Messages and answers Cancel.
    virtual OverwriteAnswer askOverwrite(const QString &question);
};

} // namespace ombrel::messagebox
