/*
 * Runs a GnuTLS client session over a TcpSocket, with the trust decision left to the context.
 * startHandshake, or the first read or write, leads through doHandshake to runHandshake, where
 * GnuTLS calls back into pull, push and verifyPeer; then the registered listeners are told.
 * Received records pass from readRecord into m_inBuffer, through GnuTLS, and as plain bytes into
 * m_appBuffer for read. m_engineMonitor guards the handshake flag and the session's record calls.
 * A handshake failure is stored and rethrown by later calls.
 */
#include "SSLSocketImplExtend.h"

#include "cert/SSLException.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Status.h"
#include "samples/connection/EOFException.h"
#include "samples/connection/HandShakeListenerList.h"
#include "samples/connection/HandShakeListenerObject.h"
#include "samples/connection/TcpSocket.h"
#include "util/UiThread.h"

#include <QScopeGuard>
#include <QTextStream>

#include <gnutls/gnutls.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ombrel::samples::connection {

// The TLS engine: one GnuTLS client session whose transport is this socket's record reader
// and the underlying socket's output.
struct SSLSocketImplExtend::Engine
{
    // Both stay null until runHandshake fills them, so the destructor and the getters test before
    // use.
    gnutls_session_t session = nullptr;
    gnutls_certificate_credentials_t credentials = nullptr;

    ~Engine()
    {
        // The session goes first because it refers to the credentials, which must outlive it.
        if (session)
            gnutls_deinit(session);
        if (credentials)
            gnutls_certificate_free_credentials(credentials);
    }

    // Hands GnuTLS the received record bytes, reading the next record when none are left.
    static ssize_t pull(gnutls_transport_ptr_t ptr, void *data, size_t size)
    {
        auto *self = static_cast<SSLSocketImplExtend *>(ptr);
        try {
            // 0 tells GnuTLS that the stream has ended, which readRecord reports only at a record
            // boundary.
            if (self->m_inBuffer.isEmpty() && !self->readRecord(self->m_isHandshaking))
                return 0;
        } catch (const std::exception &) {
            // No exception may pass through the C library, so it becomes an error number and -1.
            gnutls_transport_set_errno(self->m_engine->session, EIO);
            return -1;
        }
        // GnuTLS may ask for less than a record, say 5 bytes of a 105-byte one; the other 100 wait
        // in m_inBuffer for the next call.
        const size_t n = qMin(size, size_t(self->m_inBuffer.size()));
        std::memcpy(data, self->m_inBuffer.constData(), n);
        self->m_inBuffer.remove(0, qsizetype(n));
        return ssize_t(n);
    }

    // Reports the full size whenever writeAll returns, as that call gives no partial count; an
    // exception turns into EPIPE.
    static ssize_t push(gnutls_transport_ptr_t ptr, const void *data, size_t size)
    {
        auto *self = static_cast<SSLSocketImplExtend *>(ptr);
        try {
            self->m_underlyingSocket->writeAll(static_cast<const char *>(data), qsizetype(size));
        } catch (const std::exception &) {
            gnutls_transport_set_errno(self->m_engine->session, EPIPE);
            return -1;
        }
        return ssize_t(size);
    }

    // The delegated task of the handshake: the trust decision about the server's chain, run
    // on the UI thread while this thread waits.
    static int verifyPeer(gnutls_session_t session)
    {
        auto *self = static_cast<SSLSocketImplExtend *>(gnutls_session_get_ptr(session));
        const QList<QByteArray> chain = self->getPeerCertificates();
        // decide holds a reference to chain, so it must have run before verifyPeer returns;
        // callOnUi waits for it.
        const auto decide = [self, &chain] {
            try {
                if (!self->m_context.trust)
                    throw ldap::LDAPException::withMessage(
                        ldap::LDAPException::SSL_HANDSHAKE_FAILED,
                        QStringLiteral("No trust decision for the server's certificate"));
                self->m_context.trust(chain, self->getHost(), self->getPort());
            } catch (...) {
                // Kept because an exception must not cross GnuTLS; runHandshake rethrows it once
                // gnutls_handshake has failed.
                self->m_trustFailure = std::current_exception();
            }
        };
        // On the UI thread itself the decision runs directly, since waiting there for the UI
        // thread would never end. A false result from callOnUi counts as a refusal.
        if (!QCoreApplication::instance() || util::isUiThread())
            decide();
        else if (!util::callOnUi(QCoreApplication::instance(), decide))
            self->m_trustFailure =
                std::make_exception_ptr(ombrel::cert::SSLException(QStringLiteral("the certificate was not checked")));
        return self->m_trustFailure ? -1 : 0;
    }
};

