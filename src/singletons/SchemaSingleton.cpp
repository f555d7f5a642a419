/*
 * Turns a directory server's schema into rows of property and value per attribute type and object
 * class, then answers look-ups, name lists and superclass questions from those rows. Data moves in
 * stages, each needing the one before: getSchema reads the schema, createObjectClassList builds
 * the two property maps from it, and the name lists and the attribute to object-class map are
 * derived from these maps on demand. The look-ups read the maps, not the schema object, so until
 * the maps are filled they answer as if the name were unknown. Two recursive locks guard the
 * state, and code that needs both takes m_lock before m_schemaLock.
 */
#include "SchemaSingleton.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSchema.h"

#include <algorithm>

namespace ombrel::singletons {

using util::misc::SchemaAttribute;

namespace {

// IgnoreCaseComparator::compare(a, b) == 0, without its ordering: texts of two lengths are
// never equal, and two units are equal when their upper cases are or the lower cases of
// those are (ASCII letters folded directly). The schema's name lists are searched this way
// name by name, and most names differ in length or in their first letters.
bool equalsIgnoreCase(const QString &a, const QString &b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c1 = x[i].unicode();
        const char16_t c2 = y[i].unicode();
        if (c1 == c2)
            continue;
        // Setting bit 0x20 folds ASCII capitals onto small letters, but it also makes some other
        // characters coincide: '@' (0x40) and '`' (0x60) both give 0x60. The range check on l1
        // rejects such pairs, so units that differ count as equal here only when they are the two
        // cases of one letter.
        if (c1 < 0x80 && c2 < 0x80) {
            const char16_t l1 = c1 | 0x20;
            if (l1 != (c2 | 0x20) || l1 < u'a' || l1 > u'z')
                return false;
            continue;
        }
        // Reached when at least one of the units is outside ASCII. Both steps matter: the long s
        // (U+017F) meets "s" only through its upper case, while the Kelvin sign (U+212A) is its
        // own upper case and meets "k" only through the lower case.
        if (x[i].toUpper().toLower() != y[i].toUpper().toLower())
            return false;
    }
    return true;
}

QString yesNo(bool v)
{
    return v ? QStringLiteral("yes") : QStringLiteral("no");
}

// Takes the list by value, so the caller's own list, such as one inside the shared schema object,
// keeps its order. The comparison is by UTF-16 code unit: "Sn" comes before "cn".
QStringList sortedByCode(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

const QStringList SchemaSingleton::filterOperationsArray = {QStringLiteral("And"), QStringLiteral("Or")};
// Entries come in pairs: an even index holds a match type and the odd index after it the negation,
// for example 4 "Equal To" and 5 "Not Equal To". A new type has to keep that pairing, and one
// inserted in the middle shifts the index of those after it.
const QStringList SchemaSingleton::filterSearchTypeArray = {
    QStringLiteral("Begining With"),
    QStringLiteral("Not Begining With"),
    QStringLiteral("Containing"),
    QStringLiteral("Not Containing"),
    QStringLiteral("Equal To"),
    QStringLiteral("Not Equal To"),
    QStringLiteral("Ending in"),
    QStringLiteral("Not Ending in"),
    QStringLiteral("Greater Than or Equal to"),
    QStringLiteral("Not Greater Than or Equal to"),
    QStringLiteral("Less Than or Equal to"),
    QStringLiteral("Not Less Than or Equal to"),
    QStringLiteral("Present"),
    QStringLiteral("Not Present"),
    QStringLiteral("Similar To"),
    QStringLiteral("Not Similar To")};

SchemaSingleton::SchemaSingleton() = default;

// With a non-null schema given here, getSchema returns it and never queries the connection.
SchemaSingleton::SchemaSingleton(std::shared_ptr<const ldap::LDAPSchema> schema) : m_schema(std::move(schema)) {}

// ---------------------------------------------------------------------------------------
// Reading the schema

std::shared_ptr<const ldap::LDAPSchema> SchemaSingleton::getSchema(ldap::LDAPConnection &connection)
{
    // The lock is held for the whole server read, so threads that ask at the same time wait and
    // share one result instead of each fetching the schema. schema() takes the same lock and
    // therefore also waits while a read is running.
    QMutexLocker lock(&m_lock);
    // Once a schema is held, the connection argument no longer matters. If the fetch throws, the
    // assignment does not happen and m_schema stays null.
    if (!m_schema) {
        const QString schemaDn = ldap::LDAPSchema::getSchemaDN(connection, QString());
        m_schema = ldap::LDAPSchema::fetchSchema(connection, schemaDn);
    }
    return m_schema;
}

std::shared_ptr<const ldap::LDAPSchema> SchemaSingleton::schema() const
{
    // The lock covers just the copying of the pointer. Callers then work on their own shared
    // reference without the lock, which keeps the schema object alive for as long as they use it.
    QMutexLocker lock(&m_lock);
    return m_schema;
}

QStringList SchemaSingleton::ChildListSchema(const QString &kind) const
{
    const auto s = schema();
    QStringList names;
    if (!s)
        return names;
    // An element contributes each of its names, so an attribute type named both "cn" and
    // "commonName" yields two entries in the result.
    if (equalsIgnoreCase(kind, QStringLiteral("attributeTypes"))) {
        for (const auto &t : s->attributeTypes())
            names += t.names;
    } else if (equalsIgnoreCase(kind, QStringLiteral("objectClasses"))) {
        for (const auto &c : s->objectClasses())
            names += c.names;
    } else if (equalsIgnoreCase(kind, QStringLiteral("matchingRules"))) {
        for (const auto &r : s->matchingRules())
            names += r.names;
    } else if (equalsIgnoreCase(kind, QStringLiteral("SYNTAX"))) {
        for (const auto &syntax : s->syntaxes())
            names.append(syntax.description);
    }
    return sortedByCode(names);
}

std::optional<SchemaSingleton::Rows> SchemaSingleton::ChildListSchemaAttributes(const QString &kind,
                                                                              const QString &name) const
{
    const auto s = schema();
    if (!s)
        return std::nullopt;
    Rows rows;
    // The property names are literals: no text is made for them row by row.
    rows.reserve(16);
    // Row order is kept by the look-ups: getAttributeValue takes the first row of a property, and
    // the array look-ups return values in the order they were added here.
    const auto add = [&rows](const QString &property, const QString &value) {
        rows.append(SchemaAttribute(property, value));
    };
    const auto addSyntaxDescription = [&](const QString &syntax) {
        if (syntax.isNull())
            return;
        if (const auto *listed = s->getSyntaxSchema(syntax))
            add(QStringLiteral("SYNTAX Description"), listed->description);
    };

    if (kind == QLatin1String("attributeTypes")) {
        const auto *t = s->getAttributeSchema(name);
        if (!t)
            return std::nullopt;
        // One "Name" row per name, in the schema's order. getObjectClassAllAttributes relies on
        // these rows to find aliases, and getObjectClassNameForAttributes takes the first of them.
        for (const QString &n : t->names)
            add(QStringLiteral("Name"), n);
        add(QStringLiteral("ID"), t->id);
        add(QStringLiteral("Description"), t->description);
        // Added even when the type states no syntax of its own. The null value is what makes
        // getAttributeValue, and with it getAttributeSyntax, report that there is none.
        add(QStringLiteral("SYNTAX"), t->syntaxString);
        addSyntaxDescription(t->syntaxString);
        static const char *const usages[] = {"USER_APPLICATIONS", "DIRECTORY_OPERATION", "DISTRIBUTED_OPERATION",
                                             "DSA_OPERATION"};
        // The number is the index into the table: 0 gives "USER_APPLICATIONS" and 3
        // "DSA_OPERATION". Outside 0 to 3 no "Usage" row is added, so the property is then absent
        // rather than empty.
        if (t->usage >= 0 && t->usage <= 3)
            add(QStringLiteral("Usage"), QString::fromLatin1(usages[t->usage]));
        add(QStringLiteral("Has Superior Attribute"), yesNo(!t->superior.isEmpty()));
        add(QStringLiteral("Has Ordering Matching Rule"), yesNo(!t->ordering.isEmpty()));
        add(QStringLiteral("Has Equality Matching Rule"), yesNo(!t->equality.isEmpty()));
        add(QStringLiteral("Has Substring Matching Rule"), yesNo(!t->substring.isEmpty()));
        add(QStringLiteral("Single Value Attribute"), yesNo(t->singleValued));
        add(QStringLiteral("Collective Attribute"), yesNo(t->collective));
        add(QStringLiteral("Modifiable Attribute"), yesNo(t->userModifiable));
    } else if (kind == QLatin1String("objectClasses")) {
        const auto *c = s->getObjectClassSchema(name);
        if (!c)
            return std::nullopt;
        for (const QString &n : c->names)
            add(QStringLiteral("Name"), n);
        add(QStringLiteral("ID"), c->id);
        add(QStringLiteral("Description"), c->description);
        // The sorted order of these rows is also the order in which getSuperClasses visits the
        // direct superclasses, so it shapes the result of getSuperClassList.
        for (const QString &sup : sortedByCode(c->superiors))
            add(QStringLiteral("Super Class"), sup);
        static const char *const kinds[] = {"ABSTRACT", "STRUCTURAL", "AUXILIARY"};
        if (c->kind >= 0 && c->kind <= 2)
            add(QStringLiteral("Usage"), QString::fromLatin1(kinds[c->kind]));
        for (const QString &a : sortedByCode(c->required))
            add(QStringLiteral("Required"), a);
        for (const QString &a : sortedByCode(c->optional))
            add(QStringLiteral("Optional"), a);
    } else if (kind == QLatin1String("matchingRules")) {
        const auto *r = s->getMatchingRuleSchema(name);
        if (!r)
            return std::nullopt;
        for (const QString &n : r->names)
            add(QStringLiteral("Name"), n);
        add(QStringLiteral("ID"), r->id);
        add(QStringLiteral("SYNTAX"), r->syntaxString);
        addSyntaxDescription(r->syntaxString);
    } else if (equalsIgnoreCase(kind, QStringLiteral("SYNTAX"))) {
        // Syntaxes are looked up by description, the same text that ChildListSchema lists for
        // them, and here the letter case must match.
        const auto &syntaxes = s->syntaxes();
        const auto it = std::find_if(syntaxes.cbegin(), syntaxes.cend(),
                                     [&name](const auto &syntax) { return syntax.description == name; });
        if (it == syntaxes.cend())
            return std::nullopt;
        add(QStringLiteral("Name"), it->description);
    } else {
        return std::nullopt;
    }
    return rows;
}

void SchemaSingleton::createObjectClassList()
{
    // Lock order: the cache's own lock before the schema lock, never the other way round
    // (the superclass walk and the attribute to object-class map hold m_lock while they read
    // the maps). The maps are therefore built without the schema lock, from the schema
    // object, which is immutable; only publishing them takes the schema lock.
    if (!schema())
        return;
    {
        // Saves building the maps again when they exist. Testing objectClassMap alone is enough,
        // because both maps are set together under this lock, here and in setPropertyMaps.
        QMutexLocker lock(&m_schemaLock);
        if (objectClassMap)
            return;
    }
    PropertyMap classes;
    PropertyMap attributes;
    // Each name gets its own full set of rows, so a look-up by alias needs no extra step. Keys
    // ignore letter case: of two names that differ only in case, the first one's spelling stays as
    // the key and the later one's rows replace the earlier rows.
    for (const QString &name : ChildListSchema(QStringLiteral("objectClasses"))) {
        if (auto rows = ChildListSchemaAttributes(QStringLiteral("objectClasses"), name))
            classes[name] = std::move(*rows);
    }
    for (const QString &name : ChildListSchema(QStringLiteral("attributeTypes"))) {
        if (auto rows = ChildListSchemaAttributes(QStringLiteral("attributeTypes"), name))
            attributes[name] = std::move(*rows);
    }
    // The lock was released while the maps were being built, so the test has to be repeated before
    // publishing.
    QMutexLocker lock(&m_schemaLock);
    if (objectClassMap)
        return;  // another thread published the same maps meanwhile
    objectClassMap = std::move(classes);
    attributesMap = std::move(attributes);
}

// The order is fixed: the maps need the schema, and the name lists need the maps. The results of
// the last two calls are dropped on purpose of their side effects: they fill the kept lists, and
// getAttributeList also sets dnString. If getSchema throws, none of the later steps run.
void SchemaSingleton::load(ldap::LDAPConnection &connection)
{
    getSchema(connection);
    createObjectClassList();
    getAttributeList();
    getObjectClassList();
}

void SchemaSingleton::setPropertyMaps(const PropertyMap &objectClasses, const PropertyMap &attributes)
{
    QMutexLocker lock(&m_schemaLock);
    objectClassMap = objectClasses;
    attributesMap = attributes;
    // The kept name lists belong to the former maps. Dropping them makes the next call of
    // getAttributeList or getObjectClassList build them from the new ones.
    attributeList.reset();
    objectClassList.reset();
}

// ---------------------------------------------------------------------------------------
// Name lists

QStringList SchemaSingleton::buildNameList(const std::optional<PropertyMap> &map, bool remember)
{
    // The map must be present, since it is dereferenced unchecked, and the caller must hold
    // m_schemaLock, which also guards dnString.
    QStringList names;
    names.reserve(qsizetype(map->size()));
    for (const auto &[name, rows] : *map) {
        names.append(name);
        if (remember && equalsIgnoreCase(name, QStringLiteral("objectclass")))
            dnString = name;
    }
    // The map's order ignores letter case and the lists promise code order, so a sort is still
    // needed: the keys "cn", "Sn" become "Sn", "cn".
    return sortedByCode(names);
}

QStringList SchemaSingleton::getAttributeList()
{
    QMutexLocker lock(&m_schemaLock);
    // Returns without storing anything, so an early call does not fix an empty list: once the maps
    // are filled, the next call builds the real one.
    if (!attributesMap)
        return {};
    if (!attributeList)
        attributeList = buildNameList(attributesMap, true);
    return *attributeList;
}

QStringList SchemaSingleton::getObjectClassList()
{
    QMutexLocker lock(&m_schemaLock);
    if (!objectClassMap)
        return {};
    if (!objectClassList)
        objectClassList = buildNameList(objectClassMap, false);
    return *objectClassList;
}

QString SchemaSingleton::getDnString() const
{
    QMutexLocker lock(&m_schemaLock);
    return dnString;
}

// The name list holds the keys of attributesMap, whose order ignores letter case as the
// comparison does: the map finds the one name a search of the list would find. The list is
// still made first (it tells the schema's spelling of "objectclass").
bool SchemaSingleton::checkAttributeExist(const QString &attributeName)
{
    getAttributeList();
    QMutexLocker lock(&m_schemaLock);
    return attributesMap && attributesMap->find(attributeName) != attributesMap->end();
}

bool SchemaSingleton::hasObjectClass(const QString &name) const
{
    QMutexLocker lock(&m_schemaLock);
    return objectClassMap && objectClassMap->find(name) != objectClassMap->end();
}

bool SchemaSingleton::isEDirectory() const
{
    // Also false while the maps are not filled, so the answer means something only after the load.
    return hasObjectClass(QStringLiteral("ndspkiDirectory")) || hasObjectClass(QStringLiteral("ndapLoginMgmt"));
}

QString SchemaSingleton::getCorrectAttributeCase(const QString &attributeName)
{
    getAttributeList();
    QMutexLocker lock(&m_schemaLock);
    if (!attributesMap)
        return attributeName;
    const auto it = attributesMap->find(attributeName);
    // The key found carries the schema's spelling: asked for "OBJECTCLASS", a schema with
    // "objectClass" gives "objectClass".
    return it == attributesMap->end() ? attributeName : it->first;
}

// ---------------------------------------------------------------------------------------
// Property rows

const SchemaSingleton::Rows *SchemaSingleton::rowsOf(const std::optional<PropertyMap> &map, const QString &name) const
{
    // The pointer returned leads into the map itself. Callers must hold m_schemaLock from before
    // this call until they have finished with the rows, because setPropertyMaps can replace the
    // map.
    if (!map)
        return nullptr;
    const auto it = map->find(name);
    return it == map->end() ? nullptr : &it->second;
}

std::optional<QString> SchemaSingleton::getAttributeValue(const QString &attributeName, const QString &property) const
{
    QMutexLocker lock(&m_schemaLock);
    if (const Rows *rows = rowsOf(attributesMap, attributeName)) {
        for (const SchemaAttribute &row : *rows) {
            // The first matching row decides: if its value is null the answer is none, and later
            // rows of the same property are not tried.
            if (equalsIgnoreCase(row.getAttribute(), property))
                return row.getValue().isNull() ? std::nullopt : std::optional(row.getValue());
        }
    }
    return std::nullopt;
}

std::optional<QString> SchemaSingleton::getAttributeSyntax(const QString &attributeName) const
{
    std::optional<QString> syntax = getAttributeValue(attributeName, QStringLiteral("SYNTAX"));
    if (syntax) {
        // A bound on the value's length ("{32}") is no part of the syntax's name.
        const qsizetype brace = syntax->indexOf(QLatin1Char('{'));
        if (brace >= 0)
            syntax = syntax->left(brace).trimmed();
    }
    return syntax;
}

QStringList SchemaSingleton::getAttributeValueArray(const QString &attributeName, const QString &property) const
{
    // Null values are kept as entries here, whereas getAttributeValue reports them as absent.
    QMutexLocker lock(&m_schemaLock);
    QStringList values;
    if (const Rows *rows = rowsOf(attributesMap, attributeName)) {
        for (const SchemaAttribute &row : *rows) {
            if (equalsIgnoreCase(row.getAttribute(), property))
                values.append(row.getValue());
        }
    }
    return values;
}

browser::properties::AttributePropertiesDO SchemaSingleton::getAttributeProperties(const QString &attributeName) const
{
    QMutexLocker lock(&m_schemaLock);
    browser::properties::AttributePropertiesDO properties;
    const Rows *rows = rowsOf(attributesMap, attributeName);
    if (!rows)
        return properties;
    // Ties property names to members of the result, so one pass over the rows fills them all. The
    // names must match those written by ChildListSchemaAttributes; a row whose name is not in the
    // table, such as "ID", is skipped.
    const std::pair<const char *, std::optional<QString> browser::properties::AttributePropertiesDO::*> fields[] = {
        {"SYNTAX", &browser::properties::AttributePropertiesDO::syntax},
        {"SYNTAX Description", &browser::properties::AttributePropertiesDO::syntaxDesc},
        {"Usage", &browser::properties::AttributePropertiesDO::usage},
        {"Modifiable Attribute", &browser::properties::AttributePropertiesDO::modifiableAttribute},
        {"Collective Attribute", &browser::properties::AttributePropertiesDO::collectiveAttribute},
        {"Single Value Attribute", &browser::properties::AttributePropertiesDO::singleValueAttribute},
        {"Has Superior Attribute", &browser::properties::AttributePropertiesDO::hasSuperiroAttribute},
        {"Has Ordering Matching Rule", &browser::properties::AttributePropertiesDO::hasOrderingMatchingRule},
        {"Has Equality Matching Rule", &browser::properties::AttributePropertiesDO::hasEqualityMatchingRule},
        {"Has Substring Matching Rule", &browser::properties::AttributePropertiesDO::hasSubStringMatchingRule},
    };
    for (const SchemaAttribute &row : *rows) {
        // Blanks around the property name are ignored here, while the other look-ups compare it as
        // it stands.
        const QString property = row.getAttribute().trimmed();
        for (const auto &[name, field] : fields) {
            if (equalsIgnoreCase(property, QLatin1String(name))) {
                // If a property occurs in several rows the last one wins, unlike in
                // getAttributeValue.
                properties.*field = row.getValue().isNull() ? std::nullopt : std::optional(row.getValue());
                break;
            }
        }
    }
    return properties;
}

QStringList SchemaSingleton::getObjectClassAttributes(const QString &objectClassName, const QString &property) const
{
    QMutexLocker lock(&m_schemaLock);
    QStringList values;
    if (const Rows *rows = rowsOf(objectClassMap, objectClassName)) {
        for (const SchemaAttribute &row : *rows) {
            if (equalsIgnoreCase(row.getAttribute(), property))
                values.append(row.getValue());
        }
    }
    return values;
}

QStringList SchemaSingleton::getObjectClassAllAttributes(const QString &objectClassName, const QString &property) const
{
    QStringList names;
    // Goes from the class's rows to the attribute types they name: a "Required" row "cn" whose
    // type has the names "cn" and "commonName" adds both. An identifier that attributesMap does
    // not know adds nothing.
    for (const QString &identifier : getObjectClassAttributes(objectClassName, property)) {
        for (const QString &name : getAttributeValueArray(identifier, QStringLiteral("Name"))) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

std::optional<QString> SchemaSingleton::getObjectClassNameForAttribute(const QString &attributeName)
{
    QMutexLocker lock(&m_lock);
    // Built on first use and then kept. While the property maps are absent it stays empty, so a
    // later call tries again.
    if (attributeObjectClassMap.empty()) {
        QStringList classes;
        {
            // Just the class names are copied under the schema lock; the rows are then fetched
            // class by class, each call taking that lock briefly. m_lock is already held, which
            // keeps the required lock order.
            QMutexLocker schemaLock(&m_schemaLock);
            if (objectClassMap) {
                for (const auto &[name, rows] : *objectClassMap)
                    classes.append(name);
            }
        }
        for (const QString &className : std::as_const(classes)) {
            const QStringList listed = getObjectClassAttributes(className, QStringLiteral("Required"))
                                       + getObjectClassAttributes(className, QStringLiteral("Optional"));
            // Classes come in the map's order, ignoring letter case, so the joined text follows
            // it: "cn" listed by "person" and "device" becomes "device,person".
            for (const QString &attribute : listed) {
                auto it = attributeObjectClassMap.find(attribute);
                if (it == attributeObjectClassMap.end())
                    attributeObjectClassMap.emplace(attribute, className);
                else
                    it->second = concatenateString(it->second, className);
            }
        }
    }
    const auto it = attributeObjectClassMap.find(attributeName);
    if (it == attributeObjectClassMap.end())
        return std::nullopt;
    return it->second;
}

std::optional<QString> SchemaSingleton::getObjectClassNameForAttributes(const QString &attributeIdentifier)
{
    const QStringList names = getAttributeValueArray(attributeIdentifier, QStringLiteral("Name"));
    if (names.isEmpty())
        return std::nullopt;
    return getObjectClassNameForAttribute(names.first());
}

// ---------------------------------------------------------------------------------------
// Superclasses

QStringList SchemaSingleton::getSuperClassList(const QString &objectClassName)
{
    QMutexLocker lock(&m_lock);
    superClassList = QStringList();
    // Starting with the class itself keeps it out of its own ancestor list when a chain loops back
    // to it.
    QStringList visiting{objectClassName};
    getSuperClasses(objectClassName, visiting);
    return superClassList;
}

void SchemaSingleton::getSuperClasses(const QString &objectClassName)
{
    QMutexLocker lock(&m_lock);
    QStringList visiting{objectClassName};
    getSuperClasses(objectClassName, visiting);
}

void SchemaSingleton::getSuperClasses(const QString &objectClassName, QStringList &visited)
{
    // Works on a copied list of values, so the schema lock is not held during the recursion. The
    // caller must hold m_lock, which guards superClassList.
    for (const QString &superClass : getObjectClassAttributes(objectClassName, QStringLiteral("Super Class"))) {
        if (equalsIgnoreCase(superClass, QStringLiteral("top")))
            continue;
        // A schema whose superclass chain comes back to a class already walked would make
        // the walk endless: such a class is neither walked nor listed again.
        const bool seen = std::any_of(visited.cbegin(), visited.cend(),
                                      [&](const QString &v) { return equalsIgnoreCase(v, superClass); });
        if (seen)
            continue;
        // The list is shared by all branches of the walk, so an ancestor reached by two paths is
        // walked once.
        visited.append(superClass);
        // Recursing before appending puts distant ancestors first. For inetOrgPerson, the walk
        // goes to organizationalPerson and on to person, whose superclass "top" is skipped; person
        // is then appended first and organizationalPerson after it.
        getSuperClasses(superClass, visited);
        if (!superClassList.contains(superClass))
            superClassList.append(superClass);
    }
}

QString SchemaSingleton::concatenateString(const QString &first, const QString &second)
{
    return first + QLatin1Char(',') + second;
}

} // namespace ombrel::singletons
