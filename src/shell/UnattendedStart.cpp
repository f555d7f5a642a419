#include "UnattendedStart.h"

#include "StaticVersion.h"

#include "log/SchedulerLogListener.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"

#include "util/LogCategories.h"

namespace ombrel::shell {

UnattendedStart::CommandLineUse UnattendedStart::commandLineUse(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return CommandLineUse::Interactive;
    const QString &first = arguments.first();
    if (arguments.size() == 2 && first == QLatin1String("EXPORT"))
        return CommandLineUse::RunTask;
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
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments.at(i);
        if (!option.startsWith(QLatin1Char('-')))
            return CommandLineUse::Wrong;
        option.remove(0, option.startsWith(QLatin1String("--")) ? 2 : 1);
        if (flags.contains(option) || option.startsWith(QLatin1String("qmljsdebugger=")))
            continue;
        if (!withValue.contains(option) || i + 1 >= arguments.size())
            return CommandLineUse::Wrong;
        ++i;
    }
    return CommandLineUse::Interactive;
}

bool UnattendedStart::hasDisplay(const QStringList &arguments)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        QString option = arguments.at(i);
        option.remove(0, option.startsWith(QLatin1String("--")) ? 2 : 1);
        if (option == QLatin1String("platform") || option == QLatin1String("display"))
            return true;
    }
    return false;
}

QString UnattendedStart::noDisplayText(const QString &program)
{
    return program + QStringLiteral(": the program needs a desktop session (DISPLAY is not set); without one, "
                                    "run it in a virtual X server: xvfb-run -a ")
           + program + QLatin1Char('\n');
}

QString UnattendedStart::usageText(const QString &program)
{
    const QString pad(program.size(), QLatin1Char(' '));
    return QStringLiteral("Usage: %1                  start the program with its window\n"
                          "       %1 EXPORT <task>    run a saved task without any window (for cron); the task\n"
                          "       %2                  name is one argument: quote a name with blanks\n"
                          "       %1 --version        print the version\n"
                          "       %1 --help           print this text\n"
                          "\n"
                          "EXPORT ends with exit status 0 when the task ran, 1 when it could not start (no home\n"
                          "folder, the settings or the task list unreadable), 2 when no saved task has that name,\n"
                          "3 when the task needs an export this build does not have, 4 when the export failed or\n"
                          "a server stopped answering (the mail, when asked, still went out), 5 when the mail\n"
                          "could not be sent. Its progress goes to standard output and, with \"Log to file\" on,\n"
                          "to ~/%3/scheduler.txt. A command line the program does not know ends with 64.\n")
        .arg(program, pad, StaticVersion::logFileStem);
}

QString UnattendedStart::versionText()
{
    return StaticVersion::productDisplayName + QLatin1Char(' ') + StaticVersion::versionNumber;
}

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

UnattendedStart::TaskRunner &installedTaskRunner()
{
    static UnattendedStart::TaskRunner runner;
    return runner;
}

} // namespace

void UnattendedStart::installTaskRunner(TaskRunner runner)
{
    installedTaskRunner() = std::move(runner);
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
        const TaskRunner runner = installedTaskRunner();
        if (!runner) {
            report(QStringLiteral("The saved task \"%1\" could not be started: its runner was not set up when the "
                                  "program started. Please report this fault.")
                       .arg(taskName));
            return CannotStart;
        }
        return runner(taskName);
    } catch (const std::exception &e) {
        report(QStringLiteral("The saved task \"%1\" could not be started: %2")
                   .arg(taskName, QString::fromUtf8(e.what())));
        return CannotStart;
    }
}

} // namespace ombrel::shell
