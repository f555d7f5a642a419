#pragma once

#include <QString>

namespace ombrel::util {

// Orders texts ignoring letter case, character by character: two characters that differ are
// compared again in upper case and, if they still differ, in lower case; on a common prefix
// the shorter text comes first. Texts that differ only in letter case compare equal, so a
// sorted map keyed by it keeps one entry for them.
class IgnoreCaseComparator
{
public:
    // Negative, zero or positive.
    static int compare(const QString &a, const QString &b);
    // The strict weak order for sorted containers (std::map, std::sort).
    bool operator()(const QString &a, const QString &b) const { return compare(a, b) < 0; }
};

} // namespace ombrel::util
