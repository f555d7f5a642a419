#pragma once

#include "messagebox/Port.h"

#include <QString>

namespace ombrel::messagebox {

// The name-conflict question: an entry would land on a DN that is taken, and the user may
// give it a new RDN value.
class NewNamePrompt : public Port<NewNamePrompt>
{
public:
    // The answers, the prompt's return codes.
    enum class NewNameAnswer : int {
        Ok = 0,         // go on with the new DN
        Cancel = 1,     // skip this entry
        CancelAll = 7,  // stop the whole operation
    };

    // The caller fills the fields; the answer leaves the value typed in `textString` and the
    // resulting DN (value escaped) in `newDn`.
    struct Question
    {
        QString labelText;              // the message at the top
        QString textString;             // the RDN value offered, then the value entered
        QString firstPart;              // the RDN attribute
        QString parentDn;               // the parent the entry goes under
        QString beforeDn;               // the DN that is taken
        QString cancelAllButtonString;  // "Cancel Copy", "Cancel Move"
        QString newDn;                  // set by the answer
    };

    NewNamePrompt() = default;
    virtual ~NewNamePrompt() = default;

    // The default tells the question through Messages and answers Cancel (skip the entry).
    virtual NewNameAnswer askNewName(Question &question);
};

} // namespace ombrel::messagebox
