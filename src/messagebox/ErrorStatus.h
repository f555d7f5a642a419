#pragma once

#include "messagebox/ErrorReport.h"

#include "Status.h"

#include <QString>

#include <exception>
#include <optional>

namespace ombrel::ldap {
class LDAPException;
}
namespace ombrel::log {
class LogListener;
}

namespace ombrel::messagebox {

// The one way every part of the program reports a failure to the user:
// - the status: severity ERROR, plug-in id "Plug12", code 0 (or the caller's), the reason
//   of the failure as its message and a plain exception carrying the failure's full text
//   (for an LDAP failure its toString: result text, code, server message, matched DN). The
//   reason of an LDAP failure is the server's diagnostic message when it sent one, else the
//   text of the result code; the program's own failures (a file, a parse) give their own
//   message, without any result code;
// - the error dialog on the UI thread (posted there from a worker) titled after the
//   operation, with the failure's message (for an LDAP failure the result code's text) or a
//   sentence the caller chooses, then "Reason:" and the status's message, all severities
//   shown; the details list holds the full text;
// - for an operation of a connection tab, one line in the tab's log: prefix, "Error: ",
//   the message and "\n";
// - a lost connection (result code 91) met by an export or a browser operation opens the
//   reconnect prompt instead of the error dialog.
class ErrorStatus
{
public:
    static inline const QString pluginId = QStringLiteral("Plug12");
    // INFO, WARNING and ERROR: what the error dialog shows by default.
    static constexpr int allSeverities = Status::INFO | Status::WARNING | Status::ERROR;
    // The return code of "Abort" in the error dialog that offers it.
    static constexpr int abortCode = int(ErrorReport::ErrorAnswer::Abort);

    enum class LostConnection {
        OfferReconnect,  // exports and browser operations: the reconnect prompt
        ShowError,       // connection windows: the error dialog like any other failure
    };

    // The status of a failure with the given message and full text.
    static Status create(const QString &message, const QString &fullText, int code = 0);
    static Status create(const ldap::LDAPException &failure, int code = 0);
    // Any failure: an LDAP failure as above, the program's own by its message and full text,
    // others by their what().
    static Status create(const std::exception &failure, int code = 0);
    // The reason of an LDAP failure: the server's diagnostic message, or the result code's
    // text when the server sent none.
    static QString reasonOf(const ldap::LDAPException &failure);
    // What a failed write's line in the operation log says after "Error: ": the message, then
    // the server's own text where the message does not hold it yet, then the entry where one is
    // given and the message does not name it. A refusal thus reads in the log as in its box:
    //   Invalid Attribute Syntax: seeAlso: value #0 invalid per syntax - Entry: cn=x,dc=example,dc=com
    static QString failureLine(const QString &message, const ldap::LDAPException &failure,
                               const QString &entry = QString());

    // Reports a failure: the log line when a log is given, then the error dialog (or, for a
    // lost connection with OfferReconnect, the reconnect prompt). `message` replaces the
    // failure's message in the dialog only. Returns at once when called from a worker.
    static void report(const QString &title, const ldap::LDAPException &failure,
                       log::LogListener *log = nullptr,
                       LostConnection lostConnection = LostConnection::OfferReconnect,
                       const std::optional<QString> &message = std::nullopt);
    static void report(const QString &title, const std::exception &failure, log::LogListener *log = nullptr,
                       const std::optional<QString> &message = std::nullopt);

    // For an operation that can go on after a failure: the log line, then the error dialog
    // with "Abort", waiting for the answer (also from a worker). True when the user chose
    // "Abort". A lost connection opens the reconnect prompt instead and the operation goes on.
    static bool reportAndAskAbort(const QString &title, const ldap::LDAPException &failure,
                                  log::LogListener *log = nullptr,
                                  const std::optional<QString> &message = std::nullopt);

    // The log line of a failure: prefix, "Error: ", the message and "\n".
    static void logError(log::LogListener &log, const QString &message);
};

} // namespace ombrel::messagebox
