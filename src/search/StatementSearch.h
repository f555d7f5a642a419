#pragma once

#include "SearchRun.h"

#include <QString>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::search {

// A SELECT of the SQL dialect turned into the search of a result tab: the controls clause
// split off, the scope word at its end read, a count(*) column noticed, and the rest parsed
// by the SQL engine into base, filter and attributes.
class StatementSearch
{
public:
    struct Prepared
    {
        SearchRun::Request request;
        bool count = false;
        QString error;       // the engine's message when the statement does not parse
    };

    // `scope`: the scope when the statement names none. `connectionName`: the tab the
    // statement runs for, whose schema and server kind decide how time words are written
    // (empty: a run without a tab).
    static Prepared prepare(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &statement,
                            int scope, int sizeLimit, const QString &connectionName = QString());
    // The number of entries the request finds, counted as the export of it would read them
    // (export_::ExportCount: every naming context for an empty or "RootDSE" base, no entry
    // limit; `eDirectory`: in one piece, as exports read such a server). Blocking (call it on
    // a worker); a set `cancel` flag ends it.
    struct Counted
    {
        qint64 count = -1;   // -1 when the search failed (see error)
        int resultCode = 0;  // the failure's result code
        QString error;       // the failure for the user, with the server's words
    };
    static Counted count(const std::shared_ptr<ldap::LDAPConnection> &session, const SearchRun::Request &request,
                         bool eDirectory, const std::atomic<bool> *cancel = nullptr);
    static QString countText(qint64 count);   // "Total item(s) found: N       "
};

} // namespace ombrel::search
