/*
 * Builds, from an LDAP schema, the column metadata by which a set of object classes can be read as
 * an SQL table. Both constructors store the name, base, scope and add patterns and then run build,
 * which walks the classes, superiors first, and appends one ColumnRow to metadata per attribute.
 * The syntax of each attribute goes through getTypeName and getType, which share one static map
 * from syntax to type name. The rows hold copies of the schema's strings, so the schema is needed
 * only while the constructor runs.
 */
#include "TableDef.h"

#include "ldap/LDAPSchema.h"
#include "sql/SQLException.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace ombrel::sql {

namespace {

// Keys are whole syntax OIDs, besides "name", which is met when an attribute has no syntax of its
// own and build looks up its superior's name instead. The map is filled once, on the first call,
// and only read afterwards, so iterators into it stay valid.
const QHash<QString, QString> &syntaxToSQL()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QString prefix = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.");
        // Each n completes the prefix: 15 gives "1.3.6.1.4.1.1466.115.121.1.15", a VARCHAR. The
        // three lists must share no number, since a later insert would replace the earlier type.
        for (int n : {3, 6, 7, 11, 12, 14, 15, 16, 17, 21, 22, 24, 25, 26, 30, 31, 33, 34, 35, 37, 38, 39, 41, 43, 44,
                      50, 51, 53, 54})
            t.insert(prefix + QString::number(n), QStringLiteral("VARCHAR"));
        for (int n : {5, 8, 9, 10, 23, 28, 40})
            t.insert(prefix + QString::number(n), QStringLiteral("BINARY"));
        for (int n : {27, 36})
            t.insert(prefix + QString::number(n), QStringLiteral("INTEGER"));
        t.insert(QStringLiteral("name"), QStringLiteral("VARCHAR"));
        t.insert(QStringLiteral("1.2.840.113556.1.4.905"), QStringLiteral("VARCHAR"));
        t.insert(QStringLiteral("1.2.840.113556.1.4.903"), QStringLiteral("BINARY"));
        t.insert(QStringLiteral("1.2.840.113556.1.4.907"), QStringLiteral("BINARY"));
        t.insert(QStringLiteral("1.2.840.113556.1.4.906"), QStringLiteral("INTEGER"));
        return t;
    }();
    return table;
}

} // namespace

std::optional<QString> TableDef::getTypeName(const QString &syntax)
{
    // Cuts off a length bound: "1.3.6.1.4.1.1466.115.121.1.15{256}" is looked up as the part
    // before the brace. A syntax without a brace passes unchanged, and a null one finds nothing.
    const QString key = syntax.section(QLatin1Char('{'), 0, 0);
    const auto it = syntaxToSQL().constFind(key);
    if (it == syntaxToSQL().constEnd())
        return std::nullopt;
    return it.value();
}

int TableDef::getType(const QString &syntax)
{
    const std::optional<QString> name = getTypeName(syntax);
    if (!name)
        return -1;
    if (*name == QLatin1String("VARCHAR"))
        return 12;
    if (*name == QLatin1String("BINARY"))
        return -2;
    // INTEGER is what remains, as the map holds just three type names. A fourth name would need
    // its own test above, or it would be reported as 4.
    return 4;
}

// Scans the pairs in order and compares keys exactly, case included. An unknown key and a key
// stored without a value, such as "TABLE_CAT", both give an invalid QVariant, so the result does
// not tell them apart.
QVariant TableDef::value(const ColumnRow &row, const QString &key)
{
    for (const auto &pair : row) {
        if (pair.first == key)
            return pair.second;
    }
    return {};
}

// The parameters hide the members of the same name, so combined is made from the arguments:
// "subtreescope" and "o=x" give "subtreescope;o=x". build reads the member name, which is set by
// the time the body runs.
TableDef::TableDef(const QString &name, const QString &base, const QString &scope, const QStringList &objectClasses,
                   ldap::LDAPConnection &session, const PatternMap &addPatterns)
    : dn(base), scope(scope), combined(scope + QLatin1Char(';') + base), name(name), addPatterns(addPatterns)
{
    const auto schema = ldap::LDAPSchema::fetchSchema(session, ldap::LDAPSchema::getSchemaDN(session));
    build(objectClasses, *schema);
}

TableDef::TableDef(const QString &name, const QString &base, const QString &scope, const QStringList &objectClasses,
                   const ldap::LDAPSchema &schema, const PatternMap &addPatterns)
    : dn(base), scope(scope), combined(scope + QLatin1Char(';') + base), name(name), addPatterns(addPatterns)
{
    build(objectClasses, schema);
}

