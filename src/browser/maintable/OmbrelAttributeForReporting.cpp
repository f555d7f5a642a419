/*
 * Builds and compares report rows whose data lives in m_own. The constructors here hand their
 * arguments to m_own and leave the OmbrelAttribute base default-constructed, so a row has to be
 * read through this class's accessors. Copying one into a plain OmbrelAttribute slices m_own off
 * and loses the data.
 */
#include "browser/maintable/OmbrelAttributeForReporting.h"

namespace ombrel::browser::maintable {

OmbrelAttributeForReporting::OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value,
                                                         bool required, const QString &reportingAttribute)
    : m_own(attribute, value, required, reportingAttribute)
{
}

OmbrelAttributeForReporting::OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value,
                                                         bool required, const QString &attributeType,
                                                         const std::optional<QByteArray> &binaryValue, int size)
    : m_own(attribute, value, required, attributeType, binaryValue, size)
{
}

OmbrelAttributeForReporting::OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value,
                                                         bool required, const QString &attributeType,
                                                         const std::optional<QByteArray> &binaryValue, int size,
                                                         bool multiple, const QString &reportingAttribute)
    : m_own(attribute, value, required, attributeType, binaryValue, size, multiple)
{
    // The m_own constructor used here takes no reportingAttribute, so it is assigned afterwards;
    // without this the argument would be dropped.
    m_own.reportingAttribute = reportingAttribute;
}

OmbrelAttributeForReporting::OmbrelAttributeForReporting(const QString &attribute, const std::optional<QString> &value,
                                                         bool required, const QString &attributeType,
                                                         const std::optional<QByteArray> &binaryValue, int size,
                                                         bool multiple, bool newValue,
                                                         const QString &reportingAttribute)
    : m_own(attribute, value, required, attributeType, binaryValue, size, multiple, newValue)
{
    m_own.reportingAttribute = reportingAttribute;
}

bool OmbrelAttributeForReporting::equals(const OmbrelAttribute &other) const
{
    // Casting the address yields null for a plain row instead of throwing. Two reporting rows have
    // to be compared through m_own, because their inherited fields, which no constructor fills,
    // would not tell them apart.
    if (const auto *reporting = dynamic_cast<const OmbrelAttributeForReporting *>(&other))
        return m_own.matches(reporting->m_own);
    return OmbrelAttribute::matches(other);
}

} // namespace ombrel::browser::maintable