// ombrelConnection is not owned and is used after the handshake, so it has to live until then. The
// Engine made here is empty; it lets the getters test session without meeting a null engine.
SSLSocketImplExtend::SSLSocketImplExtend(const SSLContext &context, std::shared_ptr<TcpSocket> underlyingSocket,
                                         bool autoClose, bool testConnection, bool fromConnectionDialog,
                                         ombrel::connection::OmbrelConnection *ombrelConnection)
    : m_context(context)
    , m_underlyingSocket(std::move(underlyingSocket))
    , m_engine(std::make_unique<Engine>())
    , m_ombrelConnection(ombrelConnection)
    , m_testConnection(testConnection)
    , m_fromConnectionDialog(fromConnectionDialog)
    , m_autoClose(autoClose)
{
    if (!m_underlyingSocket)
        throw ombrel::cert::SSLException(QStringLiteral("a TLS socket needs an underlying socket"));
}

SSLSocketImplExtend::SSLSocketImplExtend(const SSLContext &context, bool testConnection, bool fromConnectionDialog,
                                         ombrel::connection::OmbrelConnection *ombrelConnection)
    : SSLSocketImplExtend(context, std::make_shared<TcpSocket>(), true, testConnection, fromConnectionDialog,
                          ombrelConnection)
{ }

SSLSocketImplExtend::~SSLSocketImplExtend() { close(); }

void SSLSocketImplExtend::connect(const QString &host, int port, int timeoutMs)
{
    // Opens the TCP connection only; TLS starts with startHandshake or the first read or write.
    m_underlyingSocket->connect(host, port, timeoutMs);
}

bool SSLSocketImplExtend::isConnected() const { return m_underlyingSocket->isConnected(); }

bool SSLSocketImplExtend::isClosed() const { return m_underlyingSocket->isClosed(); }

QString SSLSocketImplExtend::getHost() const { return m_underlyingSocket->getHost(); }

int SSLSocketImplExtend::getPort() const { return m_underlyingSocket->getPort(); }

int SSLSocketImplExtend::descriptor() const { return m_underlyingSocket->descriptor(); }

void SSLSocketImplExtend::close()
{
    // Without auto-close the underlying socket is left open for its other holder, even when this
    // object is destroyed.
    if (m_autoClose)
        m_underlyingSocket->close();
}

void SSLSocketImplExtend::startHandshake()
{
    {
        QMutexLocker lock(&m_engineMonitor);
        // Returns at once while another call is handshaking, whereas doHandshake waits for the
        // end.
        if (m_isHandshaking)
            return;
    }
    if (m_handshakeException)
        std::rethrow_exception(m_handshakeException);
    doHandshake();
}

void SSLSocketImplExtend::doHandshake()
{
    {
        QMutexLocker lock(&m_engineMonitor);
        if (m_isHandshaking) {
            // wait releases the monitor while it sleeps, and the loop rechecks the flag after each
            // wake-up. The waiter returns without a result; checkHandshake then looks at
            // m_handshakeException.
            while (m_isHandshaking)
                m_handshakeEnded.wait(&m_engineMonitor);
            return;
        }
        if (m_initialHandshakeDone)
            throw ombrel::cert::SSLException(QStringLiteral("rehandshaking not yet implemented"));
        m_isHandshaking = true;
    }
    // Runs on success and on failure alike, after the catch block below has stored the exception,
    // so a woken waiter finds the failure in place.
    const auto ended = qScopeGuard([this] {
        QMutexLocker lock(&m_engineMonitor);
        m_isHandshaking = false;
        m_handshakeEnded.wakeAll();
    });
    try {
        runHandshake();
        m_initialHandshakeDone = true;
        if (m_fromConnectionDialog && m_ombrelConnection)
            m_ombrelConnection->updateProgressBar(
                5, false, true, QStringLiteral("Handshake completed, finalizing connection..."), m_testConnection);
        // The listeners run before the guard clears m_isHandshaking, so waiting threads go on only
        // when they have returned. An exception from a listener is stored as a handshake failure
        // too.
        for (const auto &listener : HandShakeListenerList::ListenerList())
            listener->messageReceieved();
    } catch (...) {
        m_handshakeException = std::current_exception();
        throw;
    }
}

