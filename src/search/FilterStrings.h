#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::search {

// The vocabulary of the filter builder: one condition of a builder row (attribute, condition
// caption, value) becomes one component of an LDAP filter in string form, and components are
// joined under "&" or "|". No state.
class FilterStrings
{
public:
    // The join words and the sixteen condition captions, in list order (the first caption is
    // the default of a new row). Saved filter files store these captions, typos included.
    static const QStringList joinWords;
    static const QStringList conditionCaptions;

    // The component for the caption (exact, case-sensitive match); "" for an unknown caption.
    // Attribute and value go in exactly as given: callers that take values from users escape
    // them first (escapeValue) so that only "*" keeps a meaning.
    static QString createFilterString(const QString &caption, const QString &attribute, const QString &value);
    // The components under "|" when the join word is exactly "Or", else "&"; null and empty
    // components skipped; negated as "(!(...))".
    static QString buildFilter(bool negate, const QString &joinWord, const QStringList &components);

    // A value escaped for a filter (RFC 4515): "(", ")", "\" and NUL become \28, \29, \5c and
    // \00; "*" stays a wildcard.
    static QString escapeValue(const QString &value);
    // Whether the text is an attribute description (a name or a numeric OID, with options
    // after ";"): nothing else may reach a filter as its attribute.
    static bool isAttributeDescription(const QString &attribute);
};

} // namespace ombrel::search
