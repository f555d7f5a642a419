#pragma once

#include "connection/ConnectionDO.h"
#include "sql/PageObject.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_ {

class AuditExportRun;
class ExportJob;
struct ExportSource;

// One export of an audit run: the interactive export of a statement (the same search stage
// and writer), without a window, reporting in the run's bars and labels. The exports of a
// run go one after another as one job on the job layer (AuditExportSequence); each takes the
// run's turn (the lock) while it works.
//
// With the turn it shows "Processing: " + its title and "Processing n of total", searches the
// browser's session, writes the file and shows "Processed n of total"; the last to finish has
// the run show its final status. A run cancelled while a job waits ends that job without a
// file; a run cancelled while it works stops its search and removes its unfinished file. A
// connect error cancels the run, opens the reconnect prompt and leaves no file.
class AuditExportJob : public std::enable_shared_from_this<AuditExportJob>
{
public:
    struct Arguments
    {
        sql::PageObject pageObject;
        // The export's file name (folder + stem + extension) and the DN switch.
        connection::ConnectionDO connectionDO;
        std::shared_ptr<browser::OmbrelBrowser> ombrelBrowser;
        QStringList additionalControls;
        // The statement with the search base filled in.
        QString originalSqlString;
        bool lastElement = false;
        // The export's position among the ticked exports, from 1.
        int processedCount = 1;
        // The export's title.
        QString processName;
    };

    AuditExportJob(const Arguments &arguments, std::shared_ptr<AuditExportRun> run);
    virtual ~AuditExportJob();

    // Runs the export on the calling thread (a worker): waits for the run's turn, exports,
    // and tells the run that it has ended, whatever happened.
    void runHere();
    // Runs this export alone as a job on the job layer (a run of several exports adds them
    // to one AuditExportSequence instead); returns at once.
    void start();

    QString fileName() const { return m_arguments.connectionDO.getExportFileName(); }

    static constexpr const char *FINALIZING_TEXT = "Finalizing Export, Please wait....";

protected:
    // The export of this format on `source`.
    virtual std::shared_ptr<ExportJob> createExport(const ExportSource &source) const = 0;
    // The search is over: the finalizing line.
    virtual void finalizing();
    // The file is written: the format's result line, if any.
    virtual void created(const ExportJob &job) = 0;

    const Arguments &arguments() const { return m_arguments; }
    AuditExportRun &run() const { return *m_run; }

private:
    void startUp();
    void exportFile();
    // The cancel clean-up: the last ticked export shows the run's final status.
    void closeForCancelled();

    Arguments m_arguments;
    std::shared_ptr<AuditExportRun> m_run;
};

} // namespace ombrel::export_
