#include "GroupsDO.h"

#include "MemberOfDO.h"

namespace ombrel::groups::util {

int GroupsDO::compareTo(const GroupsDO &other) const
{
    return compareIgnoreCase(groupName, other.groupName);
}

} // namespace ombrel::groups::util
