#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPReferralHandler;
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

    // Connects (and binds when a login is given); the failure's text, empty on success. The
    // search constraints follow referrals with the handler of the word "NO" (none).
    QString CreateLdapConnection(const QString &host, int port, const QString &loginDn, const QString &password);
    // The referral handler of a referral word, over the login of the last connect: "NO", "ON",
    // "OFF" none; "BIND" a bind handler; "AUTH", "REBIND" an authentication handler (any case).
    // Any other word throws std::invalid_argument "Invalid Referral Following Argument: "word"".
    std::shared_ptr<ldap::LDAPReferralHandler> getReferralHandler(const QString &word) const;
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
    // The schema loader's two halves: the fetch, on any thread, over a session of its own
    // reference (the failure printed, nothing returned); and handing its result to the
    // directory on the thread that owns it.
    std::shared_ptr<ldap::LDAPConnection> session() const { return m_conn; }
    static std::shared_ptr<ldap::LDAPSchema> fetchSchema(const std::shared_ptr<ldap::LDAPConnection> &session);
    void setSchema(std::shared_ptr<ldap::LDAPSchema> schema) { m_schema = std::move(schema); }
    bool schemaLoaded() const { return m_schema != nullptr; }
    // The names of a category, sorted (syntaxes by description).
    QStringList ChildListSchema(const QString &category) const;
    // The property rows of an element; nothing when the schema has no such element.
    std::optional<QList<SchemaRow>> ChildListSchemaAttributes(const QString &category, const QString &name) const;

    // The attribute rows of a search on the main window's current browser tab (not on this
    // window's connection): one row per value as text, type "String", required; sorted. A tab
    // without a live session is reconnected first; without a current tab there are no rows. A
    // search error is thrown.
    static QList<browser::OmbrelAttribute> ChildAttributeList(const QString &base, int scope, const QString &filter,
                                                              const QStringList &attributes, bool typesOnly);

private:
    QString m_loginDn;
    QString m_password;
    std::shared_ptr<ldap::LDAPConnection> m_conn;
    std::shared_ptr<ldap::LDAPSchema> m_schema;
};

} // namespace ombrel::samples
