/*
 * Holds the table of editions, copies one edition's values into the static fields, and derives
 * captions and per-user paths from them. setEdition writes the display name, window title and
 * scheduler name itself and passes the rest to setStrings. The per-user paths are put together on
 * every call and so follow a change of edition or home folder. The help folder is looked up once
 * and then kept for the life of the process.
 */
#include "StaticVersion.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ombrel::shell {

namespace {

using Mode = EditionValues::ExportMode;

// One row per edition. The AD Viewer shares the AD Admin window icon and title, and the AD
// Admin & Reports splash image.
const QList<EditionValues> kEditions = {
    {QStringLiteral("Ombrel Admin & Reports"), QStringLiteral("OmbrelAdminReportsSplashWindow"),
     QStringLiteral("Ombrel Admin And Reports"), QStringLiteral("OmbrelAdminReports"), QStringLiteral(".ombrelAdminRep"),
     QStringLiteral("OmbrelAdminReportsLogs"), QStringLiteral("ombrelreportslogs"),
     QStringLiteral("images/OmbrelAdminReports_16x16.png"), QStringLiteral("images/OmbrelAdminReportsSplash.png"),
     QStringLiteral("https://velmiron.example/ombrel/adminreports/docs/"),
     QStringLiteral("scheduler.OmbrelAdminReportsScheduler"), QStringLiteral("Velmiron Ombrel Admin & Reports"),
     Mode::HeadlessOrConsole},
    {QStringLiteral("Ombrel AD Admin & Reports"), QStringLiteral("OmbrelADAdminReportsSplashWindow"),
     QStringLiteral("Ombrel AD Admin And Reports"), QStringLiteral("OmbrelADAdminReports"),
     QStringLiteral(".ombrelADAdminRep"), QStringLiteral("OmbrelADAdminReportsLogs"), QStringLiteral("ombreladrlogs"),
     QStringLiteral("images/OmbrelADAdminReports_16x16.png"), QStringLiteral("images/OmbrelADAdminReportsSplash.png"),
     QStringLiteral("https://velmiron.example/ombrel/adadminreports/docs/"),
     QStringLiteral("scheduler.OmbrelADAdminReportsScheduler"), QStringLiteral("Velmiron Ombrel AD Admin & Reports"),
     Mode::HeadlessOrConsole},
    {QStringLiteral("Ombrel Help Desk"), QStringLiteral("OmbrelHelpDeskSplashWindow"), QStringLiteral("Ombrel Help Desk"),
     QStringLiteral("OmbrelHelpDesk"), QStringLiteral(".ombrelHelpDesk"), QStringLiteral("OmbrelHelpDeskLogs"),
     QStringLiteral("ombrelhelpdesklogs"), QStringLiteral("images/OmbrelHelpDesk_16x16.png"),
     QStringLiteral("images/OmbrelHelpDeskSplash.png"), QStringLiteral("https://velmiron.example/ombrel/helpdesk/docs/"),
     QStringLiteral("scheduler.OmbrelHelpDeskScheduler"), QStringLiteral("Velmiron Ombrel Help Desk"),
     Mode::HeadlessOrConsole},
    {QStringLiteral("Ombrel Admin Professional"), QStringLiteral("OmbrelAdminProfessionalSplashWindow"),
     QStringLiteral("Ombrel Admin Tool Professional"), QStringLiteral("OmbrelAdminProfessional"),
     QStringLiteral(".ombrelProfessional"), QStringLiteral("ombrelAdminProfessionalLogs"),
     QStringLiteral("ombrelprofessionallogs"), QStringLiteral("images/OmbrelAdminProfessional_16x16.png"),
     QStringLiteral("images/OmbrelAdminProfessionalSplash.png"),
     QStringLiteral("https://velmiron.example/ombrel/professional/docs/"),
     QStringLiteral("scheduler.OmbrelAdminProfessionalScheduler"), QStringLiteral("Velmiron Ombrel Admin Professional"),
     Mode::HeadlessOrConsole},
    {QStringLiteral("Ombrel AD Admin"), QStringLiteral("OmbrelADAdminSplashWindow"), QStringLiteral("Ombrel AD Admin"),
     QStringLiteral("OmbrelADAdmin"), QStringLiteral(".ombrelADAdmin"), QStringLiteral("OmbrelADALogs"),
     QStringLiteral("ombreladalogs"), QStringLiteral("images/OmbrelADAdmin_16x16.png"),
     QStringLiteral("images/OmbrelADAdminSplash.png"), QStringLiteral("https://velmiron.example/ombrel/adadmin/docs/"),
     QString(), QStringLiteral("Velmiron Ombrel AD Admin"), Mode::ConsoleEverywhere},
    {QStringLiteral("Ombrel Admin"), QStringLiteral("OmbrelAdminSplashWindow"), QStringLiteral("Ombrel Admin Tool"),
     QStringLiteral("OmbrelAdmin"), QStringLiteral(".ombrelAdmin"), QStringLiteral("ombrelAdminLogs"),
     QStringLiteral("ombreladminlogs"), QStringLiteral("images/OmbrelAdmin_16x16.png"),
     QStringLiteral("images/OmbrelAdminSplash.png"), QStringLiteral("https://velmiron.example/ombrel/admin/docs/"),
     QString(), QStringLiteral("Velmiron Ombrel Admin"), Mode::ConsoleEverywhere},
    {QStringLiteral("Ombrel AD Viewer"), QStringLiteral("OmbrelADViewerSplashWindow"), QStringLiteral("Ombrel AD Viewer"),
     QStringLiteral("OmbrelADViewer"), QStringLiteral(".ombrelADViewer"), QStringLiteral("OmbrelADViewerLogs"),
     QStringLiteral("ombreladviewerlogs"), QStringLiteral("images/OmbrelADAdmin_16x16.png"),
     QStringLiteral("images/OmbrelADAdminReportsSplash.png"),
     QStringLiteral("https://velmiron.example/ombrel/adviewer/docs/"), QString(),
     QStringLiteral("Velmiron Ombrel AD Admin"), Mode::None},
};

} // namespace

