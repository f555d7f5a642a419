#pragma once

#include <QString>

#include <exception>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql {

// Reports a statement of a connection tab (its SQL pane or a report) that failed, on the UI
// thread:
// - a lost connection (result code 91) opens only the reconnect prompt;
// - a read past the statement's end shows "SQL Syntax Error " with "Invalid SQL Statement"
//   as its reason;
// - any other failure shows "Error Occured" with its own reason: the engine's message (which
//   names the attribute, the DN or the clause), for a directory error the server's words or
//   the result code's text;
// each of the last two in an error dialog titled "SQL Error" and with one line in the tab's
// log: "Error: " and the reason, then for a directory failure of a write the entry it was for
// (`entry`, when given) as every refused write's line names it (ErrorStatus::failureLine).
void reportStatementFailure(browser::OmbrelBrowser &browser, const std::exception &failure,
                            const QString &entry = QString());
// The reason that report gives for a failure.
QString statementFailureReason(const std::exception &failure);

} // namespace ombrel::sql
