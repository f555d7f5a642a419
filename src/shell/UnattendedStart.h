#pragma once

#include <QString>

#include <functional>

namespace ombrel::shell {

// The run of one saved task from the command line ("ombrel EXPORT <task>"), without any
// window. The exit status tells the outcome; the reason of a failure goes to the error
// output and, while "Log to file" is on, to the scheduler log ("scheduler.txt").
class UnattendedStart
{
public:
    enum ExitCode {
        TaskCompleted = 0,
        CannotStart = 1,   // the settings or the task list could not be read
        NoSuchTask = 2,    // no saved task has that name (letter case included)
        RunsNotBuilt = 3,  // the task exists, but running saved tasks is not in this build yet
    };

    // Writes a failure's reason to the error output and the scheduler log.
    using Reporter = std::function<void(const QString &reason)>;

    // Loads the settings and the saved tasks and runs the named one. Waits for the run.
    static int run(const QString &taskName);
    static int run(const QString &taskName, const Reporter &report);
    // The default reporter.
    static void reportFailure(const QString &reason);
};

} // namespace ombrel::shell
