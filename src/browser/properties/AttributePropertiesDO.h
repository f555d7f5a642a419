#pragma once

#include <QString>

#include <optional>

namespace ombrel::browser::properties {

// The properties of one attribute type that the attribute properties dialog shows, as the
// schema cache reads them from the type's property rows. Every field is absent until set;
// the flag fields hold "yes" or "no".
class AttributePropertiesDO
{
public:
    std::optional<QString> syntax;
    std::optional<QString> syntaxDesc;
    std::optional<QString> usage;
    std::optional<QString> modifiableAttribute;
    std::optional<QString> collectiveAttribute;
    std::optional<QString> singleValueAttribute;
    std::optional<QString> hasSuperiroAttribute;
    std::optional<QString> hasOrderingMatchingRule;
    std::optional<QString> hasEqualityMatchingRule;
    std::optional<QString> hasSubStringMatchingRule;
};

} // namespace ombrel::browser::properties
