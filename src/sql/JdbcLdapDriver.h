#pragma once

#include "sql/JndiLdapConnection.h"

#include <memory>

namespace ombrel::sql {

// The driver of the driver surface: accepts "jdbc:ldap", "jdbc:dsml" and "jdbc:spml" URLs and
// opens an engine connection. Properties may also follow the URL after "?", as
// "name:=value" pairs joined by "&".
class JdbcLdapDriver
{
public:
    static inline const QString URL_ID = QStringLiteral("jdbc:ldap");
    static inline const QString DSML_URL_ID = QStringLiteral("jdbc:dsml");
    static inline const QString SPML_URL_ID = QStringLiteral("jdbc:spml");

    static bool acceptsURL(const QString &url);
    // Nothing for a URL that acceptsURL refuses. Throws SQLException for a property piece
    // without ":=", and the connection's errors.
    static std::unique_ptr<JndiLdapConnection> connect(const QString &url, JndiLdapConnection::Properties properties);
    // The URL without its properties, and the properties it carries added to the given ones.
    static QString splitUrl(const QString &url, JndiLdapConnection::Properties &properties);
    static int getMajorVersion() { return 0; }
    static int getMinorVersion() { return 99; }
    static bool jdbcCompliant() { return false; }
};

} // namespace ombrel::sql
