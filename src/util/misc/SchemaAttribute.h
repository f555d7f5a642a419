#pragma once

#include <QList>
#include <QString>

namespace ombrel::util::misc {

// One row of the schema view and of a schema cache: a property name ("Name", "ID",
// "Description", "SYNTAX" ...) and its value.
class SchemaAttribute
{
public:
    SchemaAttribute() = default;
    SchemaAttribute(const QString &attribute, const QString &value) : attribute(attribute), value(value) {}

    QString getAttribute() const { return attribute; }
    void setAttribute(const QString &v) { attribute = v; }
    QString getValue() const { return value; }
    void setValue(const QString &v) { value = v; }

    // By property name ignoring letter case; names equal in that sense by exact text.
    int compareTo(const SchemaAttribute &other) const;
    bool operator<(const SchemaAttribute &other) const { return compareTo(other) < 0; }

    QString attribute;
    QString value;
};

} // namespace ombrel::util::misc
