/*
 * Turns the text definitions in a server's subschema entry into Qt structures that can be looked
 * up by name or OID. The way in is getSchemaDN, which finds the entry, then fetchSchema, which
 * reads it and hands it to fromEntry. There libldap parses each value, the fields are copied out
 * and the libldap struct is freed, so nothing in the finished schema points into libldap memory.
 * Building ends with index, which maps lowercased keys to list positions; the getters depend on
 * those maps.
 */
#include "LDAPSchema.h"

#include "LDAPConnection.h"
#include "LDAPEntry.h"
#include "LDAPException.h"

#include <ldap_schema.h>

namespace ombrel::ldap {

namespace {

// Servers differ in how strictly they follow RFC 4512 (quoted OIDs, descriptors in place of
// OIDs, fields out of order): accept whatever libldap can make sense of.
constexpr unsigned parseFlags = LDAP_SCHEMA_ALLOW_ALL;

// A field missing from a definition is a null pointer in libldap's struct and becomes a null
// QString here.
QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Walks libldap's null-terminated array; a null array, meaning the field was absent, gives an
// empty list.
QStringList texts(char **list)
{
    QStringList out;
    for (char **p = list; p && *p; ++p)
        out.append(QString::fromUtf8(*p));
    return out;
}

// Rebuilds the notation of a syntax with a length bound: "1.2.3" with 64 gives "1.2.3{64}". A
// length of 0 means that no bound was stated, so the OID stays bare.
QString withLength(const char *oid, int length)
{
    if (!oid)
        return QString();
    QString s = QString::fromUtf8(oid);
    if (length > 0)
        s += QLatin1Char('{') + QString::number(length) + QLatin1Char('}');
    return s;
}

// Names and descriptors in LDAP ignore case. Index and getters must both build their keys here, or
// lookups would miss.
QString key(const QString &nameOrOid)
{
    return nameOrOid.toLower();
}

// Undoes withLength: in "1.2.3{64}" the brace is at position 5, so the first five characters,
// "1.2.3", remain. Text without a brace is only trimmed.
QString withoutLength(const QString &oid)
{
    const qsizetype brace = oid.indexOf(QLatin1Char('{'));
    return (brace < 0 ? oid : oid.left(brace)).trimmed();
}

} // namespace

const QStringList LDAPSchema::schemaAttributes = {
    QStringLiteral("attributeTypes"), QStringLiteral("objectClasses"), QStringLiteral("matchingRules"),
    QStringLiteral("ldapSyntaxes")};

// Asks the entry at dn which subschema entry governs it. The attribute is operational, and servers
// return those only when they are requested by name, hence the explicit list. A missing or empty
// attribute throws instead of returning an empty DN, which would name the root DSE.
QString LDAPSchema::getSchemaDN(LDAPConnection &connection, const QString &dn)
{
    const LDAPEntry entry = connection.read(dn, {QStringLiteral("subschemaSubentry")});
    const LDAPAttribute *attribute = entry.getAttribute(QStringLiteral("subschemaSubentry"));
    if (!attribute || attribute->size() == 0)
        throw LDAPException::withMessage(LDAPException::NO_SUCH_ATTRIBUTE,
                                         QStringLiteral("The server names no subschema entry"));
    return attribute->getStringValue();
}

// The definitions are operational attributes too, so the read has to name them. An exception from
// the read passes through to the caller.
std::shared_ptr<LDAPSchema> LDAPSchema::fetchSchema(LDAPConnection &connection, const QString &schemaDn)
{
    return fromEntry(connection.read(schemaDn, schemaAttributes));
}

// Needs no connection, so any entry holding schema attributes will do. Values of other attributes
// are skipped, and an entry without definitions gives an empty schema, not null.
std::shared_ptr<LDAPSchema> LDAPSchema::fromEntry(const LDAPEntry &entry)
{
    auto schema = std::make_shared<LDAPSchema>();
    for (const LDAPAttribute &attribute : entry.getAttributeSet()) {
        const QString name = attribute.getBaseName();
        // Attribute names compare without regard to case, since a server may send
        // "attributetypes".
        const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        for (const QByteArray &value : attribute.getByteValueArray()) {
            int code = 0;
            const char *error = nullptr;
            if (is("attributeTypes")) {
                LDAPAttributeType *at = ldap_str2attributetype(value.constData(), &code, &error, parseFlags);
                if (!at) {
                    // A value libldap can't parse is kept as raw text and the loop goes on, so one
                    // bad definition doesn't cost the rest of the schema. The other three branches
                    // do the same.
                    schema->m_unparsed.append(QString::fromUtf8(value));
                    continue;
                }
                AttributeType t;
                t.id = text(at->at_oid);
                t.names = texts(at->at_names);
                t.description = text(at->at_desc);
                t.superior = text(at->at_sup_oid);
                t.equality = text(at->at_equality_oid);
                t.ordering = text(at->at_ordering_oid);
                t.substring = text(at->at_substr_oid);
                // The syntax is stored twice: here with its length bound for the full notation,
                // and below as the bare OID.
                t.syntaxString = withLength(at->at_syntax_oid, at->at_syntax_len);
                t.syntaxOid = text(at->at_syntax_oid);
                t.singleValued = at->at_single_value != 0;
                t.collective = at->at_collective != 0;
                // The flag is inverted: the definition states NO-USER-MODIFICATION, so a type that
                // doesn't mention it counts as modifiable.
                t.userModifiable = at->at_no_user_mod == 0;
                t.obsolete = at->at_obsolete != 0;
                t.usage = at->at_usage;
                // Every string has been copied by now; at and the pointers in it are invalid after
                // this call.
                ldap_attributetype_free(at);
                schema->m_attributeTypes.append(t);
            } else if (is("objectClasses")) {
                LDAPObjectClass *oc = ldap_str2objectclass(value.constData(), &code, &error, parseFlags);
                if (!oc) {
                    schema->m_unparsed.append(QString::fromUtf8(value));
                    continue;
                }
                ObjectClass c;
                c.id = text(oc->oc_oid);
                c.names = texts(oc->oc_names);
                c.description = text(oc->oc_desc);
                c.superiors = texts(oc->oc_sup_oids);
                c.kind = oc->oc_kind;
                c.required = texts(oc->oc_at_oids_must);
                c.optional = texts(oc->oc_at_oids_may);
                c.obsolete = oc->oc_obsolete != 0;
                ldap_objectclass_free(oc);
                schema->m_objectClasses.append(c);
            } else if (is("matchingRules")) {
                LDAPMatchingRule *mr = ldap_str2matchingrule(value.constData(), &code, &error, parseFlags);
                if (!mr) {
                    schema->m_unparsed.append(QString::fromUtf8(value));
                    continue;
                }
                schema->m_matchingRules.append(
                    MatchingRule{text(mr->mr_oid), texts(mr->mr_names), text(mr->mr_desc), text(mr->mr_syntax_oid)});
                ldap_matchingrule_free(mr);
            } else if (is("ldapSyntaxes")) {
                LDAPSyntax *syn = ldap_str2syntax(value.constData(), &code, &error, parseFlags);
                if (!syn) {
                    schema->m_unparsed.append(QString::fromUtf8(value));
                    continue;
                }
                schema->m_syntaxes.append(Syntax{text(syn->syn_oid), text(syn->syn_desc)});
                ldap_syntax_free(syn);
            }
        }
    }
    // Runs once all values are in, because definitions appended after it would not be found by the
    // getters.
    schema->index();
    return schema;
}

void LDAPSchema::index()
{
    // The first definition of a name wins, as for a server that lists a name twice.
    for (qsizetype i = 0; i < m_attributeTypes.size(); ++i) {
        m_attributeIndex.insert(key(m_attributeTypes[i].id), i);
        for (const QString &n : std::as_const(m_attributeTypes[i].names))
            if (!m_attributeIndex.contains(key(n)))
                m_attributeIndex.insert(key(n), i);
    }
    for (qsizetype i = 0; i < m_objectClasses.size(); ++i) {
        m_objectClassIndex.insert(key(m_objectClasses[i].id), i);
        for (const QString &n : std::as_const(m_objectClasses[i].names))
            if (!m_objectClassIndex.contains(key(n)))
                m_objectClassIndex.insert(key(n), i);
    }
    for (qsizetype i = 0; i < m_matchingRules.size(); ++i) {
        m_matchingRuleIndex.insert(key(m_matchingRules[i].id), i);
        for (const QString &n : std::as_const(m_matchingRules[i].names))
            if (!m_matchingRuleIndex.contains(key(n)))
                m_matchingRuleIndex.insert(key(n), i);
    }
    // Syntaxes carry no names, so the OID is their one key.
    for (qsizetype i = 0; i < m_syntaxes.size(); ++i)
        m_syntaxIndex.insert(key(m_syntaxes[i].id), i);
}

// Takes a name or an OID in any case and returns nullptr when neither is known. The pointer leads
// into this schema's own list, so the caller must keep the schema alive while using it; the other
// getters follow the same rule.
const LDAPSchema::AttributeType *LDAPSchema::getAttributeSchema(const QString &nameOrOid) const
{
    const auto it = m_attributeIndex.constFind(key(nameOrOid));
    return it == m_attributeIndex.cend() ? nullptr : &m_attributeTypes[*it];
}

const LDAPSchema::ObjectClass *LDAPSchema::getObjectClassSchema(const QString &nameOrOid) const
{
    const auto it = m_objectClassIndex.constFind(key(nameOrOid));
    return it == m_objectClassIndex.cend() ? nullptr : &m_objectClasses[*it];
}

const LDAPSchema::MatchingRule *LDAPSchema::getMatchingRuleSchema(const QString &nameOrOid) const
{
    const auto it = m_matchingRuleIndex.constFind(key(nameOrOid));
    return it == m_matchingRuleIndex.cend() ? nullptr : &m_matchingRules[*it];
}

// The length bound is cut off before the lookup, so an attribute type's syntaxString works as well
// as its syntaxOid: "1.2.3{64}" and "1.2.3" find the same syntax.
const LDAPSchema::Syntax *LDAPSchema::getSyntaxSchema(const QString &oid) const
{
    const auto it = m_syntaxIndex.constFind(key(withoutLength(oid)));
    return it == m_syntaxIndex.cend() ? nullptr : &m_syntaxes[*it];
}

} // namespace ombrel::ldap
