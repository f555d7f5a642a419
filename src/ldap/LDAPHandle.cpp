#include "LDAPHandle.h"

#include <ldap.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

namespace ombrel::ldap {

namespace {
constexpr auto kSlice = std::chrono::milliseconds(100);
std::atomic<qint64> replySilenceLimitMs{0};

// How long an abandon or an unbind may wait for a server that takes nothing in: they are sent
// while an operation ends, and a server that reads nothing more is taken for lost.
constexpr auto kCleanUpWriteLimit = std::chrono::milliseconds(500);

// The level of the write layer in a socket's stack of I/O layers: above libldap's TCP
// provider, below TLS and SASL, whose records it then writes as well.
constexpr int kWriteLayerLevel = (LBER_SBIOD_LEVEL_PROVIDER + LBER_SBIOD_LEVEL_TRANSPORT) / 2;

int writeLayerSetup(Sockbuf_IO_Desc *sbiod, void *handle)
{
    sbiod->sbiod_pvt = handle;
    return 0;
}

int writeLayerRemove(Sockbuf_IO_Desc *)
{
    return 0;
}

int writeLayerCtrl(Sockbuf_IO_Desc *sbiod, int option, void *arg)
{
    return LBER_SBIOD_CTRL_NEXT(sbiod, option, arg);
}

// The event of this thread that other waiters on a handle ring (see LDAPHandle::waitFor):
// one per thread for its life, -1 when none could be made (the thread then waits for the
// socket alone, up to a slice, as before).
class WaiterEvent
{
public:
    WaiterEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~WaiterEvent()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WaiterEvent(const WaiterEvent &) = delete;
    WaiterEvent &operator=(const WaiterEvent &) = delete;
    int fd() const { return m_fd; }
    // Takes back the rings it got, so that its next wait starts quiet.
    void drain() const
    {
        eventfd_t count = 0;
        if (m_fd >= 0)
            ::eventfd_read(m_fd, &count);
    }

private:
    const int m_fd;
};

WaiterEvent &waiterEvent()
{
    thread_local WaiterEvent event;
    return event;
}

} // namespace

void LDAPHandle::setReplySilenceLimit(std::chrono::milliseconds limit)
{
    replySilenceLimitMs.store(limit.count() > 0 ? limit.count() : 0);
}

std::chrono::milliseconds LDAPHandle::replySilenceLimit()
{
    return std::chrono::milliseconds(replySilenceLimitMs.load());
}

namespace {
const QString silentServerStart = QStringLiteral("The server ");
const QString silentServerMiddle = QStringLiteral(" stopped answering: no reply within ");
}

bool LDAPHandle::isSilentServer(const LDAPException &failure)
{
    const QString text = failure.message();
    return failure.getResultCode() == LDAPException::TIMEOUT && text.startsWith(silentServerStart)
           && text.contains(silentServerMiddle);
}

LDAPException LDAPHandle::silentServer(std::chrono::milliseconds limit)
{
    const QString &server = m_uri;
    const qint64 seconds = limit.count() / 1000;
    const QString span = seconds >= 1 && limit.count() % 1000 == 0
                             ? QStringLiteral("%1 seconds").arg(seconds)
                             : QStringLiteral("%1 milliseconds").arg(limit.count());
    return LDAPException::withMessage(
        LDAPException::TIMEOUT,
        silentServerStart + (server.isEmpty() ? QStringLiteral("(unknown)") : server) + silentServerMiddle + span);
}

LDAPException LDAPHandle::timeLimitReached(std::chrono::milliseconds limit) const
{
    const QString server = m_server.isEmpty() ? QStringLiteral("(unknown)") : m_server;
    const QString text = LDAPException::resultCodeToString(LDAPException::TIMEOUT);
    if (limit.count() <= 0)
        return LDAPException::withMessage(LDAPException::TIMEOUT,
                                          text + QStringLiteral(": the time limit was reached on the server ") + server);
    const QString span = limit.count() % 1000 == 0 ? QStringLiteral("%1 s").arg(limit.count() / 1000)
                                                   : QStringLiteral("%1 ms").arg(limit.count());
    return LDAPException::withMessage(
        LDAPException::TIMEOUT,
        text + QStringLiteral(": the time limit of %1 was reached on the server %2").arg(span, server));
}

LDAPHandle::LDAPHandle(LDAP *ld, QString server)
    : ld(ld), m_server(std::move(server)), m_socketCallbacks(std::make_unique<ldap_conncb>())
{
    m_socketCallbacks->lc_add = &LDAPHandle::socketOpened;
    m_socketCallbacks->lc_del = &LDAPHandle::socketClosing;
    m_socketCallbacks->lc_arg = this;
    if (ld) {
        ldap_set_option(ld, LDAP_OPT_CONNECT_CB, m_socketCallbacks.get());
        char *uri = nullptr;
        if (ldap_get_option(ld, LDAP_OPT_URI, &uri) == LDAP_OPT_SUCCESS && uri) {
            m_uri = QString::fromUtf8(uri);
            ldap_memfree(uri);
        }
    }
}

void LDAPHandle::setSessionSilenceLimit(std::chrono::milliseconds limit)
{
    m_sessionSilenceMs.store(limit.count() > 0 ? limit.count() : 0);
}

std::chrono::milliseconds LDAPHandle::silenceLimit() const
{
    const qint64 process = replySilenceLimitMs.load();
    return std::chrono::milliseconds(process > 0 ? process : m_sessionSilenceMs.load());
}

LDAPException LDAPHandle::lostConnection() const
{
    return LDAPException(LDAPException::CONNECT_ERROR,
                         QStringLiteral("The connection to %1 was lost")
                             .arg(m_server.isEmpty() ? (m_uri.isEmpty() ? QStringLiteral("the server") : m_uri) : m_server));
}

void LDAPHandle::markLost(Cut cut)
{
    m_lost.store(true);
    if (cut != Cut::None && m_cut == Cut::None)
        m_cut = cut;
}

LDAPException LDAPHandle::downFailure()
{
    const Cut cut = std::exchange(m_cut, Cut::None);
    switch (cut) {
    case Cut::Cancelled:
        return LDAPException(LDAPException::USER_CANCELLED);
    case Cut::Silent:
        return silentServer(m_cutLimit);
    case Cut::Closed:
        return LDAPException::withMessage(LDAPException::CONNECT_ERROR, QStringLiteral("Connection closed"));
    case Cut::None:
        break;
    }
    return lostConnection();
}

long LDAPHandle::boundedWrite(::sockbuf_io_desc *sbiod, void *buf, unsigned long len)
{
    ber_socket_t fd = -1;
    ber_sockbuf_ctrl(sbiod->sbiod_sb, LBER_SB_OPT_GET_FD, &fd);
    return static_cast<LDAPHandle *>(sbiod->sbiod_pvt)->writeBounded(fd, buf, len);
}

long LDAPHandle::countedRead(::sockbuf_io_desc *sbiod, void *buf, unsigned long len)
{
    const ber_slen_t got = LBER_SBIOD_READ_NEXT(sbiod, buf, len);
    if (got > 0)
        static_cast<LDAPHandle *>(sbiod->sbiod_pvt)->m_bytesTaken.fetch_add(quint64(got), std::memory_order_relaxed);
    return got;
}

long LDAPHandle::writeBounded(int fd, const void *buf, unsigned long len)
{
    // Nothing goes into a connection known to be lost: the peer may have reset it, and what
    // follows a request cut half-way would be read as the rest of that request.
    if (m_lost.load()) {
        errno = EPIPE;
        return -1;
    }
    // The whole buffer is written before this returns, as a blocking write does: the layers
    // above (TLS, SASL) and libldap then see what they expect of the TCP provider.
    const char *const bytes = static_cast<const char *>(buf);
    unsigned long done = 0;
    std::optional<CancelWatch> watch;  // made when the socket first takes nothing
    bool blocked = false;
    Clock::time_point blockedSince;
    std::chrono::milliseconds limit{0};
    while (done < len) {
        // MSG_NOSIGNAL: a reset connection fails the write with EPIPE instead of raising
        // SIGPIPE, whose default ends the process.
        const ssize_t sent = ::send(fd, bytes + done, len - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            done += (unsigned long)sent;
            blocked = false;  // the server takes in: the silence is measured anew
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int cause = errno;
            markLost();
            errno = cause;
            return -1;
        }
        const auto now = Clock::now();
        if (!watch) {
            watch.emplace(*this, m_writeEpoch);
            limit = silenceLimit();
            if (m_cleanUpWrite && (limit.count() <= 0 || limit > kCleanUpWriteLimit))
                limit = kCleanUpWriteLimit;
        }
        if (!blocked) {
            blocked = true;
            blockedSince = now;
        }
        Cut cut = Cut::None;
        if (m_closing.load())
            cut = Cut::Closed;
        else if (!m_cleanUpWrite && watch->cancelled())
            cut = Cut::Cancelled;
        else if (limit.count() > 0 && now - blockedSince >= limit)
            cut = Cut::Silent;
        if (cut != Cut::None) {
            // libldap takes any failure other than "would block" for a connection that is down
            // and gives up the request: the part written is never completed.
            m_cutLimit = limit;
            markLost(cut);
            errno = cut == Cut::Silent ? ETIMEDOUT : ECANCELED;
            return -1;
        }
        auto wait = kSlice;
        if (limit.count() > 0)
            wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(limit - (now - blockedSince))
                                      + std::chrono::milliseconds(1));
        struct pollfd writable = {fd, POLLOUT, 0};
        ::poll(&writable, 1, int(wait.count()));
    }
    return long(len);
}

