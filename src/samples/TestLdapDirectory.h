#pragma once

#include "ldap/LDAPSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::samples {

// The directory side of the prototype browser: its one connection, the entries of a level
// (with their "hasSubordinates"), the naming contexts, and the schema by category.
class TestLdapDirectory
{
public:
    struct Item
    {
        QString parentDn;
        QString dn;
        std::optional<QString> hasChild;  // the text of "hasSubordinates", when the entry has it
    };
    struct SchemaRow
    {
        QString attribute;
        QString value;
    };
    static inline const QStringList categories{QStringLiteral("attributeTypes"), QStringLiteral("objectClasses"),
                                               QStringLiteral("matchingRules"), QStringLiteral("Syntax")};

    // Connects (and binds when a login is given); the failure's text, empty on success.
    QString CreateLdapConnection(const QString &host, int port, const QString &loginDn, const QString &password);
    bool isConnected() const;
    void disconnect();

    // The entries below a base (the attributes "hasSubordinates" and "objectclass"), sorted by
    // DN without regard to case; a failure while reading ends the list (printed).
    QList<Item> ChildList(const QString &base, int scope, const QString &filter) const;
    QList<Item> ChildListForRootDSE() const;
    // The text shown for a DN: its first RDN (the whole DN without a comma, an empty one as it is).
    static QString subStringDn(const QString &dn);
    // An entry without subordinates ("FALSE", any case) gets no expand control.
    static bool hasChildren(const Item &item);

    // Reads the schema of the connection (once); the failure's text, empty on success.
    QString loadSchema();
    // The names of a category, sorted (syntaxes by description).
    QStringList ChildListSchema(const QString &category) const;
    // The property rows of an element; nothing when the schema has no such element.
    std::optional<QList<SchemaRow>> ChildListSchemaAttributes(const QString &category, const QString &name) const;

private:
    std::shared_ptr<ldap::LDAPConnection> m_conn;
    std::shared_ptr<ldap::LDAPSchema> m_schema;
};

} // namespace ombrel::samples
