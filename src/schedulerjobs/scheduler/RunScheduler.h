#pragma once

#include "export/ExportProgressDirect.h"
#include "export/reports/ReportMarkers.h"
#include "sql/SqlText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::schedulerjobs::scheduler {

class UnAttendedExportDO;

// One saved task run from start to end without a window, on the constructing thread: the
// task is found by name (ignoring case), its export runs through the step of its task code,
// the result mail goes out when the task asks for it, a temporary result file is deleted,
// and every step is written to the scheduler log and standard output. Every failing step
// adds its text to the run's error text and logs "Error Occured: " with it, so the log and
// the mail both show it.
class RunScheduler
{
public:
    // How the run ended, worst first.
    enum class Outcome {
        Completed,
        NoSuchTask,       // nothing ran, no end rule
        ExportFailed,     // the export (or the task code) failed; the mail still went out
        MailFailed        // the export ran, the mail could not be sent
    };

    explicit RunScheduler(const QString &jobName);
    ~RunScheduler();
    RunScheduler(const RunScheduler &) = delete;
    RunScheduler &operator=(const RunScheduler &) = delete;

    Outcome outcome() const;
    QString errorMessage() const { return m_errorMessage; }

    // One message to the scheduler log, then one line to standard output.
    static void writeOutput(const QString &text);

    // The connection whose settings stand in for the missing browser tab while a task runs.
    static QString schedulerConnectionName();

    // One of the fourteen task codes (compared exactly).
    static bool isTaskCode(const QString &code);

    // ---- statement routines ----
    // The count of entries a "count(*)" statement reports is asked for when the statement
    // matches this.
    static bool isCountStatement(const QString &statement);
    using ControlClause = sql::SqlText::Controls;
    // Splits "... add ldapcontrols("oid", 'oid')" into the statement and its identifiers (quotes
    // removed); a statement without the clause, or with it more than once, stays whole.
    static ControlClause splitControlClause(const QString &statement);
    // A statement read as the SQL export reads it, in the wizard and in a saved task: the
    // scope word at its end taken out, the controls clause split off, and a scope word written
    // just before that clause ("... where cn=a subtreescope add ldapcontrols(...)") read and
    // taken out too, never left to the parser as a condition. The word at the very end wins
    // when both are written; -1: no scope word.
    using ReadStatement = sql::SqlText::Statement;
    static ReadStatement readStatement(const QString &statement);
    // The three returning-attribute choices of an export page, read into (with DN, all user
    // attributes, operational attributes); any other text gives three false flags.
    struct AttributeChoice
    {
        bool withDn = false;
        bool allUserAttributes = false;
        bool operational = false;
    };
    static AttributeChoice readAttributeChoice(const QString &choice);
    // The temporary folder of tasks that only mail: "<home>/ombrelTempExport".
    static QString temporaryFolder();

private:
    void run(const QString &jobName);
    int callAppropriateExportProcess();
    // Decides the result file; fails when it may not be written (exists without the replace
    // switch, a date pattern that is no pattern).
    QString createFileName();
    // Creates this run's own temporary file in the folder ("MMddyyhhmmss" + the task's file
    // name) and returns its path; fails when none can be created.
    QString reserveTemporaryFile(const QString &folder, const QDateTime &now);
    void fail(const QString &text);
    // Keeps what an export job's result says of entries left out (for the mail), then throws
    // for a job that did not complete.
    void checkResult(const export_::ExportProgressDirect::Result &result);

    void exportPlain(const QString &code);
    int exportSql(const QString &code);
    int checkForCount(const QString &statement);
    std::shared_ptr<ldap::LDAPConnection> openSession(const std::shared_ptr<connection::ConnectionDO> &definition);
    // Loads the run's schema through its session and returns it. A statement is read against
    // it (the time words of its conditions, the DN of its FROM), as a tab reads a statement
    // against its own schema, so it is loaded before the statement is parsed. A server that
    // refuses the bind user its schema gives a warning and an empty schema: the run goes on
    // with what needs none. Other LDAP errors reach the caller.
    std::shared_ptr<singletons::SchemaSingleton> loadRunSchema(ldap::LDAPConnection &session);

    std::shared_ptr<UnAttendedExportDO> m_task;

    // The definition of the session the run opened last: the server and time limit its errors name.

    std::shared_ptr<connection::ConnectionDO> m_sessionDefinition;
    QString m_jobName;
    QString m_fileName;
    QString m_file;
    QString m_errorMessage;
    // The export's note of entries left out of the file, which the mail carries beside the count.
    QString m_leftOut;
    int m_scope = -1;
    export_::reports::ReportFlags m_flags;
    bool m_found = false;
    bool m_exportFailed = false;
    bool m_mailFailed = false;
};

} // namespace ombrel::schedulerjobs::scheduler
