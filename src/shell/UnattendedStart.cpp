/*
 * Works out what a command line asks for, finds out whether a display can be reached, words the
 * messages for these cases, and runs a saved export task without a window. The task path needs
 * installTaskRunner to be called before run. run looks the name up in the saved tasks and hands it
 * to the installed runner, whose number it returns. Failures go to a Reporter, by default
 * reportFailure, which writes to the log category and, if the settings ask for it, to the
 * scheduler log.
 */
#include "UnattendedStart.h"

#include "StaticVersion.h"

#include "log/SchedulerLogListener.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SettingsFile.h"
#include "singletons/UnattendedExportSingleton.h"

#include "util/LogCategories.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace ombrel::shell {

// The first match wins, and whatever no test claims ends in the option loop. "EXPORT" with no task
// name or with two gets that far and is Wrong there, because it has no leading dash.
UnattendedStart::CommandLineUse UnattendedStart::commandLineUse(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return CommandLineUse::Interactive;
    const QString &first = arguments.first();
    if (arguments.size() == 2 && first == QLatin1String("EXPORT"))
        return CommandLineUse::RunTask;
    // Matched whatever follows it, because a sample takes a name and arguments of its own.
    if (first == QLatin1String("--sample"))
        return CommandLineUse::Sample;
    if (arguments.size() == 1 && (first == QLatin1String("--help") || first == QLatin1String("-h")))
        return CommandLineUse::Help;
    if (arguments.size() == 1 && (first == QLatin1String("--version") || first == QLatin1String("-v")))
        return CommandLineUse::Version;
    // The GUI toolkit's own options start the window as they always did.
    static const QStringList withValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"), QStringLiteral("title"),          QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),     QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("display"),  QStringLiteral("name"),               QStringLiteral("session"),
        QStringLiteral("fontengine")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
    // Every remaining argument has to be a known option or the value of one. "-platform xcb -sync"
    // gives Interactive: xcb is taken as the value of platform, and sync stands alone. "-platform"
    // at the end is Wrong, since its value is missing.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments.at(i);
        if (!option.startsWith(QLatin1Char('-')))
            return CommandLineUse::Wrong;
        // The toolkit takes its options with one dash or two, so both are cut off before the name
        // is compared.
        option.remove(0, option.startsWith(QLatin1String("--")) ? 2 : 1);
        if (flags.contains(option) || option.startsWith(QLatin1String("qmljsdebugger=")))
            continue;
        if (!withValue.contains(option) || i + 1 >= arguments.size())
            return CommandLineUse::Wrong;
        // Steps over the value without looking at it, so a value may itself begin with a dash.
        ++i;
    }
    return CommandLineUse::Interactive;
}

// Asks only whether a display or platform is named and connects to nothing; silentDisplay does the
// connecting. A chosen platform counts too, because one such as offscreen needs no display.
bool UnattendedStart::hasDisplay(const QStringList &arguments)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    // Stops one short of the end, so an option without a value after it does not count.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        QString option = arguments.at(i);
        option.remove(0, option.startsWith(QLatin1String("--")) ? 2 : 1);
        if (option == QLatin1String("platform") || option == QLatin1String("display"))
            return true;
    }
    return false;
}

namespace {

QString needsDisplayText(const QString &program, const QString &reason)
{
    return program + QStringLiteral(": the program needs a desktop session (") + reason
           + QStringLiteral("); without one, run it in a virtual X server: xvfb-run -a ") + program
           + QLatin1Char('\n');
}

// The value of a GUI toolkit option given as "-name value" or "--name value", if any.
std::optional<QString> toolkitOption(const QStringList &arguments, QLatin1String name)
{
    // The first occurrence wins. The bound keeps i + 1 inside the list and ignores an option that
    // comes last without a value.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        QString option = arguments.at(i);
        option.remove(0, option.startsWith(QLatin1String("--")) ? 2 : 1);
        if (option == name)
            return arguments.at(i + 1);
    }
    return std::nullopt;
}

