/*
 * Turns the inputs of the quick-search bar into an LDAP search request. build rejects an unusable
 * attribute name first, then has buildFilter write the filter and stores the inputs beside it
 * unchanged. operatorImage is a separate lookup that shares only the operator texts.
 */
#include "QuickSearch.h"

#include "ldap/FilterValue.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <stdexcept>

namespace ombrel::shell {

const QStringList QuickSearch::operators{QStringLiteral("="), QStringLiteral("!="), QStringLiteral(">="),
                                         QStringLiteral("<="), QStringLiteral("~=")};

QString QuickSearch::operatorImage(const QString &operation)
{
    if (operation == QLatin1String("!="))
        return QStringLiteral("images/Not_Equal_9x9.gif");
    if (operation == QLatin1String(">="))
        return QStringLiteral("images/Greater_Equal_9x9.gif");
    if (operation == QLatin1String("<="))
        return QStringLiteral("images/Less_Equal_9x9.gif");
    if (operation == QLatin1String("~="))
        return QStringLiteral("images/Sum_Equal_9x9.gif");
    // Covers "=" and also an operator outside the list, so the caller always gets an image path.
    return QStringLiteral("images/Equal_9x9.gif");
}

QString QuickSearch::buildFilter(const QString &attribute, const QString &operation, const QString &value)
{
    // LDAP filters have no "not equal" operator, so equality is negated: sn, "!=" and Smi* give
    // (!(sn=Smi*)).
    if (operation == QLatin1String("!="))
        return QLatin1String("(!(") + attribute + QLatin1Char('=') + ldap::FilterValue::withWildcards(value)
               + QLatin1String("))");
    const QString assertion = operation == QLatin1String("=") ? ldap::FilterValue::withWildcards(value)
                                                              : ldap::FilterValue::escape(value);
    // Only the value is escaped. Attribute and operator go in as they are, so they must be checked
    // beforehand, as build does for the attribute.
    return QLatin1Char('(') + attribute + operation + assertion + QLatin1Char(')');
}

QuickSearchRequest QuickSearch::build(const QString &connectionName, const QString &baseDn, const QString &attribute,
                                      const QString &operation, const QString &value)
{
    if (!ldap::FilterValue::isAttributeDescription(attribute))
        throw std::invalid_argument("\"" + attribute.toStdString() + "\" is not an attribute name.");
    QuickSearchRequest r;
    r.connectionName = connectionName;
    r.base = baseDn;
    r.filter = buildFilter(attribute, operation, value);
    r.attributes = singletons::ReadWriteFileSingleton::getAllUserAttr(connectionName);
    r.attribute = attribute;
    r.operation = operation;
    r.value = value;
    return r;
}

} // namespace ombrel::shell
