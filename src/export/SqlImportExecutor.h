#pragma once

#include <QString>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_ {

// Runs one statement of a statement file on a connection tab's engine connection, silently:
// no confirmation, no message box, no history record. Only INSERT, UPDATE (UPDATEADD,
// UPDATEREPLACE) and DELETE are accepted; updates and deletes must name the base scope (a
// statement without a scope word runs with base scope). Every refusal or failure is thrown as
// an LDAPException of result code 1 whose message names the cause.
class SqlImportExecutor
{
public:
    static void runSqlFromFile(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &statement);

    // The statement without its scope word and final semicolon, and the scope it named (0
    // base, 1 one level, 2 subtree; base when it names none).
    struct Scoped
    {
        QString text;
        int scope = 0;
    };
    static Scoped replaceScoreFromSql(const QString &statement);
};

} // namespace ombrel::export_
