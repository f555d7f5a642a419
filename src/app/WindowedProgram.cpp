// The windowed part of the program (see WindowedProgram.h): the interactive program, the console
// window of a saved task's run and the sample windows.
#include "WindowedProgram.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/FirstTabWarmUp.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "cert/CertManager.h"
#include "jacob/WinFunctions.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/DirectoryServices.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "cert/ui/ProgramInteraction.h"
#include "connection/ui/AutoConnectDialog.h"
#include "connection/ui/ConnectionCommands.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "export/JobSetup.h"
#include "export/ui/ImportCommands.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "export/wizards/ui/ExportWizardHooks.h"
#include "search/ui/SearchCommands.h"
#include "shell/DemoDirectory.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/UnattendedStart.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelAdminReportsSplashWindow.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/UnattendedTaskWorker.h"
#include "samples/ui/WindowSamples.h"
#include "util/WorkerPool.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIODevice>
#include <QSemaphore>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

using namespace ombrel;

// A window platform that started without a screen (linuxfb without a frame buffer, a DRM
// device that shows nothing) opens no window: the road ends here, before it writes anything
// for windows that never open (the key stores, the settings). The program's message handler
// turns this fatal message, met while the platform has no screen, into its one line and the
// code of a window without a display.
void endWithoutScreen()
{
    if (QGuiApplication::screens().isEmpty())
        qFatal("it has no screen");
}

// While it lives, what the process writes to its standard output (the run's step lines) also
// goes to a device: the output is passed through a pipe that a thread of its own copies to
// the original standard output and to the device. When it ends, standard output is the
// original again and every byte written until then has been copied.
class StandardOutputCopy
{
public:
    explicit StandardOutputCopy(QIODevice &device)
    {
        std::fflush(stdout);
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_original = dup(STDOUT_FILENO);
        if (m_original < 0 || dup2(ends[1], STDOUT_FILENO) < 0) {
            close(ends[0]);
            close(ends[1]);
            if (m_original >= 0)
                close(m_original);
            m_original = -1;
            return;
        }
        close(ends[1]);
        m_read = ends[0];
        m_copier = std::thread([this, &device] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = read(m_read, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return;
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = write(m_original, buffer + done, size_t(n - done));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0)
                        break;
                    done += w;
                }
                device.write(buffer, n);
            }
        });
    }
    ~StandardOutputCopy()
    {
        if (!m_copier.joinable())
            return;
        std::fflush(stdout);
        // The pipe's last writing end goes: the copier reads to its end and stops.
        dup2(m_original, STDOUT_FILENO);
        m_copier.join();
        close(m_read);
        close(m_original);
    }
    StandardOutputCopy(const StandardOutputCopy &) = delete;
    StandardOutputCopy &operator=(const StandardOutputCopy &) = delete;

private:
    int m_original = -1;
    int m_read = -1;
    std::thread m_copier;
};

int runWithConsole(int argc, char **argv, const QString &taskName)
{
    QApplication app(argc, argv);
    endWithoutScreen();
    shell::ui::UnattendedConsoleWindow console;
    int status = 1;
    shell::ui::UnattendedTaskWorker worker(&console, [&taskName](QIODevice &output) {
        // The task runs as it does without a window; the window shows its output.
        shell::UnattendedStart::installTaskRunner([&output](const QString &name) {
            const StandardOutputCopy copy(output);
            return schedulerjobs::scheduler::OmbrelAdminReportsScheduler::main(name);
        });
        return shell::UnattendedStart::run(taskName, [&output](const QString &reason) {
            output.write((reason + QLatin1Char('\n')).toLocal8Bit());
            shell::UnattendedStart::reportFailure(reason);
        });
    });
    QSemaphore finished;
    util::startOnWorker([&] {
        status = worker.run();
        finished.release();
    });
    console.show();
    app.exec();
    // Closing the console early never cuts the task short: the run is waited for.
    finished.acquire();
    return status;
}

// "--sample [<name> [arguments]]": the developer entry to the sample programs and windows that
// no menu opens. It never builds the main window; a window sample runs its own event loop.
int runSample(int argc, char **argv, const QStringList &arguments)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    endWithoutScreen();
    cert::ui::ProgramInteraction::install();
    samples::ui::registerSamples();
    return samples::ui::runSampleCommand(arguments.mid(1));
}

