#pragma once

namespace ombrel::sql {

class JdbcLdapUpdateEntry;

// Carries out an UPDATE ENTRY: one modification list from the "do" clauses (add, replace,
// delete of whole attributes or of one value), applied to the named entry (base scope) or
// to every entry the scope and WHERE select, at once. The first refusal ends the run with a
// SQLNamingException naming the entry and the entries changed before it.
class UpdateEntry
{
public:
    // The number of entries modified (1 for base scope, 0 when nothing was found).
    int doUpdateEntryJldap(JdbcLdapUpdateEntry &statement);
};

} // namespace ombrel::sql