LDAPHandle::~LDAPHandle()
{
    close();
}

int LDAPHandle::socketOpened(LDAP *, ::sockbuf *sb, ::ldap_url_desc *, ::sockaddr *, ::ldap_conncb *ctx)
{
    auto *self = static_cast<LDAPHandle *>(ctx->lc_arg);
    ber_socket_t fd = -1;
    ber_sockbuf_ctrl(sb, LBER_SB_OPT_GET_FD, &fd);
    // Every write into the socket goes through the bounded write layer (see the class comment).
    static Sockbuf_IO boundedWriteLayer = {writeLayerSetup, writeLayerRemove, writeLayerCtrl,
                                           &LDAPHandle::countedRead, &LDAPHandle::boundedWrite, nullptr};
    if (ber_sockbuf_ctrl(sb, LBER_SB_OPT_HAS_IO, &boundedWriteLayer) != 1)
        ber_sockbuf_add_io(sb, &boundedWriteLayer, kWriteLayerLevel, self);
    // Reads come through a read-ahead buffer over the socket: without it libldap takes each
    // message with two reads (its header, then the rest) and polls before each one, three
    // system calls for every entry of a level or an export. The buffer sits right above the
    // socket, below the write layer and TLS, which see the same byte stream as before; the
    // "data ready" asks of libldap and of askLocked reach it, so a message already buffered is
    // never waited for on the socket.
    if (ber_sockbuf_ctrl(sb, LBER_SB_OPT_HAS_IO, &ber_sockbuf_io_readahead) != 1)
        ber_sockbuf_add_io(sb, &ber_sockbuf_io_readahead, LBER_SBIOD_LEVEL_PROVIDER + 1, nullptr);
    std::lock_guard<std::mutex> guard(self->m_socketMutex);
    self->m_socket = fd;
    self->m_readsBounded = false;
    return 0;
}

