#include "LdapItem.h"

namespace ombrel::util::misc {

int LdapItem::compareTo(const LdapItem &other) const
{
    const int byCase = dn.compare(other.dn, Qt::CaseInsensitive);
    return byCase != 0 ? byCase : dn.compare(other.dn, Qt::CaseSensitive);
}

} // namespace ombrel::util::misc
