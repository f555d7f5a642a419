/*
 * Builds filter-ready text in one pass over the characters, with one shared routine behind both
 * public escapes, and checks attribute names with a regular expression.
 */
#include "FilterValue.h"

#include <QRegularExpression>

namespace ombrel::ldap {

namespace {

QString escaped(const QString &value, bool keepWildcards)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '*':
            // The last written character decides, so "a**b" becomes "a*b". An escaped character
            // ends in a hex digit and never swallows a following star.
            if (!keepWildcards)
                out += QLatin1String("\\2a");
            else if (!out.endsWith(QLatin1Char('*')))
                out += c;
            break;
        case '(':
            out += QLatin1String("\\28");
            break;
        case ')':
            out += QLatin1String("\\29");
            break;
        case '\\':
            out += QLatin1String("\\5c");
            break;
        case 0:
            out += QLatin1String("\\00");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString FilterValue::escape(const QString &value)
{
    return escaped(value, false);
}

QString FilterValue::withWildcards(const QString &value)
{
    return escaped(value, true);
}

bool FilterValue::isAttributeDescription(const QString &attribute)
{
    static const QRegularExpression description(
        QStringLiteral("^(?:[A-Za-z][A-Za-z0-9-]*|[0-9]+(?:\\.[0-9]+)*)(?:;[A-Za-z0-9-]+)*$"));
    return description.match(attribute).hasMatch();
}

} // namespace ombrel::ldap
