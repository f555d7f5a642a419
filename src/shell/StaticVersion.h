#pragma once

#include <QString>

namespace ombrel::shell {

// The edition's constants and the per-user paths derived from them. The home folder is
// read on every call (from HOME), so that tests can point the program at a folder of their own.
class StaticVersion
{
public:
    // Product name used in titles and messages.
    static inline const QString productDisplayName = QStringLiteral("Ombrel Admin And Reports");
    static inline const QString settingsFolderName = QStringLiteral(".ombrelAdminRep");
    static inline const QString logFolderName = QStringLiteral("OmbrelAdminReportsLogs");
    static inline const QString logFileStem = QStringLiteral("ombrelreportslogs");
    static inline const QString versionNumber = QStringLiteral("6.10");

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
