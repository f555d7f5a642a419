#include "MemberOfDO.h"

namespace ombrel::groups::util {

int compareIgnoreCase(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const QChar *p = a.constData();
    const QChar *q = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = p[i].unicode();
        char16_t y = q[i].unicode();
        if (x == y)
            continue;
        // Within ASCII, upper then lower case is the lower case letter; other characters are
        // folded as QChar folds them.
        if (x < 0x80 && y < 0x80) {
            if (x >= u'A' && x <= u'Z')
                x += u'a' - u'A';
            if (y >= u'A' && y <= u'Z')
                y += u'a' - u'A';
        } else {
            x = QChar(x).toUpper().toLower().unicode();
            y = QChar(y).toUpper().toLower().unicode();
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int MemberOfDO::compareTo(const MemberOfDO &other) const
{
    return compareIgnoreCase(groupName, other.groupName);
}

} // namespace ombrel::groups::util
