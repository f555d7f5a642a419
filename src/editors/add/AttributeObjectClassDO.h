#pragma once

#include <QString>

#include <optional>

namespace ombrel::editors::add {

// One attribute chosen in "Add New Attributes" that the entry's classes do not allow, with the
// object classes that could bring it: their names joined by "," in the schema cache's order;
// absent or empty when no class of the schema declares the attribute.
class AttributeObjectClassDO
{
public:
    AttributeObjectClassDO() = default;
    AttributeObjectClassDO(const QString &attributeName, const std::optional<QString> &objectClassString)
        : attributeName(attributeName), objectClassString(objectClassString) {}

    // One record per attribute: names compared ignoring letter case (two absent names alike).
    bool equals(const AttributeObjectClassDO &other) const
    {
        if (attributeName.isNull() || other.attributeName.isNull())
            return attributeName.isNull() && other.attributeName.isNull();
        return attributeName.compare(other.attributeName, Qt::CaseInsensitive) == 0;
    }
    bool operator==(const AttributeObjectClassDO &other) const { return equals(other); }

    QString attributeName;
    std::optional<QString> objectClassString;
};

} // namespace ombrel::editors::add
