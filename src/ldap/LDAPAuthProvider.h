#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::ldap {

// The credentials a session binds with on a server it was referred to.
struct LDAPAuthProvider
{
    QString dn;
    QByteArray password;

    QString getDN() const { return dn; }
    QByteArray getPassword() const { return password; }
};

} // namespace ombrel::ldap
