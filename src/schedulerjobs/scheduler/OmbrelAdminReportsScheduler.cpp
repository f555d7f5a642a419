#include "OmbrelAdminReportsScheduler.h"

#include "RunScheduler.h"

#include "export/JobSetup.h"
#include "ldap/LDAPHandle.h"
#include "shell/UnattendedStart.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/OmbrelException.h"

#include <QByteArray>

#include <cstdio>

#include <pwd.h>
#include <unistd.h>

namespace ombrel::schedulerjobs::scheduler {

QString OmbrelAdminReportsScheduler::ensureHomeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return QString::fromLocal8Bit(home);
    const struct passwd *account = getpwuid(getuid());
    if (!account || !account->pw_dir || !*account->pw_dir)
        return {};
    qputenv("HOME", account->pw_dir);
    return QString::fromLocal8Bit(account->pw_dir);
}

std::chrono::seconds OmbrelAdminReportsScheduler::replySilenceLimit()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue(replySilenceVariable, &ok);
    return std::chrono::seconds(ok && seconds > 0 ? seconds : defaultReplySilenceSeconds);
}

int OmbrelAdminReportsScheduler::main(const QString &taskName)
{
    // No one is there to press Cancel: a server that accepts the connection and then stops
    // answering ends the run with a message naming it, instead of holding it (and every
    // cron run after it) forever. Connects are bounded by the session's connect time-out.
    ldap::LDAPHandle::setReplySilenceLimit(replySilenceLimit());
    if (ensureHomeFolder().isEmpty()) {
        std::fprintf(stderr, "The saved task \"%s\" could not be started: this account has no home folder, so "
                             "there are no settings and no saved tasks.\n",
                     qPrintable(taskName));
        return CannotStart;
    }
    try {
        // A run saves no task, and leaves a task list it cannot read where it is.
        singletons::UnattendedExportSingleton::setRunOnly(true);
        singletons::ReadWriteFileSingleton::instance();
        // A damaged task list is no empty list: the start-up's check reports it and the run
        // ends without claiming that the task does not exist.
        if (singletons::UnattendedExportSingleton::instance().loadFailure())
            return shell::UnattendedStart::run(taskName);

        // What a job reads of the program, as the window sets it up too: value editors and
        // time words answer from the run's own schema and the task's connection, since there
        // is no browser tab, in front or otherwise.
        export_::JobSetup::install(export_::JobSetup::Road::Unattended, &RunScheduler::schedulerConnectionName);

        RunScheduler run(taskName);
        switch (run.outcome()) {
        case RunScheduler::Outcome::Completed:
            return TaskCompleted;
        case RunScheduler::Outcome::NoSuchTask:
            return NoSuchTask;
        case RunScheduler::Outcome::ExportFailed:
            return ExportFailed;
        case RunScheduler::Outcome::MailFailed:
            return MailFailed;
        }
        return ExportFailed;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "The saved task \"%s\" could not be run: %s\n", qPrintable(taskName),
                     qPrintable(util::messageOf(e)));
        return CannotStart;
    }
}

} // namespace ombrel::schedulerjobs::scheduler
