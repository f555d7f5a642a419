// Entry point: the command line decides between the unattended run of a saved task
// ("EXPORT <task>") and the interactive program.
#include "BuildConfig.h"

#include "cert/CertManager.h"
#include "cert/ui/ProgramInteraction.h"
#include "singletons/ValueEditorLookup.h"
#include "util/CoreDumps.h"
#include "util/LogCategories.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

int runUnattended(int argc, char **argv, const QString &taskName)
{
    // Runs without any window. PDF and image work need fonts, so a GUI application on the
    // offscreen platform is used when no display is set.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    err << "Cannot run task \"" << taskName
        << "\": running saved tasks without a window is not available in this build yet.\n";
    return 1;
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
    if (argc == 3 && qstrcmp(argv[1], "EXPORT") == 0)
        return runUnattended(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    // Value conversions find the editors of attributes through the browser in front.
    ombrel::singletons::ValueEditorLookup::install(ombrel::singletons::ValueEditorLookup::currentBrowserSchema);
    // The trusted and the client key store exist from the first start on.
    ombrel::cert::CertManager::createDefaultKeyStore();
    ombrel::cert::ui::ProgramInteraction::install();
    QTextStream out(stdout);
    out << OMBREL_PRODUCT_NAME << " " << OMBREL_VERSION << "\n"
        << "The main window is not part of this build yet; the directory, settings and "
           "file libraries are exercised by the tests (scripts/test).\n";
    return 0;
}
