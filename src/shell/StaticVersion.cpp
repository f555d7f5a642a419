#include "StaticVersion.h"

#include <QDir>

namespace ombrel::shell {

QString StaticVersion::userHome()
{
    return QDir::homePath();
}

QString StaticVersion::settingsFolder()
{
    return userHome() + QLatin1Char('/') + settingsFolderName;
}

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

QString StaticVersion::propFileName()
{
    return settingsFolder() + QLatin1Char('/') + settingsFolderName + QStringLiteral("j.txt");
}

} // namespace ombrel::shell
