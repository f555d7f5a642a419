#pragma once

#include "ldap/LDAPEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPException;
}

namespace ombrel::search {

// One search of a result tab or picker, run on the session it is given (never the tab in
// front): streams the entries, stops at the size limit, and keeps the outcome as state.
// Report markers among the control OIDs never reach the server.
class SearchRun
{
public:
    struct Request
    {
        QString base;
        int scope = 2;
        QString filter;
        QStringList attributes;
        int sizeLimit = 1000;        // 0: none
        QStringList controlOids;     // sent as non-critical controls without a value
        // What a result tab's attribute table reads of a selected entry: a statement's own
        // columns; absent for the connection's attribute list (and for a statement of "*").
        std::optional<QStringList> tableAttributes;
        // The search of a SELECT: a failure at its base is worded as the statement's
        // (SqlStatementRunner::searchBaseFailure).
        bool fromStatement = false;
    };
    struct Outcome
    {
        QList<ldap::LDAPEntry> entries;
        bool sizeLimitExceeded = false;
        bool cancelled = false;
        int resultCode = 0;          // 0 when the search ended normally (or at the size limit)
        QString error;               // the message for the user, with the server's text
    };

    // Runs the whole search (blocking; call it on a worker). cancel() from another thread
    // ends it with `cancelled` set.
    static Outcome run(const std::shared_ptr<ldap::LDAPConnection> &session, const Request &request,
                       const std::atomic<bool> *cancel = nullptr);

    // The control OIDs of a request with the program's report markers (pseudo OIDs that
    // only tell the report layout apart) removed.
    static QStringList sendableControls(const QStringList &oids);
    // A failed search as the user reads it: the result's text and the server's own words.
    static QString failureText(const ldap::LDAPException &failure);
    // Whether a search of this base and scope (0 base, 1 one level, 2 subtree) reaches the
    // entry of `dn` by where it lies, its filter aside: the base itself, the entries right
    // below it, or the base and everything below it. An empty or "RootDSE" base with a scope
    // other than base reaches every entry of the server (such a search reads every naming
    // context); with base scope only the root DSE, which is no entry. This is how a view
    // that shows a search's entries decides, after a rename or a move, whether the new DN is
    // still in its search; a base-scope read of the new DN with the view's filter then
    // decides whether the search still finds the entry.
    static bool reaches(const QString &base, int scope, const QString &dn);
};

} // namespace ombrel::search
