#include "MemberOfDO.h"

namespace ombrel::groups::util {

int compareIgnoreCase(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a.at(i).toUpper().toLower();
        const QChar y = b.at(i).toUpper().toLower();
        if (x != y)
            return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int MemberOfDO::compareTo(const MemberOfDO &other) const
{
    return compareIgnoreCase(groupName, other.groupName);
}

} // namespace ombrel::groups::util
