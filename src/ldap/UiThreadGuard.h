#pragma once

#include <QByteArrayList>

namespace ombrel::ldap {

// The UI thread never waits for a server. Every blocking operation of a session (connect,
// bind, search, the reads of a search's results, read, add, modify, rename, delete, extended
// operations) calls check() on entry; on the thread of a widget application's QApplication it
// is a fault, reported with the chain of callers that led there. A call that the executable's
// own code makes through non-widget code alone (a test seeding entries or reading back what a
// dialog wrote, a test running a job on its own thread) is not: only calls reached through the
// widget library or Qt's event loop are program code reached from widgets. Test code that must
// go through those on purpose says so with AllowDirectoryCallsOnThisThread.
//
// The check is off unless the environment variable OMBREL_UI_THREAD_GUARD is set when the first
// check runs: "fatal" ends the process at the first fault (qFatal); "record" (what the tests of
// widgets run with) reports each fault at once and, when the process ends, turns its exit code
// into a failure; any other value reports each fault as a warning and nothing more. The program
// as shipped never sets it.
class UiThreadGuard
{
public:
    // `operation` names the session operation ("LDAPConnection::search").
    static void check(const char *operation);
    // The number of faults found so far, and the reports (the operation and its callers) of
    // those from number `first` on, which are then no longer counted: for a test that makes a
    // fault on purpose.
    static qsizetype faultCount();
    static QByteArrayList takeFaultsFrom(qsizetype first);
};

// Code that knowingly talks to a directory on the UI thread while the scope lives: a test's own
// set-up and read-back (seeding entries, reading back what a dialog wrote). Program code never
// uses it. Scopes nest; a scope belongs to the thread that makes it.
class AllowDirectoryCallsOnThisThread
{
public:
    AllowDirectoryCallsOnThisThread();
    ~AllowDirectoryCallsOnThisThread();
    AllowDirectoryCallsOnThisThread(const AllowDirectoryCallsOnThisThread &) = delete;
    AllowDirectoryCallsOnThisThread &operator=(const AllowDirectoryCallsOnThisThread &) = delete;
};

} // namespace ombrel::ldap
