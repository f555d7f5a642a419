#pragma once

#include <QString>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_ {

// The lines of the file a statement was read from (0: not from a file).
struct SqlFileLines
{
    int first = 0;
    int last = 0;
    // False: the file ended inside the statement (no ";", or no scope word for an UPDATE or
    // DELETE); it is refused, naming it, and nothing is sent.
    bool ended = true;
};

// Runs one statement of a statement file on a connection tab's engine connection, silently:
// no confirmation, no message box, no history record. Only INSERT, UPDATE (UPDATEADD,
// UPDATEREPLACE) and DELETE are accepted; updates and deletes may name no other scope than
// the base scope, wherever the statement names one (its scope word, between DELETE and FROM,
// before an UPDATE's base): a statement without a scope word runs with base scope. A statement that names no DN is
// refused before anything is sent: in a file nobody sees the base that a blank DN would stand
// for. A failure of an INSERT or DELETE in the directory is thrown as the server gave it (its
// result code, message and matched DN); every other refusal or failure is thrown as an
// LDAPException of result code 1 whose message names the cause. A request that went out and got
// no answer (Cancel, the silence bound, a lost connection) is thrown still marked unanswered,
// its message saying so and naming the request and its entry.
class SqlImportExecutor
{
public:
    // lineNumber: the statement's line in its file, named in the refusal of a blank DN (0:
    // not known). Returns the DN of the entry the statement wrote: the one an INSERT added, a
    // DELETE removed or an UPDATE changed.
    using FileLines = SqlFileLines;
    // `lines`: named in the refusal of a row that holds two statements run together.
    // `sentFor` (when given) receives the DN of the statement's entry as its request goes out,
    // so that a caller knows which entry a request without an answer may have changed.
    static QString runSqlFromFile(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &statement,
                                  int lineNumber = 0, FileLines lines = FileLines(),
                                  QString *sentFor = nullptr);
    // The refusal of a statement without a DN.
    static QString noDnMessage(int lineNumber);
};

} // namespace ombrel::export_
