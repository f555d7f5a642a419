#pragma once

#include "sql/AddPattern.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <variant>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPSchema;
}

namespace ombrel::sql {

// A table of the driver surface: a name for a search base, a scope and object classes, whose
// columns are the attributes of those classes as the server's schema declares them (the
// superiors' first, each attribute once, "top" left out), and whose add patterns guide INSERT.
class TableDef
{
public:
    // One column row: keys in a fixed order ("TABLE_CAT" ... "SCOPE_DATA_TYPE"); an absent
    // value is an invalid QVariant.
    using ColumnRow = QList<QPair<QString, QVariant>>;
    // The tree of add patterns: attribute name to a further level or to the pattern.
    struct PatternNode;
    using PatternMap = QMap<QString, std::shared_ptr<PatternNode>>;
    struct PatternNode
    {
        std::variant<PatternMap, AddPattern> value;
    };

    // Reads the schema over the session; throws ldap::LDAPException when it cannot, and
    // SQLException for an object class the schema does not know.
    TableDef(const QString &name, const QString &base, const QString &scope, const QStringList &objectClasses,
             ldap::LDAPConnection &session, const PatternMap &addPatterns);
    // The same with a schema already read.
    TableDef(const QString &name, const QString &base, const QString &scope, const QStringList &objectClasses,
             const ldap::LDAPSchema &schema, const PatternMap &addPatterns);

    QString getName() const { return name; }
    QString getBase() const { return dn; }
    // scope + ";" + base: what a statement writes in place of a base.
    QString getScopeBase() const { return combined; }
    const QList<ColumnRow> &getTable() const { return metadata; }
    const PatternMap &getAddPatterns() const { return addPatterns; }

    // The SQL type code (12, -2, 4) of an attribute syntax (a length bound is ignored), -1
    // when the syntax is not in the table; and its type name.
    static int getType(const QString &syntax);
    static std::optional<QString> getTypeName(const QString &syntax);
    // The value of a key of a column row (an invalid QVariant when absent).
    static QVariant value(const ColumnRow &row, const QString &key);

private:
    void build(const QStringList &objectClasses, const ldap::LDAPSchema &schema);

    QString dn;
    QString scope;
    QString combined;
    QList<ColumnRow> metadata;
    QString name;
    PatternMap addPatterns;
};

} // namespace ombrel::sql
