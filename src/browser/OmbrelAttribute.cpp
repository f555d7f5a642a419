/*
 * Ranks attribute rows by one criterion after another until one differs, and tests them for
 * equality on name, value and bytes alone, so two rows that match can still sort apart, for
 * example when only one is required.
 */
#include "OmbrelAttribute.h"

#include "util/IgnoreCaseComparator.h"

namespace ombrel::browser {

namespace {

bool isObjectClass(const QString &type)
{
    return type.compare(QLatin1String("ObjectClass"), Qt::CaseInsensitive) == 0;
}

bool hasValue(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace

int OmbrelAttribute::compareTo(const OmbrelAttribute &other) const
{
    if (!attributeType.isEmpty() && !other.attributeType.isEmpty()) {
        const bool mine = isObjectClass(attributeType);
        const bool theirs = isObjectClass(other.attributeType);
        if (mine != theirs)
            return mine ? -1 : 1;
    }
    if (required != other.required)
        return required ? -1 : 1;
    if (hasValue(value) != hasValue(other.value))
        return hasValue(value) ? -1 : 1;
    const int byCase = util::IgnoreCaseComparator::compare(attribute, other.attribute);
    // Names that differ only in letter case, such as cn and CN, tie above; the exact comparison
    // gives them a fixed order and leaves 0 for identical names.
    return byCase != 0 ? byCase : attribute.compare(other.attribute, Qt::CaseSensitive);
}

bool OmbrelAttribute::stringMatch(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()).compare(b.value_or(QString()), Qt::CaseInsensitive) == 0;
}

bool OmbrelAttribute::objectMatch(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()) == b.value_or(QString());
}

bool OmbrelAttribute::binaryMatch(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Presence is equal here, so an absent a means both are absent, and b is dereferenced only
    // when it holds bytes.
    return !a || *a == *b;
}

bool OmbrelAttribute::matches(const OmbrelAttribute &other) const
{
    return stringMatch(attribute, other.attribute) && stringMatch(value, other.value)
           && binaryMatch(binaryValue, other.binaryValue);
}

} // namespace ombrel::browser
