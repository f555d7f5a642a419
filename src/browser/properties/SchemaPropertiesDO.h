#pragma once

#include <QString>

namespace ombrel::browser::properties {

// One row of a schema detail table: a property's name and its value. Rows compare by name,
// letter case ignored.
class SchemaPropertiesDO
{
public:
    SchemaPropertiesDO() = default;
    SchemaPropertiesDO(const QString &attributeName, const QString &value) : attributeName(attributeName), value(value) {}

    QString getAttributeName() const { return attributeName; }
    void setAttributeName(const QString &v) { attributeName = v; }
    QString getValue() const { return value; }
    void setValue(const QString &v) { value = v; }

    int compareTo(const SchemaPropertiesDO &other) const
    {
        return attributeName.compare(other.attributeName, Qt::CaseInsensitive);
    }
    bool operator==(const SchemaPropertiesDO &other) const { return compareTo(other) == 0; }

    QString attributeName;
    QString value;
};

} // namespace ombrel::browser::properties
