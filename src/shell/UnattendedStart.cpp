#include "UnattendedStart.h"

#include "log/SchedulerLogListener.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"

#include "util/LogCategories.h"

namespace ombrel::shell {

void UnattendedStart::reportFailure(const QString &reason)
{
    qCWarning(util::lcLog).noquote() << reason;
    try {
        if (!singletons::ReadWriteFileSingleton::preferences().logToFile)
            return;
        log::SchedulerLogListener &log = log::SchedulerLogListener::instance();
        log.publishNewParagraph();
        log.publishMessage(reason);
        log.publicEndNewParagraph();
    } catch (const std::exception &e) {
        qCWarning(util::lcLog).noquote() << "The scheduler log could not be written:" << e.what();
    }
}

int UnattendedStart::run(const QString &taskName)
{
    return run(taskName, &UnattendedStart::reportFailure);
}

int UnattendedStart::run(const QString &taskName, const Reporter &report)
{
    try {
        singletons::ReadWriteFileSingleton::instance();
        singletons::UnattendedExportSingleton &tasks = singletons::UnattendedExportSingleton::instance();
        // A damaged list is no empty list: the scheduler must not hear "no such task".
        if (const auto &failure = tasks.loadFailure()) {
            report(QStringLiteral("The saved task \"%1\" could not be started: the task list \"%2\" could not be "
                                  "read: %3\n%4")
                       .arg(taskName, failure->file, failure->cause,
                            failure->keptAs.isEmpty()
                                ? QStringLiteral("It could not be moved aside and was left in place.")
                                : QStringLiteral("It was kept as \"%1\".").arg(failure->keptAs)));
            return CannotStart;
        }
        if (!tasks.jobExists(taskName)) {
            report(QStringLiteral("No saved task is named \"%1\".").arg(taskName));
            return NoSuchTask;
        }
        report(QStringLiteral("The saved task \"%1\" was not run: running saved tasks without a window is not in "
                              "this build yet.")
                   .arg(taskName));
        return RunsNotBuilt;
    } catch (const std::exception &e) {
        report(QStringLiteral("The saved task \"%1\" could not be started: %2")
                   .arg(taskName, QString::fromUtf8(e.what())));
        return CannotStart;
    }
}

} // namespace ombrel::shell
