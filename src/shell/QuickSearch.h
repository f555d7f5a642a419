#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::shell {

// What the quick-search bar hands to the connection tab in front: a subtree search from the
// connection's base DN, shown in a result tab titled "Search Results", with the inputs the
// result tab keeps for showing them again in the bar.
struct QuickSearchRequest
{
    QString connectionName;
    QString base;
    int scope = 2;
    QString title = QStringLiteral("Search Results");
    QString filter;
    QStringList attributes;
    // The inputs as typed.
    QString attribute;
    QString operation;
    QString value;
};

class QuickSearch
{
public:
    // The operators in menu order and the image of each.
    static const QStringList operators;
    static QString operatorImage(const QString &operation);

    // The filter of the bar: "(!(a=v))" for "!=", "(a<op>v)" for every other operator. The
    // value is escaped (RFC 4515); in "=" and "!=" a typed "*" is a wildcard (a run of them is
    // one), in the ordering and approximate operators, which have no wildcard, a plain star.
    static QString buildFilter(const QString &attribute, const QString &operation, const QString &value);

    // The whole request for the connection: base = its base DN (empty when it has none),
    // attributes = its displayed attribute list, else every user attribute. Throws
    // std::invalid_argument with a message for the user when the attribute is not an
    // attribute description.
    static QuickSearchRequest build(const QString &connectionName, const QString &baseDn, const QString &attribute,
                                    const QString &operation, const QString &value);
};

} // namespace ombrel::shell
