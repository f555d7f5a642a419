#include "MembersDO.h"

#include "MemberOfDO.h"

namespace ombrel::groups::util {

int MembersDO::compareTo(const MembersDO &other) const
{
    return compareIgnoreCase(name, other.name);
}

} // namespace ombrel::groups::util
