#pragma once

namespace ombrel::editors::add {

// A dialog that hands a modification list to the apply operation and is told to close after
// the list was applied (the object-class dialog closes itself here).
class LdapModificationSuper
{
public:
    virtual ~LdapModificationSuper() = default;
    virtual void close() {}
};

} // namespace ombrel::editors::add
