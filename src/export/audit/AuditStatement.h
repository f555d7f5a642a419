#pragma once

#include "export/reports/ReportMarkers.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::sql {
class JndiLdapConnection;
}

namespace ombrel::export_ {
class AuditExportJob;
class AuditExportRun;
}

namespace ombrel::export_::audit {

class AuditControllerErrors;

// One canned export of an audit run made ready for its job: the file it writes, the statement
// with the search base filled in, the scope taken from its end, the control OIDs of its
// "add ldapcontrols(...)" clause and the report marker that chooses the job.
class AuditStatement
{
public:
    enum class JobKind { Plain, MultiController, Nested };

    static inline const QString searchBaseToReplace = QStringLiteral("$SEARCHBASE$");
    static inline const QString notSelectMessage = QStringLiteral("Statemet must be select statement");

    QString fileName;           // folder + separator + stem + ".pdf" / ".xls"
    QString originalSqlString;  // the statement with the search base filled in
    QString statement;          // without scope word and controls clause, date words resolved
    int scope = -1;             // 0 base, 1 one level, 2 subtree, -1 none
    std::optional<QStringList> oidList;  // the clause's OIDs as written
    reports::ReportFlags flags;
    QStringList controls;       // the OIDs sent to the server: no marker among them
    JobKind job = JobKind::Plain;

    // Prepares a catalogue statement; throws std::runtime_error with notSelectMessage when it
    // is no SELECT.
    static AuditStatement process(const QString &statement, const QString &searchBase, const QString &folder,
                                  const QString &fileStem, bool pdf);

    // Parses the prepared statement on the engine connection and makes its export on the
    // run (not started: the run's exports go one after another, AuditExportSequence).
    // Failures of the parse throw.
    std::shared_ptr<AuditExportJob> createJob(sql::JndiLdapConnection *connection,
                                          const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                          const std::shared_ptr<AuditExportRun> &run,
                                          const std::shared_ptr<AuditControllerErrors> &controllerErrors, bool pdf,
                                          bool lastElement, int number, const QString &caption) const;
};

} // namespace ombrel::export_::audit
