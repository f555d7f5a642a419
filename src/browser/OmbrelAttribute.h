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
    OmbrelAttribute(const QString &attribute, const std::optional<QString> &value, bool required)
        : attribute(attribute), value(value), required(required) {}
    OmbrelAttribute(const QString &attribute, const std::optional<QString> &value, bool required,
                    const QString &reportingAttribute)
        : attribute(attribute), value(value), reportingAttribute(reportingAttribute), required(required) {}
    OmbrelAttribute(const QString &attribute, const std::optional<QString> &value, bool required,
                    const QString &attributeType, const std::optional<QByteArray> &binaryValue, int size,
                    bool multiple = false, bool newValue = false)
        : attribute(attribute), value(value), attributeType(attributeType), binaryValue(binaryValue), size(size),
          required(required), multiple(multiple), newValue(newValue) {}
    virtual ~OmbrelAttribute() = default;
    OmbrelAttribute(const OmbrelAttribute &) = default;
    OmbrelAttribute &operator=(const OmbrelAttribute &) = default;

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

    // Equal rows: attribute and value alike (absent and empty alike, letter case ignored)
    // and the same bytes (both absent or both present and equal).
    bool matches(const OmbrelAttribute &other) const;
    bool operator==(const OmbrelAttribute &other) const { return matches(other); }
    // An absent text and the empty text are equal; otherwise equal ignoring case.
    static bool stringMatch(const std::optional<QString> &a, const std::optional<QString> &b);
    // As stringMatch with exact comparison.
    static bool objectMatch(const std::optional<QString> &a, const std::optional<QString> &b);
    static bool binaryMatch(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b);
    // A copy of every field.
    OmbrelAttribute clone() const { return *this; }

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
