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
    // Attribute and value go in exactly as given, so the value must already be filter text;
    // values a user typed go through composeTyped instead.
    static QString createFilterString(const QString &caption, const QString &attribute, const QString &value);

    // A component, or why the condition cannot make one (then filter is empty).
    struct Composed
    {
        QString filter;
        QString refusal;
    };
    // The component for a condition whose value is text a user typed. The value is escaped
    // (RFC 4515). In the equality and substring conditions a typed "*" is a wildcard and one
    // next to the condition's own star merges with it ("Begining With" "S*" gives "(sn=S*)");
    // the ordering and approximate conditions have no wildcard, so there it is a plain star.
    // "Containing" with an empty value would be "(cn=**)", no filter: it is refused.
    static Composed composeTyped(const QString &caption, const QString &attribute, const QString &typedValue);

    // The components under "|" when the join word is exactly "Or", else "&"; null and empty
    // components skipped; negated as "(!(...))".
    static QString buildFilter(bool negate, const QString &joinWord, const QStringList &components);
};

} // namespace ombrel::search
