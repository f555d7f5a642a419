#pragma once

#include <QString>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::export_ {

// "Copy Entry as Ldif": reads one entry (base search, all user attributes) on a session and
// returns it as one LDIF content record (LDIFWriter), or an empty text when the entry does not
// exist or may not be read. Other failures (a lost session, a refused search) are thrown.
class LdifCopyProgress
{
public:
    static QString entryAsLdif(ldap::LDAPConnection &session, const QString &dn);

    static inline const QString FAILED = QStringLiteral("Copy Entry as LDIF Operation Failed");
};

} // namespace ombrel::export_
