#pragma once

#include "ldap/LDAPEntry.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ombrel::export_ {

// The text of statement files in the program's SQL dialect: a fixed comment header per kind,
// then one INSERT, UPDATE or DELETE statement per entry, lines ended by LF. Values are written
// as 'text' when they are printable ASCII, LDIF-safe and hold no quote or backslash, otherwise as
// Base64Encoded('...') of their bytes (always for attributes with a binary value editor).
// Operational attributes that the server maintains are never written; attributes that the
// entry's object classes require come first. The DN is written as sql::StatementDN writes it,
// so that the import reads every entry back under the DN the server holds.
class SqlStatementFormat
{
public:
    enum class Kind { Insert, Update, Delete };

    // The value editor of an attribute, and the attributes an object class requires.
    using EditorOf = std::function<QString(const QString &attributeName)>;
    using RequiredOf = std::function<QStringList(const QString &objectClass)>;

    static QString header(Kind kind);
    // The block of one entry (statement, two empty lines), or nothing for INSERT/UPDATE of an
    // entry without values.
    static QString statement(Kind kind, const ldap::LDAPEntry &entry, const EditorOf &editorOf,
                             const RequiredOf &requiredOf);
    // Whether an INSERT or UPDATE of the entry sets at least one value (a value that is not
    // empty, of an attribute the server does not maintain).
    static bool setsAValue(const ldap::LDAPEntry &entry);
    // The excluded names.
    static const QStringList &operationalAttr();
};

} // namespace ombrel::export_
