#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QTextStream;

namespace ombrel::samples {

// What the sample programs need from outside: no host, login, password, install folder or web
// address is built in. Each is a setting, read from the environment
// (OMBREL_SAMPLE_INSTALL_FOLDER, OMBREL_SAMPLE_FORUM_ADDRESS), empty by default; a sample that
// needs one and finds it empty says so and ends non-zero.
class SampleSettings
{
public:
    static QString installFolder();
    static QString forumAddress();

    // A password argument: "-" reads it from standard input without echo, so that it need
    // not appear in the process list; anything else is the password itself.
    static QString passwordArgument(const QString &argument);

    // "host" or "host:port" (the port defaulting to `defaultPort`); nothing for a port that is
    // not a number from 1 to 65535.
    struct HostPort
    {
        QString host;
        int port = 389;
    };
    static std::optional<HostPort> hostAndPort(const QString &argument, int defaultPort);

    // Opens an address with the desktop's launcher; tests put a recorder in its place.
    using UrlLauncher = std::function<bool(const QUrl &url)>;
    static void setUrlLauncher(UrlLauncher launcher);
    static bool openUrl(const QUrl &url);
};

} // namespace ombrel::samples
