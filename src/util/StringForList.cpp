#include "StringForList.h"

namespace ombrel::util {

bool StringForList::equals(const StringForList &other) const
{
    if (string.isNull() || other.string.isNull())
        return string.isNull() && other.string.isNull();
    return string == other.string;
}

} // namespace ombrel::util
