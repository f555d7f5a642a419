#pragma once

#include <QString>

namespace ombrel::util {

// Wraps one text so that lists of attribute and object-class names find, compare and show
// their elements by it. An absent text is a null QString.
class StringForList
{
public:
    StringForList() = default;
    explicit StringForList(const QString &string) : string(string) {}

    // True when both texts are absent, or both present and equal.
    bool equals(const StringForList &other) const;
    bool operator==(const StringForList &other) const { return equals(other); }
    QString toString() const { return string; }

    QString string;
};

} // namespace ombrel::util
