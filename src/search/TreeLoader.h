#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::search {

// One level of a directory tree for the pickers: the children of an entry (the naming
// contexts for the root DSE, "" or "RootDSE"), sorted ignoring case, with the size limit
// marked. Blocking: run it on a worker. The browser tab's own tree loader can take over
// this work once it exists.
class TreeLoader
{
public:
    struct Children
    {
        QStringList dns;
        bool sizeLimitExceeded = false;
        QString error;
    };

    static Children readChildren(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &dn,
                                 int sizeLimit);
    // The text a tree shows for a DN: its first RDN with escaped commas unescaped
    // ("cn=Smith\, John,ou=People" shows "cn=Smith, John"); "RootDSE" for the empty DN.
    static QString displayName(const QString &dn);
};

} // namespace ombrel::search
