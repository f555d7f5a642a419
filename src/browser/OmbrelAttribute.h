#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ombrel::browser {

// One row of the attribute table or of a report row: one value of one attribute with its
// display text, its bytes and the text of the Type/Editor column. A row built field by field
// leaves the other fields empty.
class OmbrelAttribute
{
public:
    OmbrelAttribute() = default;
    OmbrelAttribute(const QString &attribute, const std::optional<QString> &value)
        : attribute(attribute), value(value) {}

    QString getAttribute() const { return attribute; }
    void setAttribute(const QString &v) { attribute = v; }
    std::optional<QString> getValue() const { return value; }
    void setValue(const std::optional<QString> &v) { value = v; }
    QString getAttributeType() const { return attributeType; }
    void setAttributeType(const QString &v) { attributeType = v; }
    std::optional<QByteArray> getBinaryValue() const { return binaryValue; }
    void setBinaryValue(const std::optional<QByteArray> &v) { binaryValue = v; }
    int getSize() const { return size; }
    void setSize(int v) { size = v; }
    QString getReportingAttribute() const { return reportingAttribute; }
    void setReportingAttribute(const QString &v) { reportingAttribute = v; }
    bool isRequired() const { return required; }
    void setRequired(bool v) { required = v; }
    bool isMultiple() const { return multiple; }
    void setMultiple(bool v) { multiple = v; }
    bool isNewValue() const { return newValue; }
    void setNewValue(bool v) { newValue = v; }

    // Natural order of the tables: when both rows have a type, an "ObjectClass" row (letter
    // case ignored) before another; then a required row before one that is not; then a row
    // with a value before one without; then by attribute name ignoring case, ties exactly.
    int compareTo(const OmbrelAttribute &other) const;
    bool operator<(const OmbrelAttribute &other) const { return compareTo(other) < 0; }

    QString attribute;
    std::optional<QString> value;
    QString attributeType;
    std::optional<QByteArray> binaryValue;
    int size = 0;
    QString reportingAttribute;
    bool required = false;
    bool multiple = false;
    bool newValue = false;
};

} // namespace ombrel::browser
