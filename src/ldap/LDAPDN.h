#pragma once

#include <QString>

namespace ombrel::ldap {

// Distinguished-name text helpers.
class LDAPDN
{
public:
    // Escapes an attribute value for use in a DN (RFC 4514): a backslash before " + , ; < >
    // and \, before a leading space or "#" and a trailing space; NUL becomes "\00".
    static QString escapeValue(const QString &value);
};

} // namespace ombrel::ldap
