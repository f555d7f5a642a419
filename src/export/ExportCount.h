#pragma once

#include "export/ExportJob.h"

#include <atomic>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::export_ {

// The count of a count(*) statement, on every road (the SQL pane, the Reports and predefined
// searches menus, a saved task): the number of entries an export of the same search writes,
// read the way the export reads them (every naming context of the server for the whole
// directory, page by page, the same controls, references passed over) with the DNs alone and
// no entry count limit, so that a count is never cut at the connection's limit.
//
// Unlike an export, a count has no partial result to keep: every directory failure (a base
// that does not exist, a refused control, a limit of the server, a lost connection) is thrown
// as the ldap::LDAPException it is, and `counted` holds the entries counted until then.
class ExportCount
{
public:
    // Blocking (call it on a worker, or in the unattended run). A set `cancel` flag abandons
    // the search; the count so far is returned.
    static qint64 run(ldap::LDAPConnection &session, ExportSearch search, bool eDirectory,
                      const std::atomic<bool> *cancel = nullptr, qint64 *counted = nullptr);
};

} // namespace ombrel::export_