void LDAPHandle::socketClosing(LDAP *, ::sockbuf *sb, ::ldap_conncb *ctx)
{
    auto *self = static_cast<LDAPHandle *>(ctx->lc_arg);
    ber_socket_t fd = -1;
    if (sb)
        ber_sockbuf_ctrl(sb, LBER_SB_OPT_GET_FD, &fd);
    std::lock_guard<std::mutex> guard(self->m_socketMutex);
    // A null sockbuf: the handle itself is being freed.
    if (!sb || fd == self->m_socket) {
        self->m_socket = -1;
        self->m_readsBounded = false;
    }
}

void LDAPHandle::boundReads()
{
    std::lock_guard<std::mutex> guard(m_socketMutex);
    if (m_socket < 0 || m_readsBounded)
        return;
    struct timeval tv;
    tv.tv_sec = kSlice.count() / 1000;
    tv.tv_usec = (kSlice.count() % 1000) * 1000;
    m_readsBounded = ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

void LDAPHandle::breakOffConnect()
{
    std::lock_guard<std::mutex> guard(m_socketMutex);
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void LDAPHandle::cancel()
{
    ++m_cancelEpoch;
}

void LDAPHandle::close()
{
    // A write blocked under the mutex sees this within a slice and gives up its request.
    m_closing.store(true);
    QMutexLocker lock(&mutex);
    if (ld) {
        m_cleanUpWrite = true;
        ldap_unbind_ext(ld, nullptr, nullptr);
        m_cleanUpWrite = false;
        ld = nullptr;
    }
}

void LDAPHandle::throwIfClosedLocked(LDAPControl_ **toFree)
{
    if (ld)
        return;
    freeNative(toFree);
    throw LDAPException::withMessage(LDAPException::CONNECT_ERROR, QStringLiteral("Connection closed"));
}

void LDAPHandle::startRequestLocked(quint64 epoch, LDAPControl_ **toFree)
{
    throwIfClosedLocked(toFree);
    if (m_lost.load()) {
        freeNative(toFree);
        throw lostConnection();
    }
    m_writeEpoch = epoch;
    m_cleanUpWrite = false;
}

bool LDAPHandle::isOpen()
{
    QMutexLocker lock(&mutex);
    return ld != nullptr && !m_lost.load();
}

void LDAPHandle::abandon(int msgid)
{
    QMutexLocker lock(&mutex);
    if (ld && !m_lost.load()) {
        m_cleanUpWrite = true;
        ldap_abandon_ext(ld, msgid, nullptr, nullptr);
        m_cleanUpWrite = false;
    }
}

LDAPHandle::CancelWatch::CancelWatch(const LDAPHandle &handle, quint64 epoch)
    : m_handle(handle), m_epoch(epoch), m_flags(CancelScope::watched()),
      m_lateCancel(CancelScope::anySet(m_flags.immediate)), m_start(Clock::now())
{
}

bool LDAPHandle::CancelWatch::cancelled() const
{
    if (m_handle.cancelledSince(m_epoch))
        return true;
    if (CancelScope::anySet(m_flags.immediate)
        && (!m_lateCancel || Clock::now() - m_start >= std::chrono::milliseconds(CancelScope::kLateGraceMs)))
        return true;
    // A shielded request's answer gets the grace after the Cancel: a server that answers
    // within it is still heard, one that holds the answer no longer holds the job.
    for (const CancelScope *scope : m_flags.graced) {
        if (scope->graceOver())
            return true;
    }
    return false;
}

LDAPMessage *LDAPHandle::waitFor(int msgid, bool all, const RequestDeadline &requestDeadline, quint64 epoch)
{
    const CancelWatch watch(*this, epoch);
    // Each wait is for the next message: a server that streams entries slowly never hits the
    // silence limit, one that stops sending does.
    // The session's own bound stands in for a time limit where the request has none; one the
    // request has (a long one the user chose) is kept.
    Clock::time_point deadline = requestDeadline.at;
    std::chrono::milliseconds silenceLimit = replySilenceLimit();
    if (silenceLimit.count() <= 0 && deadline == Clock::time_point::max())
        silenceLimit = std::chrono::milliseconds(m_sessionSilenceMs.load());
    const bool silenceFirst =
        silenceLimit.count() > 0 && (deadline == Clock::time_point::max() || Clock::now() + silenceLimit < deadline);
    if (silenceFirst)
        deadline = Clock::now() + silenceLimit;
    // A shielded answer (see CancelShield) that has already come is taken, however late the
    // wait looks at it: after a Cancel it asks once more before it gives the request up.
    bool lastAsk = false;
    for (;;) {
        if (!lastAsk && watch.cancelled()) {
            if (!watch.shielded()) {
                abandon(msgid);
                throw LDAPException(LDAPException::USER_CANCELLED);
            }
            lastAsk = true;
        }
        const auto now = Clock::now();
        if (deadline != Clock::time_point::max() && now >= deadline) {
            abandon(msgid);
            if (silenceFirst)
                throw silentServer(silenceLimit);
            throw timeLimitReached(requestDeadline.limit);
        }
        auto slice = lastAsk ? std::chrono::milliseconds(0) : kSlice;
        if (deadline != Clock::time_point::max())
            slice = std::min(slice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        struct timeval tv;
        tv.tv_sec = slice.count() / 1000;
        tv.tv_usec = (slice.count() % 1000) * 1000;

        LDAPMessage *msg = nullptr;
        bool again = false;
        int fd = -1;
        int rc;
        {
            QMutexLocker lock(&mutex);
            throwIfClosedLocked();
            if (m_lost.load())
                throw downFailure();
            boundReads();
            rc = askLocked(msgid, all, tv, &msg, &again, &fd);
        }
        if (rc > 0)
            return msg;
        if (again)
            continue;
        if (lastAsk) {
            if (fd >= 0)
                waitReadable(fd, std::chrono::milliseconds(0));  // leaves the waiters it joined
            abandon(msgid);
            throw LDAPException(LDAPException::USER_CANCELLED);
        }
        if (fd >= 0)
            waitReadable(fd, slice);
        else
            // Nothing yet in this slice; give other threads a turn at the handle.
            std::this_thread::yield();
    }
}

int LDAPHandle::askLocked(int msgid, bool all, const struct timeval &slice, LDAPMessage **msg, bool *again, int *fd)
{
    {
        std::lock_guard<std::mutex> guard(m_socketMutex);
        *fd = m_socket;
    }
    // libldap reads one message per ask with a zero time-out; a reply of another request
    // that it reads meanwhile is queued for that request's own ask.
    struct timeval zero = {0, 0};
    struct timeval wait = *fd >= 0 ? zero : slice;
    const quint64 before = m_bytesTaken.load(std::memory_order_relaxed);
    const int rc = ldap_result(ld, msgid, all ? LDAP_MSG_ALL : LDAP_MSG_ONE, &wait, msg);
    if (rc == -1)
        throwClientError(rc, QString());
    const bool took = m_bytesTaken.load(std::memory_order_relaxed) != before;
    if (took)
        ringOtherWaiters();
    if (rc != 0 || *fd < 0)
        return rc;
    Sockbuf *sb = nullptr;
    *again = took
             || (ldap_get_option(ld, LDAP_OPT_SOCKBUF, &sb) == LDAP_OPT_SUCCESS && sb
                 && ber_sockbuf_ctrl(sb, LBER_SB_OPT_DATA_READY, nullptr) > 0);
    // This thread waits next: from now on (the mutex is still held, so no ask comes between)
    // every other ask that takes data in rings it.
    if (!*again && waiterEvent().fd() >= 0) {
        std::lock_guard<std::mutex> guard(m_waitersMutex);
        m_waiters.push_back(waiterEvent().fd());
    }
    return rc;
}

void LDAPHandle::ringOtherWaiters()
{
    const int own = waiterEvent().fd();
    std::lock_guard<std::mutex> guard(m_waitersMutex);
    for (int event : m_waiters) {
        if (event != own)
            ::eventfd_write(event, 1);
    }
}

void LDAPHandle::waitReadable(int fd, std::chrono::milliseconds slice)
{
    const WaiterEvent &event = waiterEvent();
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {event.fd(), POLLIN, 0}};
    ::poll(fds, event.fd() >= 0 ? 2 : 1, int(slice.count()));
    if (event.fd() < 0)
        return;
    {
        std::lock_guard<std::mutex> guard(m_waitersMutex);
        const auto mine = std::find(m_waiters.begin(), m_waiters.end(), event.fd());
        if (mine != m_waiters.end())
            m_waiters.erase(mine);
    }
    event.drain();
}

void LDAPHandle::throwClientError(int rc, const QString &context)
{
    int code = rc;
    char *diag = nullptr;
    if (ld) {
        ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &code);
        ldap_get_option(ld, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diag);
    }
    if (code == 0)
        code = rc;
    QString message = diag ? QString::fromUtf8(diag) : QString();
    if (diag)
        ldap_memfree(diag);
    // The connection went down under the call (or its write was cut): the session is lost.
    if (m_cut != Cut::None || code == LDAP_SERVER_DOWN || code == LDAP_CONNECT_ERROR) {
        markLost();
        throw downFailure();
    }
    if (!context.isEmpty())
        message = message.isEmpty() ? context : context + QStringLiteral(": ") + message;
    throw LDAPException(LDAPException::fromLibldapCode(code), message);
}

LDAPControls LDAPHandle::parseResult(LDAPMessage *result, bool throwOnError, int *codeOut,
                                     QString *serverMessageOut, QString *matchedDnOut,
                                     QStringList *referralsOut)
{
    int code = 0;
    char *matched = nullptr;
    char *text = nullptr;
    char **refs = nullptr;
    ::LDAPControl **ctrls = nullptr;
    int rc;
    {
        QMutexLocker lock(&mutex);
        if (!ld) {
            ldap_msgfree(result);
            throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                             QStringLiteral("Connection closed"));
        }
        rc = ldap_parse_result(ld, result, &code, &matched, &text, &refs, &ctrls, 1);
    }
    if (rc != LDAP_SUCCESS)
        throw LDAPException(LDAPException::fromLibldapCode(rc));
    const QString serverMessage = text ? QString::fromUtf8(text) : QString();
    const QString matchedDn = matched ? QString::fromUtf8(matched) : QString();
    QStringList referrals;
    for (char **r = refs; r && *r; ++r)
        referrals.append(QString::fromUtf8(*r));
    const LDAPControls controls = fromNative(reinterpret_cast<LDAPControl_ **>(ctrls));
    ldap_memfree(matched);
    ldap_memfree(text);
    ber_memvfree(reinterpret_cast<void **>(refs));
    ldap_controls_free(ctrls);
    if (codeOut)
        *codeOut = code;
    if (serverMessageOut)
        *serverMessageOut = serverMessage;
    if (matchedDnOut)
        *matchedDnOut = matchedDn;
    if (referralsOut)
        *referralsOut = referrals;
    if (throwOnError && code != LDAP_SUCCESS) {
        QString message = serverMessage;
        if (code == LDAP_REFERRAL && !referrals.isEmpty())
            message = referrals.join(QLatin1Char(' '));
        throw LDAPException(LDAPException::fromLibldapCode(code), message, matchedDn);
    }
    return controls;
}

