// The local demo directory that scripts/run starts before the program: the tests' own slapd
// set-up with its small readable tree (anonymous read) on 127.0.0.1, on ports 389 and 636
// when both are free, else on ports the kernel chooses. The certificate authority and the
// server certificate are kept in a folder between runs, so that a certificate the user
// chose to trust "Always" stays trusted. It runs until it receives SIGTERM, SIGINT or
// SIGHUP, or until its parent ends.
//
//   ombrel-demo-directory [--state-dir DIR] [--ports-file FILE]
//
// When the server listens, one line "HOST LDAP_PORT LDAPS_PORT" goes to the ports file (and
// to the standard output).
#include "SlapdFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QLockFile>
#include <QSaveFile>
#include <QTcpServer>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using ombrel::test::SlapdFixture;

namespace {

int stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

bool bindable(quint16 port)
{
    QTcpServer probe;
    const bool ok = probe.listen(QHostAddress::LocalHost, port);
    probe.close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The stop signals are caught (not blocked, which the server would inherit) and end the
    // wait below, so that the server is stopped.
    if (::pipe(stopPipe) != 0)
        return 1;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, onStopSignal);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);

    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QString stateDir = QDir::homePath() + QStringLiteral("/.ombrelAdminRep/demo-directory");
    QString portsFile;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--state-dir") && i + 1 < args.size())
            stateDir = args[++i];
        else if (args[i] == QLatin1String("--ports-file") && i + 1 < args.size())
            portsFile = args[++i];
        else {
            err << "usage: ombrel-demo-directory [--state-dir DIR] [--ports-file FILE]" << Qt::endl;
            return 2;
        }
    }
    QDir().mkpath(stateDir);
    QFile::setPermissions(stateDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Two demos started at once (two scripts/run) make the certificates in the one state folder
    // and probe the ports one after the other: otherwise one could serve a certificate of the
    // other's authority, or both try 389.
    QLockFile starting(stateDir + QStringLiteral("/start.lock"));
    if (!starting.tryLock(120000)) {
        err << "The demo directory could not be started: another one holds " << starting.fileName() << Qt::endl;
        return 1;
    }

    SlapdFixture server;
    SlapdFixture::Options options;
    options.pkiDir = stateDir + QStringLiteral("/pki");
    QString error;
    bool started = false;
    if (bindable(389) && bindable(636)) {
        options.port = 389;
        options.ldapsPort = 636;
        started = server.start(options, &error);
    }
    if (!started) {
        options.port = 0;
        options.ldapsPort = 0;
        started = server.start(options, &error);
    }
    if (!started) {
        err << "The demo directory could not be started: " << error << Qt::endl;
        return 1;
    }

    starting.unlock();

    const QByteArray line = SlapdFixture::host().toUtf8() + ' ' + QByteArray::number(server.port()) + ' '
                            + QByteArray::number(server.ldapsPort()) + '\n';
    if (!portsFile.isEmpty()) {
        QSaveFile out(portsFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(line) != line.size() || !out.commit()) {
            err << "The ports file could not be written: " << portsFile << Qt::endl;
            return 1;
        }
    }
    QTextStream(stdout) << line << Qt::flush;

    char byte = 0;
    while (::read(stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    server.stop();
    return 0;
}
