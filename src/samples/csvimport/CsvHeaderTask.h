#pragma once

#include <QString>

namespace ombrel::samples::csvimport {

// One candidate column of a user import file: the attribute, its label, an example value and
// whether it is part of the header.
class CsvHeaderTask
{
public:
    CsvHeaderTask(bool selected, const QString &attributeName);
    CsvHeaderTask(bool selected, const QString &activeDirectoryAttributeName, const QString &attributeName,
                  const QString &attributeValue);

    QString getAttributeName() const { return m_attributeName; }
    void setAttributeName(const QString &v) { m_attributeName = v; }
    // The label shown in the "Display Name" column.
    QString getActiveDirectoryAttributeName() const { return m_activeDirectoryAttributeName; }
    void setActiveDirectoryAttributeName(const QString &v) { m_activeDirectoryAttributeName = v; }
    QString getAttributeValue() const { return m_attributeValue; }
    void setAttributeValue(const QString &v) { m_attributeValue = v; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool v) { m_selected = v; }

    // By the selected flag alone: unselected before selected.
    int compareTo(const CsvHeaderTask &other) const { return int(m_selected) - int(other.m_selected); }

private:
    QString m_attributeName;
    QString m_activeDirectoryAttributeName;
    QString m_attributeValue;
    bool m_selected = false;
};

} // namespace ombrel::samples::csvimport
