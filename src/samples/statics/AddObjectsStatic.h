#pragma once

#include <QVariant>

namespace ombrel::samples::statics {

// A placeholder for keeping objects in a shared map: it takes one object and keeps nothing.
class AddObjectsStatic
{
public:
    static void addToObjectMap(const QVariant &object);
};

} // namespace ombrel::samples::statics