void SSLSocketImplExtend::runHandshake()
{
    if (!m_underlyingSocket->isConnected())
        throw ombrel::cert::SSLException(QStringLiteral("the socket is not connected"));
    // A renewed attempt after a failed one starts with a new engine.
    {
        QMutexLocker lock(&m_engineMonitor);
        // Replacing the engine frees the old session and credentials, and clearing the buffer
        // keeps leftover bytes of the old stream out of the new one.
        m_engine = std::make_unique<Engine>();
        m_inBuffer.clear();
    }
    m_trustFailure = nullptr;
    m_endOfStream = false;
    Engine &e = *m_engine;
    const auto check = [](int rc, const char *what) {
        if (rc < 0)
            throw ombrel::cert::SSLException(QString::fromLatin1(what) + QStringLiteral(": ")
                                             + QString::fromUtf8(gnutls_strerror(rc)));
    };
    check(gnutls_certificate_allocate_credentials(&e.credentials), "TLS credentials");
    gnutls_certificate_set_verify_function(e.credentials, &Engine::verifyPeer);
    const auto &settings = m_context.settings;
    // A client certificate is set up only when both it and its key are present, in DER form.
    if (!settings.clientCertificate.isEmpty() && !settings.clientPrivateKey.isEmpty()) {
        const gnutls_datum_t certificate{
            reinterpret_cast<unsigned char *>(const_cast<char *>(settings.clientCertificate.constData())),
            unsigned(settings.clientCertificate.size())};
        const gnutls_datum_t key{
            reinterpret_cast<unsigned char *>(const_cast<char *>(settings.clientPrivateKey.constData())),
            unsigned(settings.clientPrivateKey.size())};
        check(gnutls_certificate_set_x509_key_mem(e.credentials, &certificate, &key, GNUTLS_X509_FMT_DER),
              "client certificate");
    }
    check(gnutls_init(&e.session, GNUTLS_CLIENT), "TLS session");
    // This pointer serves verifyPeer; the transport pointer set below serves pull and push.
    gnutls_session_set_ptr(e.session, this);
    // Never anything older than TLS 1.2; at most TLS 1.2 when the settings cap it there.
    QByteArray priority = "NORMAL:-VERS-SSL3.0:-VERS-TLS1.0:-VERS-TLS1.1";
    if (settings.protocolMax == 0x303)
        priority += ":-VERS-TLS1.3";
    check(gnutls_priority_set_direct(e.session, priority.constData(), nullptr), "TLS priority");
    check(gnutls_credentials_set(e.session, GNUTLS_CRD_CERTIFICATE, e.credentials), "TLS credentials");
    const QString host = getHost();
    // The server name goes with the hello for a host name, never for an address.
    const QByteArray name = host.toUtf8();
    unsigned char address[16];
    if (inet_pton(AF_INET, name.constData(), address) != 1 && inet_pton(AF_INET6, name.constData(), address) != 1) {
        gnutls_server_name_set(e.session, GNUTLS_NAME_DNS, name.constData(), size_t(name.size()));
    }
    gnutls_transport_set_ptr(e.session, this);
    gnutls_transport_set_pull_function(e.session, &Engine::pull);
    gnutls_transport_set_push_function(e.session, &Engine::push);

    int rc;
    // Non-fatal results, such as a warning alert, are no failure: the handshake is called again
    // until it completes or fails for good.
    do {
        rc = gnutls_handshake(e.session);
    } while (rc < 0 && !gnutls_error_is_fatal(rc));
    if (rc < 0) {
        // The most telling cause goes first: a refused certificate, then a stream that ended
        // early, then GnuTLS's own error text, which would be vague for the first two.
        if (m_trustFailure)
            std::rethrow_exception(m_trustFailure);
        if (m_endOfStream) {
            const EOFException endOfStream;
            displayError(endOfStream);
            throw endOfStream;
        }
        throw ombrel::cert::SSLException(QStringLiteral("TLS handshake with %1:%2 failed: %3")
                                             .arg(host)
                                             .arg(getPort())
                                             .arg(QString::fromUtf8(gnutls_strerror(rc))));
    }
    if (gnutls_protocol_get_version(e.session) < GNUTLS_TLS1_2)
        throw ombrel::cert::SSLException(
            QStringLiteral("The server %1:%2 uses a TLS version older than TLS 1.2").arg(host).arg(getPort()));
}

