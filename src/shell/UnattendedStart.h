#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
        WrongCommandLine = 64, // a command line the program does not know (the usage text tells)
        NoDisplay = 69,        // the window was asked for, but there is no display to show it on
    };

    // What a command line (the arguments after the program's name) asks for. Only the
    // interactive program and a sample need a display; every other use answers without one.
    enum class CommandLineUse {
        Interactive, // no arguments (or only the GUI toolkit's own options)
        RunTask,     // exactly "EXPORT" and a task name
        Help,        // --help, -h
        Version,     // --version, -v
        Sample,      // --sample ... (the developer entry to the sample programs)
        Wrong        // anything else: the usage text on the error output
    };
    static CommandLineUse commandLineUse(const QStringList &arguments);
    // The usage text, for `program` as the program's name; ends with a line end.
    static QString usageText(const QString &program);
    // Whether the window has somewhere to go: a display (X or Wayland) in the environment,
    // a platform named in QT_QPA_PLATFORM, or the GUI toolkit's -platform or -display option.
    static bool hasDisplay(const QStringList &arguments);
    // The one line that says the window needs a display; ends with a line end.
    static QString noDisplayText(const QString &program);
    // Whether the display that hasDisplay() found answers, asked before the GUI toolkit starts
    // (which aborts on a display that does not): the X display (the -display option, else
    // DISPLAY) answers when a connection to it is accepted, a Wayland display when its socket
    // ($XDG_RUNTIME_DIR/$WAYLAND_DISPLAY) accepts one; either is enough. A platform named by
    // QT_QPA_PLATFORM or -platform is taken as it stands. Answers the name of the display that
    // was asked and did not answer, or nothing. May wait as long as connecting to the display
    // takes.
    static std::optional<QString> silentDisplay(const QStringList &arguments);
    // The one line that says the display does not answer; ends with a line end.
    static QString silentDisplayText(const QString &program, const QString &display);
    // The edition's name and the version that About shows, e.g. "Ombrel Admin And Reports 6.10".
    static QString versionText();

    // Writes a failure's reason to the error output and the scheduler log.
    using Reporter = std::function<void(const QString &reason)>;

    // Runs an existing saved task to its end and answers the exit status. The program
    // installs it at start-up (the scheduler's run of a task, which lives above this layer).
    using TaskRunner = std::function<int(const QString &taskName)>;
    static void installTaskRunner(TaskRunner runner);

    // Loads the settings and the saved tasks and runs the named one with the installed
    // runner. Waits for the run. Without a runner (a set-up fault) the task is not run and
    // the reason says so.
    static int run(const QString &taskName);
    static int run(const QString &taskName, const Reporter &report);
    // The default reporter.
    static void reportFailure(const QString &reason);
};

} // namespace ombrel::shell
