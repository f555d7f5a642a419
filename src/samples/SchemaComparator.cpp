#include "SchemaComparator.h"

#include "util/IgnoreCaseComparator.h"

namespace ombrel::samples {

int SchemaComparator::compare(const QVariant &first, const QVariant &second) const
{
    return util::IgnoreCaseComparator::compare(first.toString(), second.toString());
}

} // namespace ombrel::samples