// Appends one whole record, header included, to m_inBuffer. An end before the first byte returns
// false; an end inside a record throws EOFException, and nothing of that record is kept.
bool SSLSocketImplExtend::readRecord(bool handshaking)
{
    char first = 0;
    if (!m_underlyingSocket->readFully(&first, 1)) {
        m_endOfStream = true;
        return false;
    }
    QByteArray record(1, first);
    qsizetype bodyLength = 0;
    // TLS record types have the high bit clear, so a set bit marks the older header, which is
    // looked for only during the handshake.
    if (handshaking && (quint8(first) & 0x80)) {
        // An SSL 2.0-compatible header: two bytes, the length in the low 15 bits.
        char second = 0;
        if (!m_underlyingSocket->readFully(&second, 1)) {
            m_endOfStream = true;
            throw EOFException();
        }
        record.append(second);
        bodyLength = ((quint8(first) & 0x7f) << 8) | quint8(second);
    } else {
        // A TLS record header: type, version (2 bytes), length (2 bytes).
        char rest[4];
        if (!m_underlyingSocket->readFully(rest, 4)) {
            m_endOfStream = true;
            throw EOFException();
        }
        record.append(rest, 4);
        // quint8 keeps bytes from 0x80 up from turning negative. Length bytes 0x01 and 0x2c give
        // 256 + 44 = 300, for a record of 305 bytes.
        bodyLength = (quint8(rest[2]) << 8) | quint8(rest[3]);
    }
    const qsizetype headerLength = record.size();
    record.resize(headerLength + bodyLength);
    if (!m_underlyingSocket->readFully(record.data() + headerLength, bodyLength)) {
        m_endOfStream = true;
        throw EOFException();
    }
    m_inBuffer.append(record);
    return true;
}

void SSLSocketImplExtend::checkHandshake()
{
    // A failed handshake is final: trying again would only ask the user about a refused
    // certificate again, or write to a connection the server has closed.
    if (m_handshakeException)
        std::rethrow_exception(m_handshakeException);
    bool running;
    {
        QMutexLocker lock(&m_engineMonitor);
        running = m_isHandshaking;
    }
    // A server's request to renegotiate also leads to doHandshake, which throws because the first
    // handshake is done.
    if (!m_initialHandshakeDone || running || m_renegotiationAsked)
        doHandshake();
    // Needed after waiting for another thread's handshake, as doHandshake then returns normally
    // even when that one failed.
    if (m_handshakeException)
        std::rethrow_exception(m_handshakeException);
}