// The splash, then the main window, with every command and port of the windows registered.
int runInteractive(int argc, char **argv)
{
    QApplication app(argc, argv);
    endWithoutScreen();
    // Every window opens inside the screen's available area.
    util::ui::installScreenFit(app);
    // The interaction that answers every question of the program (one line).
    cert::ui::ProgramInteraction::install();
    search::ui::registerSearchCommands();
    // What a job reads of the program, as the unattended run sets it up too.
    export_::JobSetup::install(export_::JobSetup::Road::Window);
    // The trusted and the client key store exist from the first start on.
    cert::CertManager::createDefaultKeyStore();
    // The Import menu's LDIF and SQL commands.
    export_::ui::registerImportCommands();
    sql::ui::registerSqlExportCommand();
    // The schedule wizard shows an edited task's export page.
    export_::wizards::ui::registerScheduleExportPages();
    sql::ui::SQLExportPage::registerSchedulePage();
    // The local demo directory that scripts/run started, if any.
    if (const auto demo = shell::DemoDirectory::fromEnvironment())
        shell::DemoDirectory::apply(*demo);

    // The connection commands of the main window, the Welcome tab and the Connections pane.
    connection::ui::registerConnectionCommands();
    // The start-up offer to connect to the logged-on user's domain (only the program makes it,
    // never a test that builds the window).
    shell::ui::registerCommand(QStringLiteral("connectToDomainAtStartUp"), [](shell::ui::OmbrelMainAppWindow &w) {
        connection::ui::AutoConnectDialog::offer(&w, connection::ui::AutoConnectDialog::Entry::StartUp);
    });
    // Entry moves and password sets on Active Directory go through the domain integration: with
    // the user's Kerberos ticket it binds as the user, otherwise it uses the tab's own session.
    progressmonitor::DirectoryServices::setProvider([](std::shared_ptr<ldap::LDAPConnection> session) {
        progressmonitor::DirectoryServices services;
        services.moveHere = [session](const QString &containerDn, const QString &entryDn, const QString &newRdn) {
            jacob::WinFunctions::moveEntry(containerDn, entryDn, newRdn, session);
        };
        services.setPassword = [session](const QString &dn, const QString &password) {
            jacob::WinFunctions::createPassword(dn, password, session);
        };
        services.loggedOnDomain = [] { return jacob::WinFunctions::getDomainName(); };
        services.loggedOnUserDn = [] { return jacob::WinFunctions::getUserFullDNOfLoggedInUser().value_or(QString()); };
        return services;
    });
    browser::ui::registerBrowserCommands();
    browser::properties::ui::registerPropertyDialogs();
    // "Add New Attributes", "Add/Remove objectClass" and the table's removal of object classes.
    editors::add::ui::registerAttributeDialogs();
    // A browser on Active Directory learns the logged-on user from the domain integration.
    browser::OmbrelBrowser::setLoggedOnUserSource([] {
        return browser::OmbrelBrowser::LoggedOnUser{jacob::WinFunctions::getUserFullDNOfLoggedInUser(),
                                                    jacob::WinFunctions::getDomainName(),
                                                    jacob::WinFunctions::getLoggedOnDomainController()};
    });
    browser::OmbrelBrowser::setDomainControllerSource([] {
        return browser::OmbrelBrowser::DomainControllerPaths{
            jacob::WinFunctions::getLoggedOnDomainController().value_or(QString()),
            jacob::WinFunctions::getLDAPDC(QString())};
    });

    // The edition the entry point set up.
    shell::ui::OmbrelAdminReportsSplashWindow splash(shell::StaticVersion::thisEdition().splashImagePath);
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.start();
    // libldap's one-time set-up (its SASL plug-ins) while the splash shows, on this thread,
    // rather than inside the first connection a user opens.
    QTimer::singleShot(0, [] { ldap::LDAPConnection::initializeLibrary(); });
    // Then, the main window open, what the first connection tab would meet cold (fonts, text
    // shaping, glyphs), before the user acts.
    QTimer::singleShot(0, [] { browser::ui::warmUpFirstTab(); });
    return app.exec();
}

} // namespace

extern "C" int ombrelRunWindowed(int argc, char **argv, int road)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    switch (app::WindowedRoad(road)) {
    case app::WindowedRoad::Console:
        return runWithConsole(argc, argv, arguments.at(1));
    case app::WindowedRoad::Sample:
        return runSample(argc, argv, arguments);
    case app::WindowedRoad::Interactive:
        break;
    }
    return runInteractive(argc, argv);
}
