#pragma once

#include "util/IgnoreCaseComparator.h"
#include "util/misc/SchemaAttribute.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace ombrel::singletons {

// The schema of one directory server as the program uses it. Not process-wide despite its
// name: each browser has one for its session, and each unattended run one for its own.
// Holds the property rows of every object class and attribute type, keyed by name ignoring
// letter case; both maps stay absent until the schema has been loaded.
class SchemaSingleton
{
public:
    using PropertyMap = std::map<QString, QList<util::misc::SchemaAttribute>, util::IgnoreCaseComparator>;

    std::optional<PropertyMap> objectClassMap;
    std::optional<PropertyMap> attributesMap;

    // Whether the schema has an object class of that name (ignoring letter case).
    bool hasObjectClass(const QString &name) const;
    // The schema of an eDirectory server: it knows "ndspkiDirectory" or "ndapLoginMgmt".
    bool isEDirectory() const;
};

} // namespace ombrel::singletons
