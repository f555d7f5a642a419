/*
 * Holds a certificate, two flags and a callback until a handshake completes.
 * SSLSocketImplExtend::doHandshake then calls messageReceieved, and the callback runs on the UI
 * thread, or on the calling thread when there is no application object.
 */
#include "HandShakeListenerObject.h"

#include "util/UiThread.h"

#include <QTextStream>

#include <cstdio>

namespace ombrel::samples::connection {

HandShakeListenerObject::HandShakeListenerObject(const QByteArray &cert, bool testConnection,
                                                 ombrel::connection::OmbrelConnection *ombrelConnection, bool refresh,
                                                 Finish finish)
    : m_cert(cert)
    , m_ombrelConnection(ombrelConnection)
    , m_testConnection(testConnection)
    , m_refresh(refresh)
    , m_finish(std::move(finish))
{ }

void HandShakeListenerObject::messageReceieved()
{
    // Capturing this needs the object to live until work has run; callOnUi waits for that, and the
    // caller's copy of the listener list holds a reference meanwhile.
    const auto work = [this] {
        QTextStream(stdout) << "Message Received" << Qt::endl;
        if (m_finish)
            m_finish(m_cert, m_testConnection, m_refresh);
    };
    // Without an application object there is no UI thread to hand the work to.
    if (!QCoreApplication::instance())
        work();
    else
        util::callOnUi(QCoreApplication::instance(), work);
}

} // namespace ombrel::samples::connection
