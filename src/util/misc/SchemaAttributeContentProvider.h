#pragma once

#include "SchemaAttribute.h"

#include <QList>

namespace ombrel::util::misc {

// The content provider of the schema view's table: the rows are the input array itself.
class SchemaAttributeContentProvider
{
public:
    QList<SchemaAttribute> getElements(const QList<SchemaAttribute> &input) const { return input; }
    void inputChanged() {}
    void dispose() {}
};

} // namespace ombrel::util::misc
