#pragma once

#include <QString>

namespace ombrel::ldap {

// What may reach a search filter in string form (RFC 4515) from text a user typed or the
// directory returned: values are escaped so that they never change the filter's structure,
// and only a name or an OID stands where the filter names an attribute.
class FilterValue
{
public:
    // Every special character escaped: "*", "(", ")", "\" and NUL become \2a, \28, \29, \5c
    // and \00. For values compared as they stand (ordering, approximate, values read back).
    static QString escape(const QString &value);
    // A value for an equality or substring match: "(", ")", "\" and NUL escaped, while "*"
    // stays a wildcard. A run of stars is one wildcard, since a substring filter has no empty
    // part between two stars ("a**" is no filter, "a*" means the same).
    static QString withWildcards(const QString &value);
    // Whether the text is an attribute description: a name or a numeric OID, each with
    // options after ";".
    static bool isAttributeDescription(const QString &attribute);
};

} // namespace ombrel::ldap
