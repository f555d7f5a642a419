#pragma once

#include <QString>

#include <exception>

namespace ombrel::messagebox {

// The texts of a failure, the same for every operation that reports one:
// - failureMessage: what a user reads (a button caption's reason, a monitor's task name, the
//   error dialog's message): an LDAP failure's message (the text of its result code, or the
//   message the program gave it), otherwise the exception's own text;
// - failureDetails: the full text for the error output and the details of the error dialog (for
//   an LDAP failure: result text, code, server message, matched DN);
// - writeFailure: failureDetails on the error output.
QString failureMessage(const std::exception &failure);
QString failureDetails(const std::exception &failure);
void writeFailure(const std::exception &failure);

} // namespace ombrel::messagebox
