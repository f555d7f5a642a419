#pragma once

#include <QString>

#include <optional>

namespace ombrel::valueeditor {

// Checked reading of the decimal numbers that directory values hold: digits with an optional
// leading minus sign and nothing else (no plus sign, no blanks, no grouping), within the
// range of the type. Anything else is absent, so that no value can make an editor fail.
class NumberText
{
public:
    static std::optional<qint32> toInt32(const QString &text);
    static std::optional<qint64> toInt64(const QString &text);
    // Whether the text is a decimal integer of any size (the directory's INTEGER syntax has
    // no size limit): digits with an optional leading minus sign and nothing else.
    static bool isInteger(const QString &text);
};

} // namespace ombrel::valueeditor
