#pragma once

#include "browser/properties/AttributePropertiesDO.h"
#include "util/IgnoreCaseComparator.h"
#include "util/misc/SchemaAttribute.h"

#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPSchema;
}

namespace ombrel::singletons {

// The schema of one directory server as the program uses it: the schema read from the
// server once, every attribute type and object class as rows of named properties
// ("Name", "SYNTAX", "Super Class", "Required" ...), the sorted name lists and the answers
// derived from them. Not process-wide despite its name: each browser tab, and each
// unattended run, has one for its own connection.
//
// Threads: a tab fills and reads its cache on the UI thread while progress operations and
// exports read it on workers. The cache's own lock covers the schema read, the attribute to
// object-class map and the superclass walk; the schema lock covers the property maps and the
// name lists, which are built once and then only read. Whoever needs both takes the cache's
// lock first; nothing that holds the schema lock asks for the cache's lock.
class SchemaSingleton
{
public:
    using Rows = QList<util::misc::SchemaAttribute>;
    // Keys ordered and found ignoring letter case.
    using PropertyMap = std::map<QString, Rows, util::IgnoreCaseComparator>;

    // The match types of the filter builders, in this order.
    static const QStringList filterOperationsArray;
    static const QStringList filterSearchTypeArray;

    SchemaSingleton();
    // A cache over a schema already read (the maps are filled by createObjectClassList).
    explicit SchemaSingleton(std::shared_ptr<const ldap::LDAPSchema> schema);
    SchemaSingleton(const SchemaSingleton &) = delete;
    SchemaSingleton &operator=(const SchemaSingleton &) = delete;

    // ---- reading the schema ----
    // The schema, read on first use from the subschema entry that the root DSE names.
    // An LDAP error reaches the caller and leaves the schema unread, so the next call reads
    // again.
    std::shared_ptr<const ldap::LDAPSchema> getSchema(ldap::LDAPConnection &connection);
    // The schema as read so far (nullptr before getSchema succeeded).
    std::shared_ptr<const ldap::LDAPSchema> schema() const;

    // The names of every element of a kind: "attributeTypes", "objectClasses",
    // "matchingRules" (letter case ignored) or "SYNTAX" (the syntax descriptions), sorted
    // by character code; empty for another kind or without a schema.
    QStringList ChildListSchema(const QString &kind) const;
    // The property rows of one element of a kind ("attributeTypes", "objectClasses",
    // "matchingRules" exactly, or "SYNTAX" in any letter case); absent when the schema has
    // no such element.
    std::optional<Rows> ChildListSchemaAttributes(const QString &kind, const QString &name) const;
    // Fills objectClassMap and attributesMap from the schema, once: an element with several
    // names is kept under each of them. Does nothing when the maps exist or no schema is read.
    void createObjectClassList();
    // The whole load of a tab or an unattended run: getSchema, createObjectClassList and
    // both name lists. LDAP errors reach the caller.
    void load(ldap::LDAPConnection &connection);
    // Puts the two property maps in place (a loader that builds its own rows).
    void setPropertyMaps(const PropertyMap &objectClassMap, const PropertyMap &attributesMap);

    // ---- look-ups ----
    // Sorted by character code (upper-case letters first); empty, and not kept, while the
    // maps are not filled.
    QStringList getAttributeList();
    QStringList getObjectClassList();
    // "objectclass" in the schema's own letter case (set by getAttributeList).
    QString getDnString() const;

    bool checkAttributeExist(const QString &attributeName);
    // Whether the schema has an object class of that name (letter case ignored).
    bool hasObjectClass(const QString &name) const;
    // The schema of an eDirectory server: it knows "ndspkiDirectory" or "ndapLoginMgmt".
    bool isEDirectory() const;
    // The schema's own spelling of the name (letter case ignored), else the name unchanged.
    QString getCorrectAttributeCase(const QString &attributeName);

    // The value of the attribute's first row with the property (letter case ignored).
    std::optional<QString> getAttributeValue(const QString &attributeName, const QString &property) const;
    QStringList getAttributeValueArray(const QString &attributeName, const QString &property) const;
    // The attribute's syntax OID as the editor and type maps know it: its "SYNTAX" row without
    // a length bound ("1.3.6.1.4.1.1466.115.121.1.50{32}" is "...1.50"); none when the schema
    // does not know the attribute.
    std::optional<QString> getAttributeSyntax(const QString &attributeName) const;
    browser::properties::AttributePropertiesDO getAttributeProperties(const QString &attributeName) const;

    QStringList getObjectClassAttributes(const QString &objectClassName, const QString &property) const;
    // Every name, aliases included, of the attribute types that the class's rows with the
    // property name; each once, in row order.
    QStringList getObjectClassAllAttributes(const QString &objectClassName, const QString &property) const;

    // The object classes that list the attribute as required or optional, joined with ",".
    std::optional<QString> getObjectClassNameForAttribute(const QString &attributeName);
    // The same for the first name of the attribute type that the identifier names.
    std::optional<QString> getObjectClassNameForAttributes(const QString &attributeIdentifier);

    // Every ancestor of the class once, most distant first, without the class and "top".
    // A superclass chain that loops back is followed only until it comes round.
    QStringList getSuperClassList(const QString &objectClassName);
    // The recursive step of the walk.
    void getSuperClasses(const QString &objectClassName);

    static QString concatenateString(const QString &first, const QString &second);

private:
    const Rows *rowsOf(const std::optional<PropertyMap> &map, const QString &name) const;
    QStringList buildNameList(const std::optional<PropertyMap> &map, bool remember);
    void getSuperClasses(const QString &objectClassName, QStringList &visiting);

    mutable QRecursiveMutex m_lock;        // the cache's own lock
    mutable QRecursiveMutex m_schemaLock;  // the lock of the schema object: maps and name lists

    std::shared_ptr<const ldap::LDAPSchema> m_schema;
    std::optional<PropertyMap> objectClassMap;
    std::optional<PropertyMap> attributesMap;
    std::map<QString, QString, util::IgnoreCaseComparator> attributeObjectClassMap;
    std::optional<QStringList> attributeList;
    std::optional<QStringList> objectClassList;
    QString dnString;
    QStringList superClassList;
};

} // namespace ombrel::singletons