// An X server answers when it accepts the connection, the greeting and the credentials (the
// X authority file), which is what the toolkit's own connection needs too.
bool xDisplayAnswers(const QString &display)
{
    int screen = 0;
    // xcb_connect returns an object even when it fails, never null. The outcome must therefore be
    // asked for separately, and the object released in both cases.
    xcb_connection_t *connection = xcb_connect(QFile::encodeName(display).constData(), &screen);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Tests that something accepts a connection on the compositor's socket. Unlike the X check it
// exchanges no greeting, so it says nothing about what is listening.
bool waylandDisplayAnswers(const QString &display)
{
    QString path = display;
    // A plain name is looked up in the session's runtime folder: wayland-0 with /run/user/1000
    // gives /run/user/1000/wayland-0. An absolute path is used as it stands.
    if (!QDir::isAbsolutePath(path)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + QLatin1Char('/') + display;
    }
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // sun_path is a fixed array. Refusing a name of exactly its size too leaves room for the
    // closing zero, which the copy below does not write; it comes from the zeroed structure.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int result;
    // A signal can interrupt connect before it has an outcome; only that case is tried again, and
    // any other error ends the loop.
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

} // namespace

QString UnattendedStart::noDisplayText(const QString &program)
{
    return needsDisplayText(program, QStringLiteral("DISPLAY is not set"));
}

// Gives the display that was named but did not answer, or nothing when the start can go ahead.
std::optional<QString> UnattendedStart::silentDisplay(const QStringList &arguments)
{
    // With the platform chosen explicitly nothing is probed, since that platform may not use a
    // display at all.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || toolkitOption(arguments, QLatin1String("platform")))
        return std::nullopt;
    // The option on the command line goes before the environment variable.
    const QString x = toolkitOption(arguments, QLatin1String("display")).value_or(qEnvironmentVariable("DISPLAY"));
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // One answering display is enough. The X server is tried first, and the Wayland socket only
    // when that fails or no X display is named.
    if ((!x.isEmpty() && xDisplayAnswers(x)) || (!wayland.isEmpty() && waylandDisplayAnswers(wayland)))
        return std::nullopt;
    // The X display is the one reported when both are silent. With neither named the result still
    // holds a value, an empty text, so whether a display is set at all is a question for
    // hasDisplay.
    return x.isEmpty() ? wayland : x;
}

QString UnattendedStart::silentDisplayText(const QString &program, const QString &display)
{
    return needsDisplayText(program, QStringLiteral("the display %1 does not answer").arg(display));
}

QString UnattendedStart::usageText(const QString &program)
{
    // Blanks as wide as the program name, so that continuation lines stay aligned: a name of six
    // characters gives six blanks.
    const QString pad(program.size(), QLatin1Char(' '));
    // The three texts go into a single arg call, so a percent sign with a digit in the program
    // name is not taken for another placeholder.
    return QStringLiteral("Usage: %1                  start the program with its window\n"
                          "       %1 EXPORT <task>    run a saved task without any window (for cron); the task\n"
                          "       %2                  name is one argument: quote a name with blanks\n"
                          "       %1 --sample         list the developer samples; --sample <name> [arguments]\n"
                          "       %2                  runs one\n"
                          "       %1 --version        print the version\n"
                          "       %1 --help           print this text\n"
                          "\n"
                          "EXPORT ends with exit status 0 when the task ran, 1 when it could not start (no home\n"
                          "folder, the settings or the task list unreadable), 2 when no saved task has that name,\n"
                          "4 when the export failed, a server stopped answering or the task names no export (the\n"
                          "mail, when asked, still went out), 5 when the mail could not be sent. Its progress goes\n"
                          "to standard output and, with \"Log to file\" on, to ~/%3/scheduler.txt.\n"
                          "A command line the program does not know ends with 64; the window without a display\n"
                          "that answers ends with 69.\n")
        .arg(program, pad, StaticVersion::logFileStem);
}

QString UnattendedStart::versionText()
{
    return StaticVersion::productDisplayName + QLatin1Char(' ') + StaticVersion::versionNumber;
}

// run also calls this from its exception handler, where a further exception would escape to the
// caller. Reading the settings and writing the scheduler log therefore have a handler of their
// own, and the message is in the log category before either is tried.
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

namespace {

// A static inside a function is built at its first use, so a runner can be installed at any point
// of the start-up. Until then run finds it unset.
UnattendedStart::TaskRunner &installedTaskRunner()
{
    static UnattendedStart::TaskRunner runner;
    return runner;
}

} // namespace

// A later call replaces the runner installed before.
void UnattendedStart::installTaskRunner(TaskRunner runner)
{
    installedTaskRunner() = std::move(runner);
}

int UnattendedStart::run(const QString &taskName)
{
    return run(taskName, &UnattendedStart::reportFailure);
}

// The result serves as the exit status. This method itself gives only CannotStart or NoSuchTask;
// every other status comes from the runner.
int UnattendedStart::run(const QString &taskName, const Reporter &report)
{
    try {
        // A run saves no task, and leaves a task list it cannot read where it is.
        singletons::UnattendedExportSingleton::setRunOnly(true);
        // Called inside the try and ahead of the task list, so an exception from the settings is
        // reported and ends in CannotStart.
        singletons::ReadWriteFileSingleton::instance();
        singletons::UnattendedExportSingleton &tasks = singletons::UnattendedExportSingleton::instance();
        // A damaged list is no empty list: the scheduler must not hear "no such task".
        if (const auto &failure = tasks.loadFailure()) {
            // One line: the scheduler log stamps each entry once, so a second line would stand
            // there without the run's time and process.
            report(QStringLiteral("The saved task \"%1\" could not be started: the task list \"%2\" could not be "
                                  "read: ")
                       .arg(taskName, failure->file)
                   + singletons::SettingsFile::withSentence(failure->cause, failure->whatBecameOfIt));
            return CannotStart;
        }
        if (!tasks.jobExists(taskName)) {
            // Fetched before anything is reported but reported second, so the line with the task's
            // name stays first.
            const QString keptAside = tasks.keptAsideNote();
            // The log's own line for the name; lists kept aside earlier may hold the task.
            report(QStringLiteral("NO TASK EXIST WITH THE NAME: ") + taskName);
            if (!keptAside.isEmpty())
                report(keptAside);
            return NoSuchTask;
        }
        const TaskRunner runner = installedTaskRunner();
        // Tested only after the name was found: an unknown task gives NoSuchTask even when no
        // runner is installed.
        if (!runner) {
            report(QStringLiteral("The saved task \"%1\" could not be started: its runner was not set up when the "
                                  "program started. Please report this fault.")
                       .arg(taskName));
            return CannotStart;
        }
        return runner(taskName);
    } catch (const std::exception &e) {
        // Also reached when the runner throws, so an exception that leaves a task already under
        // way gets this text and status too. The report is made outside the try, so a Reporter
        // that throws here passes its exception on to the caller.
        report(QStringLiteral("The saved task \"%1\" could not be started: %2")
                   .arg(taskName, QString::fromUtf8(e.what())));
        return CannotStart;
    }
}

} // namespace ombrel::shell