// The fields are plain static strings without a lock, so this has to finish before another thread
// reads them.
void StaticVersion::setStrings(const QString &displayName, const QString &id, const QString &settingsFolder,
                               const QString &logFolder, const QString &logStem, const QString &iconPath,
                               const QString &helpBase)
{
    // Accepted but not stored: a call to setStrings alone leaves productDisplayName, and with it
    // aboutCaption, as it was.
    Q_UNUSED(displayName);
    productId = id;
    settingsFolderName = settingsFolder;
    logFolderName = logFolder;
    logFileStem = logStem;
    windowIconPath = iconPath;
    helpPrefix = helpBase;
}

// startUpClass, splashImagePath and exportMode have no static field to go to; they can be read
// only from the edition's row.
void StaticVersion::setEdition(const EditionValues &edition)
{
    productDisplayName = edition.productDisplayName;
    mainWindowTitle = edition.mainWindowTitle;
    // A row without a scheduler name leaves the field as it was: the class default on a first
    // call, or the previous edition's name if another one was set before.
    if (!edition.schedulerClassName.isEmpty())
        schedulerClassName = edition.schedulerClassName;
    setStrings(edition.productDisplayName, edition.productId, edition.settingsFolderName, edition.logFolderName,
               edition.logFileStem, edition.windowIconPath, edition.helpPrefix);
}

// Hands out the table itself, not a copy. The order of its rows matters, because thisEdition takes
// the first. The table is filled during static initialisation, so a static initialiser in another
// source file cannot count on finding it ready.
const QList<EditionValues> &StaticVersion::editions()
{
    return kEditions;
}

QString StaticVersion::aboutCaption()
{
    return QStringLiteral("About ") + productDisplayName;
}

QString StaticVersion::helpPrefixDirect()
{
    static const QString prefix = QStringLiteral("file://") + helpFolder() + QLatin1Char('/');
    return prefix;
}

QString StaticVersion::helpFolder()
{
    // Where the program lies, never where it was started from: from the home folder or under
    // cron the working folder holds no help.
    static const QString folder = [] {
        // In order of preference; the first folder that holds an index page wins.
        QStringList candidates;
        // Qt can tell the program's folder only once the application object exists. As the result
        // is kept, a first call made before that settles on the build's folder for the whole run.
        if (QCoreApplication::instance()) {
            const QString programFolder = QCoreApplication::applicationDirPath();
            candidates << programFolder + QStringLiteral("/help")
                       << programFolder + QStringLiteral("/../share/ombrel/help");
        }
        const QString built = QStringLiteral(OMBREL_BUILD_HELP_DIR);
        candidates << built;
        for (const QString &candidate : std::as_const(candidates)) {
            // Asks for the index page and not just for the folder, so an empty or unrelated help
            // folder is passed over. cleanPath then resolves the dots:
            // /opt/ombrel/bin/../share/ombrel/help becomes /opt/ombrel/share/ombrel/help.
            if (QFileInfo::exists(candidate + QStringLiteral("/index.html")))
                return QDir::cleanPath(QDir(candidate).absolutePath());
        }
        // With no index page found, the build's folder is returned all the same. The caller gets a
        // path that may not exist, and no error.
        return QDir::cleanPath(built);
    }();
    return folder;
}

// On Unix, Qt reads HOME here and falls back to the root folder when it is not set.
QString StaticVersion::userHome()
{
    return QDir::homePath();
}

// Only forms the path and creates nothing. Both key stores and the list file lie below it, so each
// edition has its own set.
QString StaticVersion::settingsFolder()
{
    return userHome() + QLatin1Char('/') + settingsFolderName;
}

// Lies directly in the home folder, beside the settings folder and not inside it.
QString StaticVersion::logFolder()
{
    return userHome() + QLatin1Char('/') + logFolderName;
}

QString StaticVersion::servercacert()
{
    return settingsFolder() + QStringLiteral("/jcacert");
}

QString StaticVersion::clientcacert()
{
    return settingsFolder() + QStringLiteral("/jclientcacert");
}

// The settings folder's name occurs twice, the second time with the "j": the name .ombrelADAdmin
// gives .ombrelADAdmin/.ombrelADAdminj.txt under the home folder.
QString StaticVersion::propFileName()
{
    return settingsFolder() + QLatin1Char('/') + directoryNameJ() + QStringLiteral(".txt");
}

} // namespace ombrel::shell
