#pragma once

#include <QString>

#include <chrono>

namespace ombrel::schedulerjobs::scheduler {

// The unattended run of one saved task ("ombrel EXPORT <task>"): makes sure the process has a
// home folder (the account's own when HOME is unset), reads the settings and the task list,
// runs the task (RunScheduler) and turns its outcome into the process's exit status.
class OmbrelAdminReportsScheduler
{
public:
    // The exit statuses of a run; 0 to 2 are those of the program's start-up.
    enum ExitCode {
        TaskCompleted = 0,
        CannotStart = 1,     // no home folder, or the settings or the task list could not be read
        NoSuchTask = 2,      // no saved task has that name
        ExportFailed = 4,    // the export failed (the mail, when asked, still went out)
        MailFailed = 5,      // the export ran, the mail could not be sent
    };

    // Runs the task on the calling thread and returns the exit status.
    static int main(const QString &taskName);

    // How long a run waits for any reply of a server before it fails the run as "stopped
    // answering": 120 seconds, or the whole number of seconds in the environment variable
    // OMBREL_UNATTENDED_REPLY_TIMEOUT (read only here, by the unattended start).
    static constexpr int defaultReplySilenceSeconds = 120;
    static constexpr const char *replySilenceVariable = "OMBREL_UNATTENDED_REPLY_TIMEOUT";
    static std::chrono::seconds replySilenceLimit();

    // HOME, or the account's home folder when HOME is unset or empty (then set as HOME for
    // the whole process); empty when there is neither.
    static QString ensureHomeFolder();
};

} // namespace ombrel::schedulerjobs::scheduler
