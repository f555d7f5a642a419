#pragma once

#include <QString>

#include <optional>

class QTextStream;

namespace ombrel::samples {

// A developer's try-out of choosing the later of two time values that are either whole
// numbers (directory times in 100-nanosecond units) or texts.
class TestCompareTimeFields
{
public:
    // Prints "The latest is : " and the later value; returns what it printed after that.
    static QString compare(QTextStream &out, const std::optional<QString> &first, const std::optional<QString> &second);
    static int main(QTextStream &out);
};

} // namespace ombrel::samples
