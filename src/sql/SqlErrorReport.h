#pragma once

#include <exception>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql {

// Reports a statement of a connection tab's SQL pane that failed, on the UI thread:
// - a lost connection (result code 91) opens only the reconnect prompt;
// - a statement the engine cannot read shows "SQL Syntax Error " with "Invalid SQL
//   Statement" as its reason;
// - any other failure, a directory error included, shows "Error Occured" with the failure's
//   reason (for a directory error the result code's text);
// each of the last two in an error dialog titled "SQL Error" and with one line in the tab's
// log ending "Error: Error Occured".
void reportStatementFailure(browser::OmbrelBrowser &browser, const std::exception &failure);

} // namespace ombrel::sql
