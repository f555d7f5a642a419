/*
 * Orders entries by DN alone, so items that differ in other fields compare as 0.
 */
#include "LdapItem.h"

#include "util/IgnoreCaseComparator.h"

namespace ombrel::util::misc {

int LdapItem::compareTo(const LdapItem &other) const
{
    const int byCase = IgnoreCaseComparator::compare(dn, other.dn);
    return byCase != 0 ? byCase : dn.compare(other.dn, Qt::CaseSensitive);
}

} // namespace ombrel::util::misc