LDAPControl_ **LDAPHandle::toNative(const LDAPControls &controls)
{
    if (controls.isEmpty())
        return nullptr;
    auto **list = static_cast<::LDAPControl **>(ber_memcalloc(controls.size() + 1, sizeof(::LDAPControl *)));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto &c = controls[i];
        struct berval value;
        value.bv_val = const_cast<char *>(c.value.constData());
        value.bv_len = ber_len_t(c.value.size());
        ::LDAPControl *native = nullptr;
        const QByteArray oid = c.oid.toLatin1();
        ldap_control_create(oid.constData(), c.critical ? 1 : 0,
                            c.value.isEmpty() ? nullptr : &value, 1, &native);
        list[i] = native;
    }
    return reinterpret_cast<LDAPControl_ **>(list);
}

void LDAPHandle::freeNative(LDAPControl_ **controls)
{
    if (controls)
        ldap_controls_free(reinterpret_cast<::LDAPControl **>(controls));
}

LDAPControls LDAPHandle::fromNative(LDAPControl_ **controls)
{
    LDAPControls result;
    for (auto **c = reinterpret_cast<::LDAPControl **>(controls); c && *c; ++c) {
        LDAPControl control;
        control.oid = QString::fromLatin1((*c)->ldctl_oid);
        control.critical = (*c)->ldctl_iscritical != 0;
        control.value = QByteArray((*c)->ldctl_value.bv_val, qsizetype((*c)->ldctl_value.bv_len));
        result.append(control);
    }
    return result;
}

} // namespace ombrel::ldap
