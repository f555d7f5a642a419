#include "IgnoreCaseComparator.h"

namespace ombrel::util {

int IgnoreCaseComparator::compare(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        QChar c1 = a.at(i);
        QChar c2 = b.at(i);
        if (c1 == c2)
            continue;
        c1 = c1.toUpper();
        c2 = c2.toUpper();
        if (c1 == c2)
            continue;
        // Some characters (the Georgian alphabet, for one) only match in lower case.
        c1 = c1.toLower();
        c2 = c2.toLower();
        if (c1 != c2)
            return int(c1.unicode()) - int(c2.unicode());
    }
    return int(a.size() - b.size());
}

} // namespace ombrel::util
