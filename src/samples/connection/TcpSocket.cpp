/*
 * Resolves a host name, connects to the first address that accepts, and then moves whole blocks of
 * bytes over the blocking descriptor in m_fd, where -1 means not connected. connect() has to
 * succeed first: readFully() and writeAll() loop over partial transfers and throw if bytes remain
 * while m_fd is negative. close() also runs at the start of connect() and in the destructor, so
 * one object can connect again without leaking a descriptor.
 */
#include "TcpSocket.h"

#include "ldap/LDAPException.h"

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ombrel::samples::connection {

namespace {

[[noreturn]] void tcpSocketFailure(const QString &what, int error)
{
    throw ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                           what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

TcpSocket::~TcpSocket() { close(); }

void TcpSocket::connect(const QString &host, int port, int timeoutMs)
{
    // close() sets m_closed when it drops an open descriptor, so the flag is cleared after this
    // call, not before.
    close();
    m_closed = false;
    m_host = host;
    m_port = port;
    const QString where = QStringLiteral("Unable to connect to %1:%2").arg(host).arg(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found)
        throw ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                               where + QStringLiteral(": unknown host"));
    const auto freeFound = qScopeGuard([found] { freeaddrinfo(found); });
    int lastError = ECONNREFUSED;
    for (addrinfo *a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        // Non-blocking only for the connect, so that its time-out holds.
        const int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // EINPROGRESS means the connect goes on in the background. Writability says only that it
        // ended, so SO_ERROR then tells success from refusal. Any poll() result other than one
        // ready descriptor is reported as ETIMEDOUT.
        if (rc < 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            rc = poll(&p, 1, timeoutMs) == 1 ? 0 : -1;
            int soError = rc == 0 ? 0 : ETIMEDOUT;
            socklen_t size = sizeof soError;
            if (rc == 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) == 0 && soError != 0)
                rc = -1;
            errno = soError;
        }
        if (rc < 0) {
            lastError = errno;
            ::close(fd);
            continue;
        }
        fcntl(fd, F_SETFL, flags);
        // A time-out of 2500 ms becomes 2 s and 500000 µs. The two options make a stalled recv()
        // or send() fail instead of blocking for good; a zero timeval would mean no limit.
        timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        m_fd = fd;
        return;
    }
    tcpSocketFailure(where, lastError);
}

bool TcpSocket::readFully(char *data, qsizetype length)
{
    // The descriptor is checked inside the loop, so a length of 0 returns true even on a closed
    // socket.
    qsizetype done = 0;
    while (done < length) {
        if (m_fd < 0)
            tcpSocketFailure(QStringLiteral("Read from a closed socket"), EBADF);
        const ssize_t n = ::recv(m_fd, data + done, size_t(length - done), 0);
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            tcpSocketFailure(QStringLiteral("Read from %1:%2 failed").arg(m_host).arg(m_port), errno);
        }
        done += n;
    }
    return true;
}

void TcpSocket::writeAll(const char *data, qsizetype length)
{
    qsizetype done = 0;
    while (done < length) {
        if (m_fd < 0)
            tcpSocketFailure(QStringLiteral("Write to a closed socket"), EBADF);
        // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error; otherwise SIGPIPE
        // could end the process.
        const ssize_t n = ::send(m_fd, data + done, size_t(length - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            tcpSocketFailure(QStringLiteral("Write to %1:%2 failed").arg(m_host).arg(m_port), errno);
        }
        done += n;
    }
}

void TcpSocket::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        m_closed = true;
    }
}

} // namespace ombrel::samples::connection
