#pragma once

#include <QString>

namespace ombrel::sql {

// A DN as every writer of statement text puts it into a statement (files, copy menus, the
// spreadsheet layout's SELECT): the same DN for the server (RFC 4514), spelt so that the
// statement reader reads it back whole. What the reader would take for part of the statement
// is written as its hexadecimal escape: an apostrophe "\27", a double quote "\22", ";" "\3B",
// the parentheses "\28" "\29", control characters and blanks other than the space (line
// breaks "\0A" "\0D"), an escaped blank "\20", and the first letter of a word of the dialect
// standing on its own (a scope word, WHERE, SET, FROM, VALUES, ORDER, GROUP, HAVING, the
// controls clause, the time words): "cn=x basescope" is written "cn=x \62asescope"; a time
// word is read inside longer words too, so its first letter is escaped wherever it stands.
// Escapes already in the DN stay as they are, except those of the characters above.
class StatementDN
{
public:
    static QString written(const QString &dn);
};

} // namespace ombrel::sql
