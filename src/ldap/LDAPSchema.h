#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::ldap {

class LDAPConnection;
class LDAPEntry;

// The schema of a directory server as its subschema entry publishes it: attribute types,
// object classes, matching rules and syntaxes, each definition parsed with libldap's schema
// parsers. Names and OIDs are looked up ignoring letter case. Immutable once built, so
// several threads may read it.
class LDAPSchema
{
public:
    struct AttributeType
    {
        QString id;
        QStringList names;
        QString description;
        QString superior;
        QString equality;
        QString ordering;
        QString substring;
        // The syntax as the server wrote it, a length bound included ("...121.1.15{64}");
        // null when the definition names none (it inherits from its superior).
        QString syntaxString;
        QString syntaxOid;  // the same without the length bound
        bool singleValued = false;
        bool collective = false;
        bool userModifiable = true;
        bool obsolete = false;
        int usage = 0;  // 0 userApplications, 1 directoryOperation, 2 distributedOperation, 3 dSAOperation
    };

    struct ObjectClass
    {
        QString id;
        QStringList names;
        QString description;
        QStringList superiors;
        int kind = 1;  // 0 ABSTRACT, 1 STRUCTURAL, 2 AUXILIARY
        QStringList required;
        QStringList optional;
        bool obsolete = false;
    };

    struct MatchingRule
    {
        QString id;
        QStringList names;
        QString description;
        QString syntaxString;
    };

    struct Syntax
    {
        QString id;
        QString description;
    };

    // The attributes of a subschema entry that hold the definitions.
    static const QStringList schemaAttributes;

    LDAPSchema() = default;

    // The DN of the subschema entry that governs the entry dn (the root DSE for the empty
    // DN): its "subschemaSubentry" value. Throws LDAPException when the entry cannot be read
    // or names no subschema entry (16, no such attribute).
    static QString getSchemaDN(LDAPConnection &connection, const QString &dn = QString());
    // Reads and parses the subschema entry. Throws LDAPException when it cannot be read.
    static std::shared_ptr<LDAPSchema> fetchSchema(LDAPConnection &connection, const QString &schemaDn);
    // Parses the definitions that a subschema entry holds. A definition that does not parse
    // is left out and kept in unparsedDefinitions().
    static std::shared_ptr<LDAPSchema> fromEntry(const LDAPEntry &entry);

    const QList<AttributeType> &attributeTypes() const { return m_attributeTypes; }
    const QList<ObjectClass> &objectClasses() const { return m_objectClasses; }
    const QList<MatchingRule> &matchingRules() const { return m_matchingRules; }
    const QList<Syntax> &syntaxes() const { return m_syntaxes; }
    QStringList unparsedDefinitions() const { return m_unparsed; }

    // By any name or the OID, letter case ignored; nullptr when the schema has none.
    const AttributeType *getAttributeSchema(const QString &nameOrOid) const;
    const ObjectClass *getObjectClassSchema(const QString &nameOrOid) const;
    const MatchingRule *getMatchingRuleSchema(const QString &nameOrOid) const;
    // By OID (a length bound after it is ignored).
    const Syntax *getSyntaxSchema(const QString &oid) const;

private:
    void index();

    QList<AttributeType> m_attributeTypes;
    QList<ObjectClass> m_objectClasses;
    QList<MatchingRule> m_matchingRules;
    QList<Syntax> m_syntaxes;
    QStringList m_unparsed;
    QHash<QString, qsizetype> m_attributeIndex;
    QHash<QString, qsizetype> m_objectClassIndex;
    QHash<QString, qsizetype> m_matchingRuleIndex;
    QHash<QString, qsizetype> m_syntaxIndex;
};

} // namespace ombrel::ldap
