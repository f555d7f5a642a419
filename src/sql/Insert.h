#pragma once

namespace ombrel::sql {

class JdbcLdapInsert;

// Carries out an INSERT: one new entry with the statement's columns (repeated names give one
// attribute with several values, "Base64Encoded('...')" values their bytes) under the
// statement's DN completed with the connection's base DN. The directory's refusal comes as
// SQLNamingException naming the entry.
class Insert
{
public:
    static void doInsertJldap(const JdbcLdapInsert &statement);
};

} // namespace ombrel::sql
