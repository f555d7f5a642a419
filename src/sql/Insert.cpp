#include "Insert.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "sql/JdbcLdapInsert.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SQLNamingException.h"
#include "util/CommonUtil.h"

namespace ombrel::sql {

void Insert::doInsertJldap(const JdbcLdapInsert &statement)
{
    const auto dontAdd = statement.getDontAdd();
    QList<ldap::LDAPAttribute> attributes;
    bool hasObjectClass = false;
    for (const Pair &pair : statement.getFieldsMap()) {
        if (dontAdd && dontAdd->contains(pair.getNameUpperCase()))
            continue;
        if (pair.getName().compare(QLatin1String("ObjectClass"), Qt::CaseInsensitive) == 0)
            hasObjectClass = true;
        auto it = std::find_if(attributes.begin(), attributes.end(), [&](const ldap::LDAPAttribute &a) {
            return a.getName().compare(pair.getName(), Qt::CaseInsensitive) == 0;
        });
        if (it == attributes.end()) {
            attributes << ldap::LDAPAttribute(pair.getName());
            it = attributes.end() - 1;
        }
        // A quoted value is text as written, whatever its shape: only a bare
        // Base64Encoded('...') stands for bytes.
        const auto bytes = pair.isQuoted() ? std::nullopt
                                           : util::CommonUtil::ifContainsBase64Value(pair.getName(), pair.getValue());
        if (bytes && !bytes->isEmpty())
            it->addValue(*bytes);
        else
            it->addValue(pair.getValue());
    }
    if (!hasObjectClass && statement.getDefOC())
        attributes << ldap::LDAPAttribute(QStringLiteral("ObjectClass"), *statement.getDefOC());
    const QString dn = JndiLdapConnection::getRealBase(statement);
    try {
        // The entry named, with ManageDsaIT: below a referral object the server's referral is
        // the answer, never a way to add an entry below the entry the referral names.
        statement.getConnection()->add(ldap::LDAPEntry(dn, attributes), ldap::writeControls());
    } catch (const ldap::LDAPException &e) {
        SQLNamingException error(e);
        error.setFailedEntry(dn);
        throw error;
    }
}

} // namespace ombrel::sql
