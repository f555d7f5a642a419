/*
 * Constructs the plain value object behind one row of the header list.
 */
#include "CsvHeaderTask.h"

namespace ombrel::samples::csvimport {

CsvHeaderTask::CsvHeaderTask(bool selected, const QString &attributeName)
    : m_attributeName(attributeName), m_selected(selected)
{
}

// The label comes before the attribute name here, while the shorter constructor takes the
// attribute name and leaves the label empty.
CsvHeaderTask::CsvHeaderTask(bool selected, const QString &activeDirectoryAttributeName, const QString &attributeName,
                             const QString &attributeValue)
    : m_attributeName(attributeName), m_activeDirectoryAttributeName(activeDirectoryAttributeName),
      m_attributeValue(attributeValue), m_selected(selected)
{
}

} // namespace ombrel::samples::csvimport
