#pragma once

#include <QVariant>

namespace ombrel::samples {

// Orders any two values by their text form, ignoring case (a text before a longer one that
// begins with it).
class SchemaComparator
{
public:
    // Negative, zero or positive.
    int compare(const QVariant &first, const QVariant &second) const;
};

} // namespace ombrel::samples
