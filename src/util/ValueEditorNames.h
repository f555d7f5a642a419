#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::util {

// Where the value conversions learn which value editor an attribute is mapped to. The
// program registers the look-up once it has one: for an unattended run the editor maps of
// the run's connection and schema, otherwise those of the current browser tab. Without a
// registered look-up every attribute has the empty editor name.
class ValueEditorNames
{
public:
    using Resolver = std::function<QString(const QString &attributeName, bool unattended,
                                           std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                                           const QString &connectionName)>;

    // Registers the look-up; an empty function restores the default.
    static void setResolver(Resolver resolver);

    // The editor name of the attribute (may throw whatever the registered look-up throws).
    static QString editorNameFor(const QString &attributeName, bool unattended,
                                 std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                                 const QString &connectionName);
};

} // namespace ombrel::util
