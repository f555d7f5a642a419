#pragma once

#include "samples/connection/SSLContext.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <exception>
#include <memory>

namespace ombrel::connection {
class OmbrelConnection;
}

namespace ombrel::samples::connection {

class TcpSocket;

// A TLS client socket that runs the TLS protocol itself (GnuTLS over a transport of its own)
// on a plain TCP socket, reading the peer's records one at a time. What it adds to a plain
// TLS socket is its tie to the program:
// - the trust decision about the server's chain is the engine's delegated task: it runs on
//   the UI thread while the handshaking thread waits, and the handshake fails when it refuses
//   (a context without a decision refuses every server);
// - when the server closes the connection during the handshake, the "Read Error" dialog is
//   posted to the UI thread and the caller gets an end-of-stream error (EOFException);
// - a completed handshake is reported to the connection's progress display and to every
//   object of HandShakeListenerList.
// Only TLS 1.2 and newer are negotiated. One handshake is run per socket: a server asking to
// negotiate again gets "rehandshaking not yet implemented". The first read, write or
// startHandshake runs the handshake; a failed one is kept and raised at once by every later
// call, which never runs it again.
class SSLSocketImplExtend
{
public:
    SSLSocketImplExtend(const SSLContext &context, std::shared_ptr<TcpSocket> underlyingSocket, bool autoClose,
                        bool testConnection, bool fromConnectionDialog,
                        ombrel::connection::OmbrelConnection *ombrelConnection);
    // A new, unconnected TCP socket that closes with this one.
    SSLSocketImplExtend(const SSLContext &context, bool testConnection, bool fromConnectionDialog,
                        ombrel::connection::OmbrelConnection *ombrelConnection);
    ~SSLSocketImplExtend();
    SSLSocketImplExtend(const SSLSocketImplExtend &) = delete;
    SSLSocketImplExtend &operator=(const SSLSocketImplExtend &) = delete;

    // On the underlying socket.
    void connect(const QString &host, int port, int timeoutMs = 20000);
    bool isConnected() const;
    bool isClosed() const;
    QString getHost() const;
    int getPort() const;
    int descriptor() const;

    void startHandshake();

    // The input stream: reads up to `length` decrypted bytes; -1 once the peer has closed TLS.
    qint64 read(char *data, qint64 length);
    // The output stream: sends the bytes, split into records of the largest plaintext size.
    void write(const char *data, qint64 length);
    // Whether a read would find decrypted or received bytes without waiting for the server.
    bool hasBufferedData();

    // The negotiated protocol ("TLS1.3" ...) and the server's chain (DER, leaf first).
    QString getProtocol() const;
    QList<QByteArray> getPeerCertificates() const;
    bool initialHandshakeDone() const { return m_initialHandshakeDone; }

    // Closes the underlying socket when this socket owns it; otherwise does nothing.
    void close();

    // Prints the failure and posts the "Read Error" error dialog to the UI thread without
    // waiting (status "Plug12", code 0, the failure's message, which may be empty).
    static void displayError(const std::exception &error);

private:
    struct Engine;

    void doHandshake();
    void runHandshake();
    // Step one of every read and write: the handshake when none is done, then a stored failure.
    void checkHandshake();
    // Reads one record from the peer into the inbound bytes; false at the end of the stream.
    // During the handshake a first byte with its top bit set means an SSL 2.0 header.
    bool readRecord(bool handshaking);

    SSLContext m_context;
    std::shared_ptr<TcpSocket> m_underlyingSocket;
    std::unique_ptr<Engine> m_engine;
    ombrel::connection::OmbrelConnection *m_ombrelConnection;
    bool m_testConnection;
    bool m_fromConnectionDialog;
    bool m_autoClose;

    mutable QMutex m_engineMonitor; // guards the handshake state and each record's unwrap and wrap
    QWaitCondition m_handshakeEnded;
    bool m_isHandshaking = false;
    bool m_initialHandshakeDone = false;
    bool m_renegotiationAsked = false;
    std::exception_ptr m_handshakeException;
    std::exception_ptr m_trustFailure; // the refusal of the trust decision, raised by the handshake
    bool m_endOfStream = false; // the peer closed TCP while a record was awaited

    QByteArray m_inBuffer; // received bytes of the record being unwrapped
    QByteArray m_appBuffer; // decrypted bytes not yet handed out
};

} // namespace ombrel::samples::connection
