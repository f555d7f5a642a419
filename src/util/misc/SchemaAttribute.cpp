/*
 * Orders rows by property name alone; two rows with one name and different values compare as 0.
 */
#include "SchemaAttribute.h"

#include "util/IgnoreCaseComparator.h"

namespace ombrel::util::misc {

int SchemaAttribute::compareTo(const SchemaAttribute &other) const
{
    const int byCase = IgnoreCaseComparator::compare(attribute, other.attribute);
    return byCase != 0 ? byCase : attribute.compare(other.attribute, Qt::CaseSensitive);
}

} // namespace ombrel::util::misc