// Returns the number of bytes copied, 0 for a length of 0 or less, and -1 at the end of the
// stream. GnuTLS is asked for more only when m_appBuffer is empty, so a call can return less than
// length.
qint64 SSLSocketImplExtend::read(char *data, qint64 length)
{
    checkHandshake();
    if (length <= 0)
        return 0;
    if (m_appBuffer.isEmpty()) {
        QMutexLocker lock(&m_engineMonitor);
        QByteArray plain(qsizetype(gnutls_record_get_max_size(m_engine->session)) + 1024, Qt::Uninitialized);
        ssize_t n;
        do {
            n = gnutls_record_recv(m_engine->session, plain.data(), size_t(plain.size()));
        } while (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED);
        if (n == 0)
            return -1;
        if (n == GNUTLS_E_REHANDSHAKE) {
            m_renegotiationAsked = true;
            // checkHandshake takes the same monitor, which is not recursive, so it must be free
            // first.
            lock.unlock();
            checkHandshake();
        }
        if (n < 0) {
            if (m_endOfStream)
                return -1;
            throw ombrel::cert::SSLException(QStringLiteral("unexpected SSL state ")
                                             + QString::fromUtf8(gnutls_strerror(int(n))));
        }
        m_appBuffer.append(plain.constData(), qsizetype(n));
    }
    // With 100 bytes decrypted and a length of 30, 70 stay in m_appBuffer and serve the next read
    // without touching the session.
    const qint64 count = qMin(length, qint64(m_appBuffer.size()));
    std::memcpy(data, m_appBuffer.constData(), size_t(count));
    m_appBuffer.remove(0, qsizetype(count));
    return count;
}

void SSLSocketImplExtend::write(const char *data, qint64 length)
{
    checkHandshake();
    qint64 consumed = 0;
    while (consumed < length) {
        QMutexLocker lock(&m_engineMonitor);
        // gnutls_record_send sends at most one record. With a maximum of 16384, 40000 bytes go out
        // as 16384, 16384 and 7232.
        const qint64 chunk = qMin(length - consumed, qint64(gnutls_record_get_max_size(m_engine->session)));
        ssize_t n;
        // A repeat passes the same data and size, as GnuTLS expects after an interrupted send.
        do {
            n = gnutls_record_send(m_engine->session, data + consumed, size_t(chunk));
        } while (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED);
        if (n == GNUTLS_E_INVALID_SESSION)
            return; // the TLS connection is closed: nothing more is sent
        if (n < 0)
            throw ombrel::cert::SSLException(QStringLiteral("unexpected SSL state ")
                                             + QString::fromUtf8(gnutls_strerror(int(n))));
        consumed += n;
    }
}

bool SSLSocketImplExtend::hasBufferedData()
{
    QMutexLocker lock(&m_engineMonitor);
    // Bytes can wait in three places where a poll of the descriptor would not show them:
    // decrypted, as raw records, and inside GnuTLS.
    return !m_appBuffer.isEmpty() || !m_inBuffer.isEmpty()
           || (m_engine->session && gnutls_record_check_pending(m_engine->session) > 0);
}

QString SSLSocketImplExtend::getProtocol() const
{
    if (!m_engine->session)
        return QString();
    const char *name = gnutls_protocol_get_name(gnutls_protocol_get_version(m_engine->session));
    return name ? QString::fromLatin1(name) : QString();
}

QList<QByteArray> SSLSocketImplExtend::getPeerCertificates() const
{
    QList<QByteArray> chain;
    if (!m_engine->session)
        return chain;
    unsigned int count = 0;
    const gnutls_datum_t *certs = gnutls_certificate_get_peers(m_engine->session, &count);
    // Copies the bytes, since GnuTLS's array belongs to the session. A null array gives an empty
    // chain.
    for (unsigned int i = 0; certs && i < count; ++i)
        chain.append(QByteArray(reinterpret_cast<const char *>(certs[i].data), qsizetype(certs[i].size)));
    return chain;
}

void SSLSocketImplExtend::displayError(const std::exception &error)
{
    const QString message = util::messageOf(error);
    QTextStream(stderr) << QString::fromUtf8(error.what()) << Qt::endl;
    const messagebox::Status status(messagebox::Status::ERROR, messagebox::ErrorStatus::pluginId, 0, message,
                                    messagebox::Status::Exception{message, QString::fromUtf8(error.what()), nullptr});
    // Captures by value, because a posted call can run after this method has returned.
    const auto show = [message, status] {
        messagebox::ErrorReport::current()->showError(QStringLiteral("Read Error"), message, status);
    };
    // Posted, never waited for: the handshake fails at once. Without an application object
    // there is no UI thread, and the report is made here.
    if (QCoreApplication::instance())
        util::postToUi(QCoreApplication::instance(), show);
    else
        show();
}

} // namespace ombrel::samples::connection