// An unknown class or attribute throws out of here. As build runs inside a constructor, no
// half-filled TableDef is left behind.
void TableDef::build(const QStringList &objectClasses, const ldap::LDAPSchema &schema)
{
    // Having "top" in the set from the start ends the walk up the superiors there, and skips it
    // when a caller lists it too.
    QSet<QString> classesDone{QStringLiteral("top")};
    QSet<QString> attributesDone;
    int counter = 0;
    auto addColumns = [&](const QStringList &attributes, bool required) {
        for (const QString &attributeName : attributes) {
            const ldap::LDAPSchema::AttributeType *type = schema.getAttributeSchema(attributeName);
            if (!type || type->names.isEmpty())
                throw SQLException(QStringLiteral("Attribute not in the schema: ") + attributeName);
            // The first name of a type stands for all its aliases, so two names of one type give
            // one column. The first mention wins: its nullability stays when a later class lists
            // the attribute again.
            const QString column = type->names.first();
            if (attributesDone.contains(column))
                continue;
            // Counted after the duplicate test, so that ORDINAL_POSITION runs 1, 2, 3 without
            // gaps.
            ++counter;
            // An attribute without its own syntax inherits its superior's (named by it).
            const QString syntax = type->syntaxString.isNull() ? type->superior : type->syntaxString;
            const std::optional<QString> typeName = getTypeName(syntax);
            // The size fields are the same for each column: COLUMN_SIZE is 255 whatever bound the
            // syntax carries. A syntax the map does not hold gives DATA_TYPE -1 and an invalid
            // TYPE_NAME.
            ColumnRow row;
            row << qMakePair(QStringLiteral("TABLE_CAT"), QVariant()) << qMakePair(QStringLiteral("TABLE_SCHEM"), QVariant())
                << qMakePair(QStringLiteral("TABLE_NAME"), QVariant(name))
                << qMakePair(QStringLiteral("COLUMN_NAME"), QVariant(column))
                << qMakePair(QStringLiteral("DATA_TYPE"), QVariant(getType(syntax)))
                << qMakePair(QStringLiteral("TYPE_NAME"), typeName ? QVariant(*typeName) : QVariant())
                << qMakePair(QStringLiteral("COLUMN_SIZE"), QVariant(255))
                << qMakePair(QStringLiteral("BUFFER_LENGTH"), QVariant(0))
                << qMakePair(QStringLiteral("DECIMAL_DIGITS"), QVariant(10))
                << qMakePair(QStringLiteral("NUM_PREC_RADIX"), QVariant(10))
                << qMakePair(QStringLiteral("NULLABLE"),
                             QVariant(required ? QStringLiteral("columnNoNulls ") : QStringLiteral("columnNullable")))
                << qMakePair(QStringLiteral("REMARKS"),
                             type->description.isEmpty() ? QVariant() : QVariant(type->description))
                << qMakePair(QStringLiteral("COLUMN_DEF"), QVariant())
                << qMakePair(QStringLiteral("SQL_DATA_TYPE"), QVariant(0))
                << qMakePair(QStringLiteral("SQL_DATETIME_SUB"), QVariant(0))
                << qMakePair(QStringLiteral("CHAR_OCTET_LENGTH"), QVariant(255))
                << qMakePair(QStringLiteral("ORDINAL_POSITION"), QVariant(counter))
                << qMakePair(QStringLiteral("IS_NULLABLE"), QVariant(required ? QStringLiteral("NO") : QStringLiteral("YES")))
                << qMakePair(QStringLiteral("SCOPE_CATALOG"), QVariant()) << qMakePair(QStringLiteral("SCOPE_TABLE"), QVariant())
                << qMakePair(QStringLiteral("SCOPE_DATA_TYPE"), QVariant());
            metadata << row;
            attributesDone.insert(column);
        }
    };
    // Held in a std::function because the lambda calls itself by name, which one declared with
    // auto could not do.
    std::function<void(const QString &)> handle = [&](const QString &className) {
        if (classesDone.contains(className))
            return;
        const ldap::LDAPSchema::ObjectClass *oc = schema.getObjectClassSchema(className);
        if (!oc)
            throw SQLException(QStringLiteral("Object class not in the schema: ") + className);
        // Recursing before adding this class's own columns puts inherited columns first. A
        // superior the schema does not know throws just as a listed class does.
        for (const QString &superior : oc->superiors)
            handle(superior);
        addColumns(oc->optional, false);
        addColumns(oc->required, true);
        classesDone.insert(className);
    };
    // Trimmed, so that a name with blanks around it, as left by splitting "top, person" at the
    // comma, is still found in the schema.
    for (const QString &className : objectClasses)
        handle(className.trimmed());
}

} // namespace ombrel::sql
