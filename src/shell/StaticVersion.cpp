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

} // namespace ombrel::shell
