#pragma once

#include <QString>

#include <optional>

namespace ombrel::samples {

// The value type of an attribute syntax, by the syntax's OID: the 58 syntaxes of LDAP
// version 3 and eleven of eDirectory, each with a short type name ("String", "Binary", ...).
class DirectorySyntaxType
{
public:
    // The type name of the OID (compared exactly); nothing for an OID outside the table.
    static std::optional<QString> returnType(const QString &oid);
};

} // namespace ombrel::samples
