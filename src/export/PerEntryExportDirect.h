#pragma once

#include "export/ExportProgressDirect.h"
#include "export/PerEntryExport.h"

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::sql {
class PageObject;
}

namespace ombrel::export_ {

// The saved-task form of the true-last-logon and nested-membership exports: no window, no
// prompt. The controllers are found through the task's session (ControllerDiscovery) and each
// is read on a session of its own from a copy of the task's definition; "Connecting to : " and
// "Disconnecting From : " + name go to the standard output. A controller that cannot be
// reached, refuses the bind or fails the search is left out and named ("Error: Results may
// be incorrect, unable to connect to: ..." in the log and on the standard output), and
// the run does not succeed. The outcome lines are the direct runner's ("File Created : ",
// "Number of Records Exported : ", "Error: <message>").
class PerEntryExportDirect
{
public:
    struct Task
    {
        sql::PageObject const *page = nullptr;
        // The file name, the entry count limit and the DN switch.
        connection::ConnectionDO const *exportDO = nullptr;
        // The task's bound session and its connection definition.
        std::shared_ptr<ldap::LDAPConnection> session;
        std::shared_ptr<const connection::ConnectionDO> connectionDO;
        PerEntryExport::Format format = PerEntryExport::Format::Csv;
        reports::ReportFlags flags;
        QString statement;
        // The controls of the statement's clause, its markers taken out: sent as the window
        // sends them.
        QStringList controlOids;
        // The CSV delimiter and quoting of the task.
        QString delimiter = QStringLiteral(",");
        bool quoteValues = true;
        // The task's "Export Operational Attributes" choice.
        bool exportOperationalAttributes = false;
        // The controllers to read, when the caller knows them; otherwise they are found
        // under the task's session.
        std::optional<PerEntryExport::Controllers> controllers;
    };

    static PerEntryExport::Policy policyFor(const Task &task);
    // Builds the job without running it (the controllers are found first for a merge).
    static std::shared_ptr<PerEntryExport> create(const Task &task);
    static ExportProgressDirect::Result run(const Task &task);
};

} // namespace ombrel::export_
