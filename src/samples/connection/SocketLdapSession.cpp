#include "SocketLdapSession.h"

#include "ldap/LDAPException.h"
#include "ldap/LDAPHandle.h"
#include "ldap/LDAPSearchResults.h"
#include "samples/connection/SSLSocketImplExtend.h"

#include <ldap.h>
#include <openldap.h>

#include <QMutexLocker>

#include <cerrno>
#include <vector>

namespace ombrel::samples::connection {

namespace {

SSLSocketImplExtend *ldapSessionSocket(Sockbuf_IO_Desc *sbiod)
{
    return static_cast<SSLSocketImplExtend *>(sbiod->sbiod_pvt);
}

int socketIoSetup(Sockbuf_IO_Desc *sbiod, void *arg)
{
    sbiod->sbiod_pvt = arg;
    return 0;
}

int socketIoRemove(Sockbuf_IO_Desc *) { return 0; }

int socketIoCtrl(Sockbuf_IO_Desc *sbiod, int option, void *)
{
    // libldap asks before it waits on the descriptor: bytes already decrypted are no longer
    // visible to poll().
    if (option == LBER_SB_OPT_DATA_READY)
        return ldapSessionSocket(sbiod)->hasBufferedData() ? 1 : 0;
    return 0;
}

ber_slen_t socketIoRead(Sockbuf_IO_Desc *sbiod, void *buffer, ber_len_t length)
{
    try {
        const qint64 n = ldapSessionSocket(sbiod)->read(static_cast<char *>(buffer), qint64(length));
        return n < 0 ? 0 : ber_slen_t(n);
    } catch (const std::exception &) {
        errno = EIO;
        return -1;
    }
}

ber_slen_t socketIoWrite(Sockbuf_IO_Desc *sbiod, void *buffer, ber_len_t length)
{
    try {
        ldapSessionSocket(sbiod)->write(static_cast<const char *>(buffer), qint64(length));
        return ber_slen_t(length);
    } catch (const std::exception &) {
        errno = EIO;
        return -1;
    }
}

// The socket is closed by its owner, not by libldap.
int socketIoClose(Sockbuf_IO_Desc *) { return 0; }

Sockbuf_IO socketIo = {socketIoSetup, socketIoRemove, socketIoCtrl, socketIoRead, socketIoWrite, socketIoClose};

} // namespace

SocketLdapSession::SocketLdapSession(std::shared_ptr<SSLSocketImplExtend> socket, int timeoutMs)
    : m_socket(std::move(socket))
    , m_timeoutMs(timeoutMs)
{
    if (!m_socket || !m_socket->isConnected())
        throw ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                               QStringLiteral("The TLS socket is not connected"));
    const QByteArray url = QStringLiteral("ldaps://%1:%2").arg(m_socket->getHost()).arg(m_socket->getPort()).toUtf8();
    LDAP *ld = nullptr;
    const int rc = ldap_init_fd(ber_socket_t(m_socket->descriptor()), LDAP_PROTO_EXT, url.constData(), &ld);
    if (rc != LDAP_SUCCESS || !ld)
        throw ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                               QStringLiteral("No LDAP session over the TLS socket: ")
                                                   + QString::fromUtf8(ldap_err2string(rc)));
    m_handle = std::make_shared<ldap::LDAPHandle>(ld);
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    Sockbuf *sb = nullptr;
    ldap_get_option(ld, LDAP_OPT_SOCKBUF, &sb);
    if (!sb || ber_sockbuf_add_io(sb, &socketIo, LBER_SBIOD_LEVEL_PROVIDER, m_socket.get()) != 0)
        throw ldap::LDAPException::withMessage(ldap::LDAPException::LOCAL_ERROR,
                                               QStringLiteral("The TLS socket cannot carry the LDAP session"));
}

SocketLdapSession::~SocketLdapSession() { close(); }

void SocketLdapSession::close()
{
    if (m_handle)
        m_handle->close();
}

void SocketLdapSession::bind(const QString &dn, const QByteArray &password)
{
    if (!dn.isEmpty() && password.isEmpty())
        throw ldap::LDAPException::withMessage(ldap::LDAPException::INAPPROPRIATE_AUTHENTICATION,
                                               QStringLiteral("Password must be specified"));
    const quint64 epoch = m_handle->currentEpoch();
    int msgid = 0;
    {
        QMutexLocker lock(&m_handle->mutex);
        m_handle->throwIfClosedLocked();
        const QByteArray dnBytes = dn.toUtf8();
        struct berval credentials = {ber_len_t(password.size()), const_cast<char *>(password.constData())};
        const int rc =
            ldap_sasl_bind(m_handle->ld, dnBytes.constData(), LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, &msgid);
        if (rc != LDAP_SUCCESS)
            m_handle->throwClientError(rc, QString());
    }
    const auto deadline = ldap::LDAPHandle::Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    m_handle->parseResult(m_handle->waitFor(msgid, true, deadline, epoch));
}

std::unique_ptr<ldap::LDAPSearchResults> SocketLdapSession::search(const QString &base, int scope,
                                                                   const QString &filter, const QStringList &attributes)
{
    const quint64 epoch = m_handle->currentEpoch();
    int msgid = 0;
    {
        QMutexLocker lock(&m_handle->mutex);
        m_handle->throwIfClosedLocked();
        const QByteArray baseBytes = base.toUtf8();
        const QByteArray filterBytes = filter.toUtf8();
        std::vector<QByteArray> names;
        std::vector<char *> pointers;
        for (const QString &attribute : attributes)
            names.push_back(attribute.toUtf8());
        for (QByteArray &name : names)
            pointers.push_back(name.data());
        pointers.push_back(nullptr);
        const int rc =
            ldap_search_ext(m_handle->ld, baseBytes.constData(), scope, filterBytes.constData(),
                            attributes.isEmpty() ? nullptr : pointers.data(), 0, nullptr, nullptr, nullptr, 0, &msgid);
        if (rc != LDAP_SUCCESS)
            m_handle->throwClientError(rc, QString());
    }
    const auto deadline = ldap::LDAPHandle::Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    return std::make_unique<ldap::LDAPSearchResults>(m_handle, msgid, deadline, epoch);
}

} // namespace ombrel::samples::connection
