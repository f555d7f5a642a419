#pragma once

#include "browser/OmbrelAttribute.h"

namespace ombrel::browser::maintable {

// A row for report and spreadsheet tables that keeps its own copy of every row field; the
// fields it inherits stay empty. Nothing in the program makes one yet: report tables use
// OmbrelAttribute rows. Its equality and order are those of OmbrelAttribute on its own copy.
class OmbrelAttributeForReporting : public OmbrelAttribute
{
public:
    OmbrelAttributeForReporting() = default;
    OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value, bool required,
                                const QString &reportingAttribute);
    OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value, bool required,
                                const QString &attributeType, const std::optional<QByteArray> &binaryValue,
                                int size);
    OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value, bool required,
                                const QString &attributeType, const std::optional<QByteArray> &binaryValue, int size,
                                bool multiple, const QString &reportingAttribute);
    OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value, bool required,
                                const QString &attributeType, const std::optional<QByteArray> &binaryValue, int size,
                                bool multiple, bool newValue, const QString &reportingAttribute);

    QString getAttribute() const { return m_own.attribute; }
    void setAttribute(const QString &v) { m_own.attribute = v; }
    std::optional<QString> getValue() const { return m_own.value; }
    void setValue(const std::optional<QString> &v) { m_own.value = v; }
    QString getAttributeType() const { return m_own.attributeType; }
    void setAttributeType(const QString &v) { m_own.attributeType = v; }
    std::optional<QByteArray> getBinaryValue() const { return m_own.binaryValue; }
    void setBinaryValue(const std::optional<QByteArray> &v) { m_own.binaryValue = v; }
    int getSize() const { return m_own.size; }
    void setSize(int v) { m_own.size = v; }
    QString getReportingAttribute() const { return m_own.reportingAttribute; }
    void setReportingAttribute(const QString &v) { m_own.reportingAttribute = v; }
    bool isRequired() const { return m_own.required; }
    void setRequired(bool v) { m_own.required = v; }
    bool isMultiple() const { return m_own.multiple; }
    void setMultiple(bool v) { m_own.multiple = v; }
    bool isNewValue() const { return m_own.newValue; }
    void setNewValue(bool v) { m_own.newValue = v; }

    // With another reporting row: the rows' own fields compared as OmbrelAttribute does.
    // With a plain row: this row's empty inherited fields against it, so only a plain row
    // without name, value and bytes is equal.
    bool equals(const OmbrelAttribute &other) const;
    int compareTo(const OmbrelAttributeForReporting &other) const { return m_own.compareTo(other.m_own); }
    OmbrelAttributeForReporting clone() const { return *this; }

private:
    OmbrelAttribute m_own;
};

} // namespace ombrel::browser::maintable
