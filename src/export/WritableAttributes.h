#pragma once

#include "ldap/LDAPEntry.h"

#include <QHash>
#include <QString>

#include <memory>

namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::export_ {

// What a file written to be imported again (LDIF, INSERT and UPDATE statements) keeps of an
// entry: the attributes a client may write. A server refuses an add or a modify that names an
// attribute its schema marks NO-USER-MODIFICATION (entryCSN, entryUUID, creatorsName ... on
// OpenLDAP, the system-only attributes of Active Directory), and the statement format's fixed
// names (SqlStatementFormat::operationalAttr) are attributes the servers keep themselves; both
// are left out, whatever the search asked for, so that the file runs back. Without a schema only
// the fixed names are left out. Each name's answer is kept: one object per export, on its worker.
class WritableAttributes
{
public:
    explicit WritableAttributes(std::shared_ptr<singletons::SchemaSingleton> schema);

    // The name without its options ("userCertificate;binary") decides.
    bool isWritable(const QString &attributeName);
    // The entry with its writable attributes only, in their order.
    ldap::LDAPEntry of(const ldap::LDAPEntry &entry);

    // The entry without the values of its naming attribute that its DN carries ("cn" of
    // "cn=Smith\2C John,ou=...", value "Smith, John"): Active Directory refuses a modify that
    // names the naming attribute ("Not Allowed On RDN", 67) even when it would leave the value
    // as it is. Its other values stay. An entry whose DN does not parse is returned as it is.
    static ldap::LDAPEntry withoutNamingValue(const ldap::LDAPEntry &entry);

private:
    std::shared_ptr<singletons::SchemaSingleton> m_schema;
    QHash<QString, bool> m_known;  // by lower-case base name
};

} // namespace ombrel::export_
