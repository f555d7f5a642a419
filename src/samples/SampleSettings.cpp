#include "SampleSettings.h"

#include <QDesktopServices>
#include <QMutex>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace ombrel::samples {

namespace {

struct SampleLauncherSlot
{
    QMutex mutex;
    SampleSettings::UrlLauncher launcher;
};

SampleLauncherSlot &sampleLauncherSlot()
{
    static SampleLauncherSlot slot;
    return slot;
}

} // namespace

QString SampleSettings::installFolder()
{
    return qEnvironmentVariable("OMBREL_SAMPLE_INSTALL_FOLDER");
}

QString SampleSettings::forumAddress()
{
    return qEnvironmentVariable("OMBREL_SAMPLE_FORUM_ADDRESS");
}

QString SampleSettings::passwordArgument(const QString &argument)
{
    if (argument != QLatin1String("-"))
        return argument;
    termios old{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios silent = old;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
        std::fputs("Password: ", stderr);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
}

std::optional<SampleSettings::HostPort> SampleSettings::hostAndPort(const QString &argument, int defaultPort)
{
    HostPort result{argument, defaultPort};
    const qsizetype colon = argument.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !argument.contains(QLatin1Char(']'), Qt::CaseSensitive) && argument.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int port = argument.mid(colon + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return std::nullopt;
        result.host = argument.left(colon);
        result.port = port;
    }
    return result;
}

void SampleSettings::setUrlLauncher(UrlLauncher launcher)
{
    SampleLauncherSlot &slot = sampleLauncherSlot();
    QMutexLocker lock(&slot.mutex);
    slot.launcher = std::move(launcher);
}

bool SampleSettings::openUrl(const QUrl &url)
{
    UrlLauncher launcher;
    {
        SampleLauncherSlot &slot = sampleLauncherSlot();
        QMutexLocker lock(&slot.mutex);
        launcher = slot.launcher;
    }
    return launcher ? launcher(url) : QDesktopServices::openUrl(url);
}

} // namespace ombrel::samples
