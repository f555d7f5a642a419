// Entry point: the command line decides between the unattended run of a saved task
// ("EXPORT <task>") and the interactive program.
#include "BuildConfig.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "cert/CertManager.h"
#include "jacob/WinFunctions.h"
#include "progressmonitor/DirectoryServices.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "cert/ui/ProgramInteraction.h"
#include "connection/ui/AutoConnectDialog.h"
#include "connection/ui/ConnectionCommands.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "export/ui/ImportCommands.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "export/wizards/ui/ExportWizardHooks.h"
#include "search/ui/SearchCommands.h"
#include "shell/DemoDirectory.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StartUp.h"
#include "shell/StaticVersion.h"
#include "shell/UnattendedStart.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelAdminReportsSplashWindow.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/UnattendedTaskWorker.h"
#include "samples/ui/WindowSamples.h"
#include "singletons/ValueEditorLookup.h"
#include "util/CoreDumps.h"
#include "util/LogCategories.h"
#include "util/WorkerPool.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIODevice>
#include <QTextStream>
#include <QSemaphore>

#include <cstdio>

namespace {

using namespace ombrel;

int runUnattended(int argc, char **argv, const QString &taskName)
{
    // Runs without any window. PDF and image work need fonts, so a GUI application on the
    // offscreen platform is used when no display is set.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return schedulerjobs::scheduler::OmbrelAdminReportsScheduler::main(taskName);
}

int runWithConsole(int argc, char **argv, const QString &taskName)
{
    QApplication app(argc, argv);
    shell::ui::UnattendedConsoleWindow console;
    int status = 1;
    shell::ui::UnattendedTaskWorker worker(&console, [&taskName](QIODevice &output) {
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
    cert::ui::ProgramInteraction::install();
    samples::ui::registerSamples();
    return samples::ui::runSampleCommand(arguments.mid(1));
}

} // namespace

int main(int argc, char **argv)
{
    ombrel::util::CoreDumps::disable();
    // Diagnostic lines of the program's categories reach the console as they are.
    ombrel::util::installConsoleMessageHandler();
    if (argc == 2 && (qstrcmp(argv[1], "--version") == 0 || qstrcmp(argv[1], "-v") == 0)) {
        std::printf("%s %s\n", OMBREL_PRODUCT_NAME, OMBREL_VERSION);
        return 0;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The edition's constants come first: the settings, key stores and logs read them.
    const shell::EditionValues &edition = shell::StaticVersion::thisEdition();
    shell::StaticVersion::setEdition(edition);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--sample"))
        return runSample(argc, argv, arguments);
    switch (shell::startModeFor(arguments, shell::OmbrelMainApp::osName(), edition.exportMode)) {
    case shell::StartMode::Unattended:
        return runUnattended(argc, argv, arguments.at(1));
    case shell::StartMode::Console:
        return runWithConsole(argc, argv, arguments.at(1));
    case shell::StartMode::Interactive:
        break;
    }

    QApplication app(argc, argv);
    // The interaction that answers every question of the program (one line).
    cert::ui::ProgramInteraction::install();
    search::ui::registerSearchCommands();
    // Value conversions find the editors of attributes through the browser in front.
    singletons::ValueEditorLookup::install(singletons::ValueEditorLookup::currentBrowserSchema);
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

    shell::ui::OmbrelAdminReportsSplashWindow splash(edition.splashImagePath);
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.start();
    return app.exec();
}
