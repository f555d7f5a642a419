// Entry point: the command line decides between the unattended run of a saved task
// ("EXPORT <task>") and the interactive program.
#include "WindowedProgram.h"

#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StartUp.h"
#include "shell/StaticVersion.h"
#include "shell/UnattendedStart.h"
#include "util/CoreDumps.h"
#include "util/LogCategories.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <unistd.h>

namespace {

using namespace ombrel;

// The GUI toolkit's own notes (a missing runtime folder, font look-ups, what the offscreen
// platform cannot do) are diagnostics: cron mails whatever an unattended run prints, and a
// user's terminal is no place for them either. They reach the console only when this
// category is switched on (QT_LOGGING_RULES="ombrel.qt.debug=true"); critical and fatal
// messages always do.
Q_LOGGING_CATEGORY(lcToolkitNotes, "ombrel.qt", QtInfoMsg)

QtMessageHandler consoleBeforeQuietToolkit = nullptr;

// The exit status when the windowed part of the program cannot be loaded (sysexits'
// EX_SOFTWARE: the program's own files are incomplete).
constexpr int WindowsMissing = 70;

// The window platform that the user named (QT_QPA_PLATFORM or -platform), and where, for the
// line that says it cannot start; empty when the toolkit chooses.
QString namedPlatform;
QString namedPlatformSource;
QString programName;
// Whether the toolkit said it has no plugin of the named platform at all.
bool namedPlatformMissing = false;
// Set when the windowed part starts: from then on a fatal message of the toolkit while its
// platform starts (or while it has no screen) is the platform that cannot start.
bool windowsStarting = false;

void notePlatformNamed(const QStringList &arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform")) {
            namedPlatform = arguments.at(i + 1);
            namedPlatformSource = QStringLiteral("-platform");
        }
    }
    if (namedPlatform.isEmpty() && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        namedPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
        namedPlatformSource = QStringLiteral("QT_QPA_PLATFORM");
    }
}

// A platform that is not installed (a misspelt name) or that cannot reach its display server
// (wayland without a compositor) makes the toolkit abort with a page of advice. The program
// says it in one line and ends with the code of a window that has no display instead.
[[noreturn]] void platformCannotStart(const QString &toolkitMessage)
{
    const QString platform = namedPlatform.isEmpty()
                                 ? QStringLiteral("window platform")
                                 : QStringLiteral("window platform \"%1\" (%2)").arg(namedPlatform, namedPlatformSource);
    QString line;
    if (namedPlatformMissing || toolkitMessage.contains(QLatin1String("Could not find the Qt platform plugin"))) {
        static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$"));
        const QRegularExpressionMatch match = available.match(toolkitMessage);
        line = programName + QStringLiteral(": there is no ") + platform
               + (match.hasMatch() ? QStringLiteral("; the installed ones are: ") + match.captured(1) : QString());
    } else if (toolkitMessage.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        line = programName + QStringLiteral(": the ") + platform
               + QStringLiteral(" cannot start: its display server does not answer");
    } else {
        // An installed platform that finds nothing to show on (no frame buffer, no DRM
        // device, no EGL display): the toolkit's own first line says what is missing.
        const QString cause = toolkitMessage.section(QLatin1Char('\n'), 0, 0).trimmed();
        line = programName + QStringLiteral(": the ") + platform + QStringLiteral(" cannot start: ")
               + (cause.isEmpty() ? QStringLiteral("it has no screen") : cause);
    }
    line += QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(shell::UnattendedStart::NoDisplay);
}

// Whether the window platform is still starting: the application object is being made (the
// platform plugin is loaded and set up inside it), or the platform it made has no screen, so
// that the first window cannot be made.
bool platformStarting()
{
    if (QCoreApplication::startingUp())
        return true;
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::screens().isEmpty();
}

void quietToolkitMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("Could not find the Qt platform plugin")))
        namedPlatformMissing = true;
    if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be initialized")))
        platformCannotStart(message);
    if (type == QtFatalMsg && windowsStarting && platformStarting())
        platformCannotStart(message);
    const bool ours = context.category && qstrncmp(context.category, "ombrel.", 7) == 0;
    if (ours || type == QtCriticalMsg || type == QtFatalMsg || lcToolkitNotes().isDebugEnabled()) {
        if (consoleBeforeQuietToolkit)
            consoleBeforeQuietToolkit(type, context, message);
    }
}

// A write into a pipe or socket whose reader is gone fails with EPIPE instead of ending the
// process (SIGPIPE's default): no window or unattended run dies of a peer that went away. A
// handler rather than SIG_IGN, because an ignored signal stays ignored in the programs started
// from here, and a handler is reset to the default by exec.
void noteBrokenPipe(int)
{
}

