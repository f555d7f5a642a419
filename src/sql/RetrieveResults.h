#pragma once

#include "sql/PageObject.h"

#include <memory>

namespace ombrel::ldap {
class LDAPSearchResults;
struct LDAPSearchConstraints;
}

namespace ombrel::sql {

class JdbcLdapSqlAbs;
class JdbcLdapSelect;

// Turns a parsed statement into one LDAP search over its engine connection's session, or
// into the PageObject that describes it. The base is the statement's base completed with the
// connection's base DN; the filter has its arguments filled in. LDAP failures while the
// search is sent come as SQLNamingException; later ones come from the results.
class RetrieveResults
{
public:
    // The select's attributes ("dn" alone asks for "1.1"), the statement's scope, the
    // connection's size limit; ORDER BY becomes a critical sort control.
    static std::unique_ptr<ldap::LDAPSearchResults> searchJldap(const JdbcLdapSelect &select);
    // The two searches that find what an UPDATE, UPDATE ENTRY or DELETE will change. Whatever
    // the connection's dereferencing and referral settings, they never dereference an alias,
    // never follow a referral and send ManageDsaIT: an alias or referral object is found as the
    // entry it is, never the entry it leads to.
    //
    // DNs only ("1.1"), the statement's scope, the connection's size limit.
    static std::unique_ptr<ldap::LDAPSearchResults> searchUpInsJldap(const JdbcLdapSqlAbs &statement);
    // "hasSubordinates", "objectclass", "entryFlags" with the caller's scope and size limit.
    // A scope outside 0..2 is refused ("Invalid search scope: <n>").
    static std::unique_ptr<ldap::LDAPSearchResults> searchUpInsJldap(const JdbcLdapSqlAbs &statement, int scope,
                                                                     int sizeLimit);
    // The select's attributes with the caller's scope and size limit, all at once. This read
    // and the others that show entries follow the connection's dereferencing and referrals.
    static std::unique_ptr<ldap::LDAPSearchResults> searchUpInsJldapExport(const JdbcLdapSqlAbs &statement,
                                                                           int scope, const JdbcLdapSelect &select,
                                                                           int sizeLimit);
    // The same search, described and not run. A FROM of "RootDSE" (any letter case) names the
    // whole directory: the page's base is "RootDSE", never completed with the connection's
    // base DN, and on a connection with a base DN the page finds nothing (findsNothing()).
    // A completed base that is no DN is refused here, naming it ("Invalid DN Syntax: invalid
    // DN ..."), before any server sees it.
    static PageObject searchUpInsJldapQueueForExport(const JdbcLdapSqlAbs &statement, int scope,
                                                     const JdbcLdapSelect &select, int sizeLimit);
    // The map's value for the name when it has one, else the name.
    static QString getFieldName(const QString &name, const std::optional<QMap<QString, QString>> &map);
};

} // namespace ombrel::sql
