#pragma once

#include <QLoggingCategory>

namespace ombrel::util {

// The program's diagnostic lines, one category per area. All but "ombrel.shown" are on by
// default; a user or a test turns them off with QT_LOGGING_RULES (e.g. "ombrel.cert=false")
// and a test expects a line with QTest::ignoreMessage. Lines the program prints for the user
// on the console use qCInfo (standard output); failures use qCWarning (standard error).
Q_DECLARE_LOGGING_CATEGORY(lcLdap)        // "ombrel.ldap": sessions, connects, referrals, listings
Q_DECLARE_LOGGING_CATEGORY(lcSettings)    // "ombrel.settings": settings, history and task files
Q_DECLARE_LOGGING_CATEGORY(lcCert)        // "ombrel.cert": key stores, trust decisions, certificates
Q_DECLARE_LOGGING_CATEGORY(lcAsn1)        // "ombrel.asn1": the DER decoder's traces
Q_DECLARE_LOGGING_CATEGORY(lcLog)         // "ombrel.log": the connection and scheduler logs, console trace
Q_DECLARE_LOGGING_CATEGORY(lcUtil)        // "ombrel.util": value conversions, the thread watchdog
Q_DECLARE_LOGGING_CATEGORY(lcMessage)     // "ombrel.message": messages that no window shows
// "ombrel.shown": a copy of what a message box shows the user. Off unless switched on
// (QT_LOGGING_RULES="ombrel.shown=true"): the window has told the user already, and the
// error output is kept for what no window shows.
Q_DECLARE_LOGGING_CATEGORY(lcShown)

// Installs the console output of the interactive and the unattended program: lines of the
// "ombrel.*" categories are written as they are (no category prefix), info and debug lines on
// standard output, warnings and worse on standard error, each line in one piece. Lines of
// other categories go to the handler that was installed before, which is returned.
QtMessageHandler installConsoleMessageHandler();

} // namespace ombrel::util