void surviveBrokenPipes()
{
    struct sigaction action = {};
    action.sa_handler = noteBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

int runUnattended(int argc, char **argv, const QString &taskName)
{
    // Runs without any window, and without the GUI toolkit's platform: every file format draws
    // its own fonts (the PDF writer reads its TrueType font through fontconfig and FreeType
    // itself, the .xls and the mail need none), and images load without a platform. A GUI
    // application would load a platform plugin and the toolkit's font database for nothing.
    QCoreApplication app(argc, argv);
    return schedulerjobs::scheduler::OmbrelAdminReportsScheduler::main(taskName);
}

// The windowed part of the program: its module, loaded from the program's own folder, runs the
// road. Only the windows need the widget libraries; the unattended run never loads them.
int runWindowed(int argc, char **argv, app::WindowedRoad road)
{
    windowsStarting = true;
    // A platform that draws Vulkan surfaces only starts without a word and shows none of the
    // program's windows, with or without a display device: it is a platform that cannot start.
    if (namedPlatform.section(QLatin1Char(':'), 0, 0) == QLatin1String("vkkhrdisplay"))
        platformCannotStart(QStringLiteral("it shows Vulkan surfaces only, none of the program's windows"));
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    QByteArray module = length > 0 ? QByteArray(self, length) : QByteArray(argv[0]);
    module.truncate(module.lastIndexOf('/') + 1);
    module += app::windowedModuleFileName;
    void *handle = dlopen(module.constData(), RTLD_NOW | RTLD_GLOBAL);
    const auto entry = handle ? reinterpret_cast<app::WindowedEntry>(dlsym(handle, app::windowedEntryName)) : nullptr;
    if (!entry) {
        const char *cause = dlerror();
        std::fprintf(stderr, "%s: the windows of the program could not be loaded: %s\n",
                     QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit().constData(),
                     cause ? cause : module.constData());
        return WindowsMissing;
    }
    return entry(argc, argv, int(road));
}

} // namespace

int main(int argc, char **argv)
{
    ombrel::util::CoreDumps::disable();
    surviveBrokenPipes();
    // Diagnostic lines of the program's categories reach the console as they are.
    ombrel::util::installConsoleMessageHandler();
    consoleBeforeQuietToolkit = qInstallMessageHandler(quietToolkitMessages);
    // Diagnostics (debug lines, the start-up's notes) are off unless asked for:
    // QT_LOGGING_RULES, read after these defaults, switches them on ("ombrel.*.debug=true").
    // The Server Monitor window shows a failed read of its entry itself: its warning line is
    // a copy of what the window says, off as well.
    QLoggingCategory::setFilterRules(
        QStringLiteral("ombrel.*.debug=false\nombrel.message.info=false\nombrel.monitor.warning=false"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The edition's constants come first: the settings, key stores and logs read them.
    const shell::EditionValues &edition = shell::StaticVersion::thisEdition();
    shell::StaticVersion::setEdition(edition);
    // What needs no window never needs a display: help, version and a wrong command line
    // answer before any application object exists.
    using Use = shell::UnattendedStart::CommandLineUse;
    programName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    notePlatformNamed(arguments);
    switch (shell::UnattendedStart::commandLineUse(arguments)) {
    case Use::Help:
        std::fputs(shell::UnattendedStart::usageText(programName).toLocal8Bit().constData(), stdout);
        return 0;
    case Use::Version:
        std::fputs((shell::UnattendedStart::versionText() + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        return 0;
    case Use::Wrong:
        std::fputs((programName + QStringLiteral(": unknown command line: ") + arguments.join(QLatin1Char(' '))
                    + QLatin1Char('\n') + shell::UnattendedStart::usageText(programName))
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return shell::UnattendedStart::WrongCommandLine;
    case Use::Sample:
        return runWindowed(argc, argv, app::WindowedRoad::Sample);
    case Use::RunTask:
    case Use::Interactive:
        break;
    }
    switch (shell::startModeFor(arguments, shell::OmbrelMainApp::osName(), edition.exportMode)) {
    case shell::StartMode::Unattended:
        return runUnattended(argc, argv, arguments.at(1));
    case shell::StartMode::Console:
        return runWindowed(argc, argv, app::WindowedRoad::Console);
    case shell::StartMode::Interactive:
        break;
    }

    // Without a display, or with one that does not answer (a closed remote session, a wrong
    // number), the GUI toolkit would abort ("could not connect to display"): one line says
    // what is missing, and the program ends with its own code.
    if (!shell::UnattendedStart::hasDisplay(arguments)) {
        std::fputs(shell::UnattendedStart::noDisplayText(programName).toLocal8Bit().constData(), stderr);
        return shell::UnattendedStart::NoDisplay;
    }
    if (const auto silent = shell::UnattendedStart::silentDisplay(arguments)) {
        std::fputs(shell::UnattendedStart::silentDisplayText(programName, *silent).toLocal8Bit().constData(), stderr);
        return shell::UnattendedStart::NoDisplay;
    }
    return runWindowed(argc, argv, app::WindowedRoad::Interactive);
}
