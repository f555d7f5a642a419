#pragma once

#include "samples/connection/HandShakeListener.h"

#include <QByteArray>

#include <functional>

namespace ombrel::connection {
class OmbrelConnection;
}

namespace ombrel::samples::connection {

// Finishes setting up a secured connection once its handshake is done: on the UI thread (the
// handshaking thread waits), prints "Message Received" and hands the accepted certificate to
// the step that goes on with the connection.
class HandShakeListenerObject : public HandShakeListener
{
public:
    // What goes on with the connection: the certificate and the test and refresh flags.
    using Finish = std::function<void(const QByteArray &certificate, bool testConnection, bool refresh)>;

    HandShakeListenerObject(const QByteArray &cert, bool testConnection,
                            ombrel::connection::OmbrelConnection *ombrelConnection, bool refresh, Finish finish);

    void messageReceieved() override;

    QByteArray cert() const { return m_cert; }
    ombrel::connection::OmbrelConnection *ombrelConnection() const { return m_ombrelConnection; }

private:
    QByteArray m_cert;
    ombrel::connection::OmbrelConnection *m_ombrelConnection;
    bool m_testConnection;
    bool m_refresh;
    Finish m_finish;
};

} // namespace ombrel::samples::connection
