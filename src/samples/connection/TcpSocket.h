#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::samples::connection {

// A plain, blocking TCP client socket: the carrier of a TLS socket's records.
class TcpSocket
{
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket &) = delete;
    TcpSocket &operator=(const TcpSocket &) = delete;

    // Connects to host:port within the time-out; reads then wait at most that long for the
    // server. Throws ldap::LDAPException 91 when the server cannot be reached.
    void connect(const QString &host, int port, int timeoutMs);
    bool isConnected() const { return m_fd >= 0; }
    bool isClosed() const { return m_closed; }
    QString getHost() const { return m_host; }
    int getPort() const { return m_port; }
    int descriptor() const { return m_fd; }

    // Reads exactly `length` bytes; false when the stream ends first. Throws
    // ldap::LDAPException 91 for a failed read (a time-out included).
    bool readFully(char *data, qsizetype length);
    // Writes every byte; throws ldap::LDAPException 91 when the connection is gone.
    void writeAll(const char *data, qsizetype length);
    void close();

private:
    int m_fd = -1;
    bool m_closed = false;
    QString m_host;
    int m_port = 0;
};

} // namespace ombrel::samples::connection
