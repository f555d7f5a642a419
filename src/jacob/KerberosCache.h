#pragma once

#include <QString>

#include <optional>

namespace ombrel::jacob {

// The Kerberos default credential cache (KRB5CCNAME, else the system default): whose it is.
class KerberosCache
{
public:
    // The principal of the default cache ("user@REALM"); absent when there is no cache, it
    // cannot be read, or it holds no ticket-granting ticket that is still valid.
    static std::optional<QString> defaultPrincipal();
    // "user@EXAMPLE.TEST" -> "EXAMPLE.TEST"; empty without a realm.
    static QString realmOf(const QString &principal);
    // "user@EXAMPLE.TEST" -> "user".
    static QString userOf(const QString &principal);
};

} // namespace ombrel::jacob
