#include "QuickSearch.h"

#include "singletons/ReadWriteFileSingleton.h"

#include <QRegularExpression>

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
    return QStringLiteral("images/Equal_9x9.gif");
}

bool QuickSearch::isAttributeDescription(const QString &attribute)
{
    static const QRegularExpression description(
        QStringLiteral("^(?:[A-Za-z][A-Za-z0-9-]*|[0-9]+(?:\\.[0-9]+)*)(?:;[A-Za-z0-9-]+)*$"));
    return description.match(attribute).hasMatch();
}

QString QuickSearch::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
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

QString QuickSearch::buildFilter(const QString &attribute, const QString &operation, const QString &value)
{
    const QString escaped = escapeValue(value);
    if (operation == QLatin1String("!="))
        return QLatin1String("(!(") + attribute + QLatin1Char('=') + escaped + QLatin1String("))");
    return QLatin1Char('(') + attribute + operation + escaped + QLatin1Char(')');
}

QuickSearchRequest QuickSearch::build(const QString &connectionName, const QString &baseDn, const QString &attribute,
                                      const QString &operation, const QString &value)
{
    if (!isAttributeDescription(attribute))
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
