/*
 * Accepts an object and drops it, leaving no state behind.
 */
#include "AddObjectsStatic.h"

namespace ombrel::samples::statics {

void AddObjectsStatic::addToObjectMap(const QVariant &object)
{
    Q_UNUSED(object);
}

} // namespace ombrel::samples::statics
