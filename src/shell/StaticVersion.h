#pragma once

#ifndef OMBREL_UPGRADE_PREFIX
#define OMBREL_UPGRADE_PREFIX "https://velmiron.example/ombrel/updates/?product=ombrel"
#endif

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::shell {

// What one edition of the program sets at start-up: its identity, its start-up class, the
// title it hands to the main window and how it treats the "EXPORT <task>" command line.
struct EditionValues
{
    // How an edition treats the command line "EXPORT <task>".
    enum class ExportMode {
        HeadlessOrConsole, // without a window, except on Windows: the console window
        ConsoleEverywhere, // the console window on every system
        None               // no unattended mode: the interactive program starts
    };

    QString edition;            // "Ombrel Admin & Reports"
    QString startUpClass;       // "OmbrelAdminReportsSplashWindow"
    QString productDisplayName; // titles and messages
    QString productId;          // file and folder names
    QString settingsFolderName; // per-user settings folder under the home folder
    QString logFolderName;
    QString logFileStem;
    QString windowIconPath;     // 16 x 16 window icon, a resource under "images/"
    QString splashImagePath;    // splash image with an alpha channel, under "images/"
    QString helpPrefix;         // online documentation base (ends in "/")
    QString schedulerClassName; // empty: the edition keeps the default entry
    QString mainWindowTitle;    // handed to the main window, which derives its edition flag
    ExportMode exportMode = ExportMode::HeadlessOrConsole;
};

// The edition's constants and the per-user paths derived from them. The entry point writes
// the edition's values once (setEdition) before anything else reads them; afterwards they
// are read-only. The defaults are this build's edition, so that code that runs without the
// entry point (tests, tools) reads the same values. The home folder is read on every call
// (from HOME), so that tests can point the program at a folder of their own.
class StaticVersion
{
public:
    // ---- edition identity (written by setStrings and the entry point) ----
    static inline QString productDisplayName = QStringLiteral("Ombrel Admin And Reports");
    // The main window's title; the PDF writers write it as the document's author and creator,
    // also in a run without a window.
    static inline QString mainWindowTitle = QStringLiteral("Velmiron Ombrel Admin & Reports");
    static inline QString productId = QStringLiteral("OmbrelAdminReports");
    static inline QString settingsFolderName = QStringLiteral(".ombrelAdminRep");
    static inline QString logFolderName = QStringLiteral("OmbrelAdminReportsLogs");
    static inline QString logFileStem = QStringLiteral("ombrelreportslogs");
    static inline QString windowIconPath = QStringLiteral("images/OmbrelAdminReports_16x16.png");
    static inline QString helpPrefix = QStringLiteral("https://velmiron.example/ombrel/adminreports/docs/");
    // The headless entry's name that the schedule wizard prints; the default names the
    // Ombrel Admin Professional entry, editions with a headless branch overwrite it.
    static inline QString schedulerClassName = QStringLiteral("scheduler.OmbrelAdminProfessionalScheduler");

    // ---- fixed values, the same in every edition ----
    static inline const QString versionNumber = QStringLiteral("6.10");
    static inline const QString versionDate = QStringLiteral("January 25, 2015");
    // A build setting (OMBREL_UPGRADE_PREFIX); the default names no real host.
    static inline const QString upgradePrefix = QStringLiteral(OMBREL_UPGRADE_PREFIX);
    static inline const QString sqlForExport = QStringLiteral("sqlForExport");
    static inline const QString baseDn = QStringLiteral("baseDn");
    static inline const QString LdapScope = QStringLiteral("LdapScope");
    static inline const QString searchFilter = QStringLiteral("searchFilter");
    static inline const QString searchAttributes = QStringLiteral("searchAttributes");
    static inline const QString maxCount = QStringLiteral("maxCount");
    static inline const QString originalsql = QStringLiteral("originalsql");
    static inline const QString searchResults = QStringLiteral("searchresults");
    static inline const QString sqlFlag = QStringLiteral("sqlFlag");
    static inline const QString updateExport = QStringLiteral("Update Statements");
    static inline const QString insertExport = QStringLiteral("Insert Statements");
    static inline const QString deleteExport = QStringLiteral("Delete Statements");
    static inline const QStringList deletedControl{QStringLiteral("1.2.840.113556.1.4.417")};
    static inline const QStringList attributeReturnArray{QStringLiteral("All User Attributes with DN"),
                                                         QStringLiteral("Select from the List ........")};
    static inline const QString copyValue = QStringLiteral("Copy Value");
    static inline const QString copyAllText = QStringLiteral("Copy Text\tCtrl+C");
    static inline const QString showNestedMemberList = QStringLiteral("View Nested Members");
    static inline const QString showNestedMemberOfList = QStringLiteral("View Nested Member Of");
    static inline const QString sidDialog = QStringLiteral("SID Dialog");
    static inline const QString guidDialog = QStringLiteral("GUID Dialog");
    static inline const QString sidImage = QStringLiteral("images/Sid_16x16.gif");
    static inline const QString guidImage = QStringLiteral("images/GUIDDialog_16x16.gif");
    static inline const QString ssltls = QStringLiteral("SSL/TLS");

    // Stores the edition's identity (the settings folder name is also the directory name).
    // productDisplayName and schedulerClassName are written by the caller, as the entry
    // point does.
    static void setStrings(const QString &displayName, const QString &id, const QString &settingsFolder,
                           const QString &logFolder, const QString &logStem, const QString &iconPath,
                           const QString &helpBase);
    // The edition set-up of the entry point: writes the edition's values, then setStrings.
    static void setEdition(const EditionValues &edition);

    // The seven editions one code base builds; this build's first.
    static const QList<EditionValues> &editions();
    // This build's edition ("Ombrel Admin & Reports").
    static const EditionValues &thisEdition() { return editions().first(); }

    // "About " + productDisplayName.
    static QString aboutCaption();
    // The settings folder name, and the same with "j" appended.
    static QString directoryName() { return settingsFolderName; }
    static QString directoryNameJ() { return settingsFolderName + QLatin1Char('j'); }
    // "file://" + helpFolder() + "/".
    static QString helpPrefixDirect();
    // The folder of the help pages, found at first use and independent of the working folder:
    // help/ beside the program, else share/ombrel/help beside the program's folder (an
    // installation), else the build's copy. Without a trailing separator.
    static QString helpFolder();

    // The user's home folder, without a trailing separator.
    static QString userHome();
    // home/.ombrelAdminRep
    static QString settingsFolder();
    // home/OmbrelAdminReportsLogs
    static QString logFolder();
    // The trusted key store: home/.ombrelAdminRep/jcacert
    static QString servercacert();
    // The client key store: home/.ombrelAdminRep/jclientcacert
    static QString clientcacert();
    // The key-store list file: home/.ombrelAdminRep/.ombrelAdminRepj.txt
    static QString propFileName();
};

} // namespace ombrel::shell
