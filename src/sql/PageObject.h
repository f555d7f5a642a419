#pragma once

#include "ldap/LDAPSearchConstraints.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::sql {

// The description of a search that report tabs and export jobs page through themselves:
// full base, scope, filter with its arguments filled in, attributes (empty: all user
// attributes; "1.1": none) and the constraints with the size and time limits (none when
// neither applies). Copies are independent.
class PageObject
{
public:
    PageObject() = default;
    PageObject(const QString &searchBase, int searchScope, const QString &filter, const QStringList &searchAttribs,
               const std::optional<ldap::LDAPSearchConstraints> &constraints)
        : searchBase(searchBase), searchScope(searchScope), filter(filter), searchAttribs(searchAttribs),
          constraints(constraints)
    {
    }

    QString getSearchBase() const { return searchBase; }
    void setSearchBase(const QString &v) { searchBase = v; }
    int getSearchScope() const { return searchScope; }
    void setSearchScope(int v) { searchScope = v; }
    QString getFilter() const { return filter; }
    void setFilter(const QString &v) { filter = v; }
    QStringList getSearchAttribs() const { return searchAttribs; }
    void setSearchAttribs(const QStringList &v) { searchAttribs = v; }
    std::optional<ldap::LDAPSearchConstraints> getConstraints() const { return constraints; }
    void setConstraints(const std::optional<ldap::LDAPSearchConstraints> &v) { constraints = v; }
    // A search that finds no entry: the statement names the whole directory ("RootDSE") on a
    // connection whose definition has a base DN of its own, which sees nothing outside it. No
    // request is sent for it; every reader of the page gives no rows (a file of its header).
    bool findsNothing() const { return nothingToFind; }
    void setFindsNothing(bool v) { nothingToFind = v; }
    PageObject clone() const { return *this; }

private:
    QString searchBase;
    int searchScope = 2;
    QString filter;
    QStringList searchAttribs;
    std::optional<ldap::LDAPSearchConstraints> constraints;
    bool nothingToFind = false;
};

} // namespace ombrel::sql
