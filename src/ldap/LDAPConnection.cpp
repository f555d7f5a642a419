/*
 * Runs an LDAP session over libldap: it opens the connection in clear or with TLS, binds,
 * searches, changes entries and follows referrals. An asynchronous request takes a shared
 * reference to the current handle, notes its cancel epoch, sends under the handle's mutex and then
 * waits by message id. The state mutex guards the handle pointer, host, port, identity and
 * constraints, so that cancel() from another thread finds a whole handle. Changes go through
 * runUpdate(), which refuses referrals, while a bind may follow them and move the session to
 * another server.
 */
#include "LDAPConnection.h"

#include "LDAPDN.h"

#include "LDAPHandle.h"
#include "LDAPPagedResultsControl.h"
#include "UiThreadGuard.h"

#include <ldap.h>
#include <sasl/sasl.h>
#include <gnutls/gnutls.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <QScopeGuard>

#include <vector>

namespace ombrel::ldap {

namespace {

// The GnuTLS priority string of a TLS connect. libldap built with GnuTLS ignores its
// protocol-version options, so the versions are set here: never anything below TLS 1.2, and
// at most TLS 1.2 when the settings cap it there.
QByteArray tlsPriority(const LDAPConnection::TlsSettings &settings)
{
    // The old versions are removed whatever the settings say, so a protocolMax below TLS 1.2 does
    // not bring them back. With a cap of exactly TLS 1.2 the string also ends in ":-VERS-TLS1.3";
    // with 0, TLS 1.3 stays allowed.
    QByteArray priority = "NORMAL:-VERS-SSL3.0:-VERS-TLS1.0:-VERS-TLS1.1";
    if (settings.protocolMax == LDAP_OPT_X_TLS_PROTOCOL_TLS1_2)
        priority += ":-VERS-TLS1.3";
    return priority;
}

// NULL-terminated char* arrays built from texts, freed with the holder.
class CStringArray
{
public:
    explicit CStringArray(const QStringList &texts)
    {
        for (const QString &t : texts)
            m_storage.push_back(t.toUtf8());
        // Pointers are taken in a second pass, once m_storage has its final size, so that no later
        // growth moves the arrays they lead into.
        for (auto &s : m_storage)
            m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
    }
    // An empty list gives a null pointer, which ldap_search_ext() takes as a request for all user
    // attributes. The list "cn", "mail" gives three pointers, the last one null. They are valid
    // only while this object lives.
    char **get() { return m_storage.empty() ? nullptr : m_pointers.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_pointers;
};

// Holds LDAPMod structures for add and modify requests.
class ModList
{
public:
    void reserve(qsizetype count) { m_items.reserve(size_t(count)); }
    void addOp(int op, const LDAPAttribute &attribute)
    {
        // The item holds its own name bytes and an implicitly shared copy of the value list, so
        // the caller's attribute need not outlive this call.
        auto &item = m_items.emplace_back();
        item.op = op;
        item.name = attribute.getName().toUtf8();
        item.values = attribute.getByteValueArray();
    }
    // Rebuilds the whole pointer tree from m_items: bervals over the value bytes, a
    // null-terminated pointer array per item, then the LDAPMod array and its own null-terminated
    // list. The result points into this object, so a later addOp() or get(), or the end of the
    // ModList, invalidates it.
    LDAPMod **get()
    {
        m_mods.clear();
        m_modPointers.clear();
        m_mods.reserve(m_items.size());
        for (auto &item : m_items) {
            item.bervals.clear();
            item.bervals.reserve(std::size_t(item.values.size()));
            // libldap only reads the values: they stay shared with the caller's attribute
            // (data() would copy every value of the request once more).
            for (const QByteArray &v : std::as_const(item.values))
                item.bervals.push_back({ber_len_t(v.size()), const_cast<char *>(v.constData())});
            item.berPtrs.clear();
            item.berPtrs.reserve(item.bervals.size() + 1);
            // Addresses are taken only after the berval array is complete, since adding elements
            // to a vector can move it and leave earlier pointers dangling.
            for (auto &b : item.bervals)
                item.berPtrs.push_back(&b);
            item.berPtrs.push_back(nullptr);
            LDAPMod mod;
            // The BVALUES bit tells libldap to read the values as bervals with explicit lengths;
            // without it they would be read as C strings and end at the first NUL byte.
            mod.mod_op = item.op | LDAP_MOD_BVALUES;
            mod.mod_type = item.name.data();
            // Without values the pointer is null: a DELETE then removes the whole attribute and a
            // REPLACE clears it. Two values give an array of two berval pointers and a closing
            // null.
            mod.mod_bvalues = item.values.isEmpty() ? nullptr : item.berPtrs.data();
            m_mods.push_back(mod);
        }
        for (auto &m : m_mods)
            m_modPointers.push_back(&m);
        m_modPointers.push_back(nullptr);
        return m_modPointers.data();
    }

private:
    // Owns everything one LDAPMod points to. The last two vectors are scratch space that get()
    // refills; op, name and values are the actual content.
    struct Item
    {
        int op = LDAP_MOD_ADD;
        QByteArray name;
        QList<QByteArray> values;
        std::vector<struct berval> bervals;
        std::vector<struct berval *> berPtrs;
    };
    std::vector<Item> m_items;
    std::vector<LDAPMod> m_mods;
    std::vector<LDAPMod *> m_modPointers;
};

int toNativeOp(LDAPModification::Op op)
{
    switch (op) {
    case LDAPModification::ADD: return LDAP_MOD_ADD;
    case LDAPModification::DELETE: return LDAP_MOD_DELETE;
    case LDAPModification::REPLACE: return LDAP_MOD_REPLACE;
    }
    // Reached only by a value outside the three enumerators, which is then sent as an add.
    return LDAP_MOD_ADD;
}

// A host name or address as typed by a user; anything that could turn the URI we build into
// something else (a second URI, a path, credentials) is refused.
bool isPlainHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    // A colon passes, because open() takes it as the sign of an IPv6 address and adds the brackets
    // itself. So "::1" is accepted, while "[::1]" and "fe80::1%eth0" are refused. Spaces and
    // commas matter because libldap accepts a list of URIs.
    for (const QChar c : host) {
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')
            || c == QLatin1Char('@') || c == QLatin1Char('%') || c == QLatin1Char('[')
            || c == QLatin1Char(']') || c == QLatin1Char(','))
            return false;
    }
    return true;
}

// Stands beside one blocking call of libldap that its slices cannot reach (TCP connect, TLS
// handshake, which libldap 2.5 waits for without a time-out of its own, and the synchronous
// SASL binds): when the call's deadline passes or the wait is cancelled (the session's
// cancel(), or a CancelScope of the calling thread), it shuts the socket down so that the call
// returns at once, and says afterwards which of the two ended it. Made on the thread that makes
// the call.
class ConnectWatch
{
public:
    // Finished means only that the watch did not step in; whether the step succeeded is told by
    // libldap's own return code.
    enum class Outcome { Finished, TimedOut, Cancelled };

    // m_cancel is built here, on the caller's thread, because the CancelScope stack is
    // thread-local and the watch thread would find its own, empty one. The handle is held by
    // reference and must outlive the watch.
    ConnectWatch(LDAPHandle &handle, LDAPHandle::Clock::time_point deadline, quint64 epoch)
        : m_handle(handle), m_deadline(deadline), m_cancel(handle, epoch), m_thread([this] { watch(); })
    {
    }
    // Covers an exception thrown while the watch is running: destroying a std::thread that is
    // still joinable would end the program.
    ~ConnectWatch() { stop(); }
    ConnectWatch(const ConnectWatch &) = delete;
    ConnectWatch &operator=(const ConnectWatch &) = delete;

    // Ends the watch (the step has returned) and tells what, if anything, broke it off.
    Outcome stop()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stopped = true;
        }
        // Waking the thread saves the rest of its 20 ms sleep. A second stop(), such as the
        // destructor's after an explicit one, finds nothing to join and leaves the outcome as it
        // was.
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        // libldap's own network time-out (the same length) may have ended the step first.
        if (m_outcome == Outcome::Finished && LDAPHandle::Clock::now() >= m_deadline)
            return Outcome::TimedOut;
        // Read without the mutex, which is sound because the join above has already ended the only
        // thread that writes it.
        return m_outcome;
    }

private:
    void watch()
    {
        // The mutex is released only while wait_for() sleeps. Once a reason to step in is found,
        // stop() cannot get past its own lock until breakOffConnect() is done, so the handle is
        // not touched after stop() returns.
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopped) {
            // Looked at before the deadline, so when both apply at the same tick the caller
            // reports a cancel and not a time-out.
            if (m_cancel.cancelled()) {
                m_outcome = Outcome::Cancelled;
                break;
            }
            const auto now = LDAPHandle::Clock::now();
            if (now >= m_deadline) {
                m_outcome = Outcome::TimedOut;
                break;
            }
            // A cancel only sets a flag: look at it often enough that Cancel feels immediate.
            m_wake.wait_for(lock, std::min<LDAPHandle::Clock::duration>(std::chrono::milliseconds(20), m_deadline - now));
        }
        // Runs while the calling thread still sits inside libldap with the handle's mutex held, so
        // this thread must not wait for that mutex before it breaks the connection off.
        if (m_outcome != Outcome::Finished)
            m_handle.breakOffConnect();
    }

    LDAPHandle &m_handle;
    const LDAPHandle::Clock::time_point m_deadline;
    const LDAPHandle::CancelWatch m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    Outcome m_outcome = Outcome::Finished;
    std::thread m_thread;  // last: starts once everything above is set up
};

// Where a referral URL sends a request: server, transport, and the DN, scope and filter it
// names (empty, -1 and empty when it names none).
struct ReferralTarget
{
    QString host;
    int port = 0;
    bool ldaps = false;
    QString dn;
    int scope = -1;
    QString filter;
};

// Parses one referral URL and copies its parts, so nothing in the result points into the libldap
// descriptor, which is freed before returning. A text that does not parse yields nullopt, and the
// callers then skip that URL.
std::optional<ReferralTarget> referralTargetOf(const QString &url)
{
    LDAPURLDesc *desc = nullptr;
    if (ldap_url_parse(url.toUtf8().constData(), &desc) != LDAP_URL_SUCCESS || !desc)
        return std::nullopt;
    ReferralTarget t;
    t.ldaps = desc->lud_scheme && qstrcmp(desc->lud_scheme, "ldaps") == 0;
    t.host = QString::fromUtf8(desc->lud_host ? desc->lud_host : "");
    t.port = desc->lud_port > 0 ? desc->lud_port : (t.ldaps ? 636 : 389);
    if (desc->lud_dn)
        t.dn = QString::fromUtf8(desc->lud_dn);
    t.scope = desc->lud_scope;
    if (desc->lud_filter)
        t.filter = QString::fromUtf8(desc->lud_filter);
    ldap_free_urldesc(desc);
    return t;
}

// A server and a DN asked for, in one text for telling referral loops apart.
QString askedKey(const QString &host, int port, const QString &dn)
{
    // A DN that cannot be normalized is compared as spelled, in lower case. Host names are not
    // resolved, so one server reached under two names gives two keys, and a loop through both is
    // ended by the hop limit only.
    return host.toLower() + QLatin1Char(':') + QString::number(port) + QLatin1Char('/')
           + LDAPDN::normalize(dn).value_or(dn).toLower();
}

// The failure of a connect step that the watch may have broken off.
LDAPException connectFailure(ConnectWatch::Outcome outcome, const QString &what, const QString &host, int port,
                             int timeoutMs)
{
    // The text in what is used only when the watch did not step in; after a cancel or a time-out
    // libldap's failure is merely the result of the closed socket and would mislead.
    switch (outcome) {
    case ConnectWatch::Outcome::Cancelled:
        return LDAPException(LDAPException::USER_CANCELLED);
    case ConnectWatch::Outcome::TimedOut:
        return LDAPException(LDAPException::TIMEOUT,
                             QStringLiteral("No answer from %1:%2 within %3 ms while opening the TLS connection")
                                 .arg(host)
                                 .arg(port)
                                 .arg(timeoutMs));
    case ConnectWatch::Outcome::Finished:
        break;
    }
    return LDAPException(LDAPException::CONNECT_ERROR, what);
}

} // namespace

void LDAPConnection::initializeLibrary()
{
    // Any libldap call on the global options runs its one-time initialisation first.
    int version = 0;
    // The null handle selects the global options; the value read is discarded.
    ldap_get_option(nullptr, LDAP_OPT_PROTOCOL_VERSION, &version);
}

LDAPConnection::LDAPConnection() = default;

LDAPConnection::~LDAPConnection()
{
    disconnect();
}

void LDAPConnection::open(const QString &host, int port, const QString &scheme)
{
    // The earlier session goes before the arguments are checked, so a refused host or port leaves
    // this object closed and without the old identity, not still connected to the previous server.
    disconnect();
    m_closed = false;
    {
        QMutexLocker state(&m_stateMutex);
        m_host = host;
        m_port = port;
        m_bound = false;
        m_bindDn.clear();
        m_bindPassword.clear();
    }
    m_tls = false;
    m_peerChain.clear();
    if (!isPlainHost(host))
        throw LDAPException(LDAPException::CONNECT_ERROR,
                            QStringLiteral("Invalid host name \"%1\"").arg(host));
    if (port <= 0 || port > 65535)
        throw LDAPException(LDAPException::CONNECT_ERROR,
                            QStringLiteral("Invalid port %1").arg(port));
    QString hostPart = host;
    if (host.contains(QLatin1Char(':')))  // an IPv6 address
        hostPart = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray uri = QStringLiteral("%1://%2:%3").arg(scheme, hostPart).arg(port).toUtf8();
    LDAP *ld = nullptr;
    // This only parses the URI and allocates the handle. The network is first touched by
    // ldap_connect() in connect() and connectTls().
    const int rc = ldap_initialize(&ld, uri.constData());
    if (rc != LDAP_SUCCESS || !ld)
        throw LDAPException(LDAPException::CONNECT_ERROR,
                            QStringLiteral("Invalid server address %1").arg(QString::fromUtf8(uri)));
    // libldap starts from protocol version 2, so 3 is set for what is sent before a bind, such as
    // StartTLS. A later bind() sets the version again on the same handle.
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    // libldap would otherwise chase referrals inside its own calls, past the hop limit, the trust
    // decision and the cancel handling of this class.
    ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    struct timeval tv;
    // A limit of 2500 ms becomes 2 seconds and 500000 microseconds.
    tv.tv_sec = m_connectTimeoutMs / 1000;
    tv.tv_usec = (m_connectTimeoutMs % 1000) * 1000;
    ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &tv);
    auto handle = std::make_shared<LDAPHandle>(ld, QStringLiteral("%1:%2").arg(host).arg(port));
    handle->setSessionSilenceLimit(std::chrono::milliseconds(m_replySilenceMs.load()));
    QMutexLocker state(&m_stateMutex);
    // Published last: until here handle() returns null, so a cancel() or isConnected() from
    // another thread never meets a handle whose options are half set.
    m_handle = std::move(handle);
}

void LDAPConnection::setReplySilenceLimit(int milliseconds)
{
    // A negative limit counts as 0. The value is kept for handles that open() makes later and is
    // also put on the handle that is open now.
    m_replySilenceMs.store(std::max(milliseconds, 0));
    if (const auto h = handle())
        h->setSessionSilenceLimit(std::chrono::milliseconds(m_replySilenceMs.load()));
}

std::shared_ptr<LDAPHandle> LDAPConnection::handle() const
{
    // Returns a counted reference and not a bare pointer, so an operation keeps its handle alive
    // even if another thread disconnects the session meanwhile.
    QMutexLocker state(&m_stateMutex);
    return m_handle;
}

void LDAPConnection::dropHandle()
{
    // The reference is swapped out under the mutex but released after it, so the handle's
    // destructor, if this was the last reference, does not run with the state locked.
    std::shared_ptr<LDAPHandle> old;
    {
        QMutexLocker state(&m_stateMutex);
        old.swap(m_handle);
    }
}

// Opens a clear-text connection and waits until TCP is up. On failure or cancel the handle is
// dropped before the exception leaves, so isConnected() is then false.
void LDAPConnection::connect(const QString &host, int port)
{
    UiThreadGuard::check("LDAPConnection::connect");
    open(host, port, QStringLiteral("ldap"));
    const auto h = handle();
    // Taken before the blocking call, so that a cancel() arriving at any moment of the connect
    // counts as later than this epoch.
    const quint64 epoch = h->currentEpoch();
    // libldap bounds the TCP connect with its network time-out; the watch lets a cancel end it
    // too (a server whose listen queue is full never completes the handshake).
    const auto deadline = LDAPHandle::Clock::now() + std::chrono::milliseconds(m_connectTimeoutMs);
    int rc;
    ConnectWatch::Outcome outcome;
    {
        ConnectWatch watch(*h, deadline, epoch);
        {
            QMutexLocker lock(&h->mutex);
            rc = ldap_connect(h->ld);
        }
        outcome = watch.stop();
    }
    // The handle is asked as well as the watch: a cancel that arrives just as ldap_connect()
    // returns may fall between two ticks. A cancel also wins over a connect that succeeded, and
    // the new connection is thrown away.
    const bool cancelled = outcome == ConnectWatch::Outcome::Cancelled || h->cancelledSince(epoch);
    if (rc != LDAP_SUCCESS || cancelled) {
        dropHandle();
        if (cancelled)
            throw LDAPException(LDAPException::USER_CANCELLED);
        throw LDAPException(LDAPException::CONNECT_ERROR,
                            QStringLiteral("Unable to connect to %1:%2").arg(host).arg(port));
    }
}

void LDAPConnection::connectTls(const QString &host, int port, TlsMode mode)
{
    connectTls(host, port, mode, TlsSettings());
}

// Sets the TLS options, connects, runs StartTLS where asked, checks the version and stores the
// peer's chain. m_tls becomes true only after the version check, so a failed attempt never leaves
// the session marked as protected. The chain is only recorded here; judging it is up to the
// caller, as openLike() does with its PeerCheck before it hands a session on.
void LDAPConnection::connectTls(const QString &host, int port, TlsMode mode,
                                const TlsSettings &settings)
{
    UiThreadGuard::check("LDAPConnection::connectTls");
    open(host, port, mode == TlsMode::Ldaps ? QStringLiteral("ldaps") : QStringLiteral("ldap"));
    const auto h = handle();
    // The whole set-up (TCP connect, StartTLS request, handshake) shares one deadline; a
    // cancel from another thread ends it at any point.
    const auto deadline = LDAPHandle::Clock::now() + std::chrono::milliseconds(m_connectTimeoutMs);
    const quint64 epoch = h->currentEpoch();
    // Each failure after open() has to pass through here, or the session would keep a half set-up
    // handle. The local h keeps the object itself alive until this method has unwound, including
    // the locks on its mutex.
    auto fail = [this](const LDAPException &failure) {
        dropHandle();
        throw failure;
    };
    {
        QMutexLocker lock(&h->mutex);
        LDAP *ld = h->ld;
        // The certificate is checked by our own trust decision after the handshake; libldap's
        // own check is off. The per-handle context takes effect only when NEWCTX comes last.
        int never = LDAP_OPT_X_TLS_NEVER;
        ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &never);
        // Certificate and key count only as a pair: with one of them empty neither is set, and no
        // client certificate is offered.
        if (!settings.clientCertificate.isEmpty() && !settings.clientPrivateKey.isEmpty()) {
            struct berval cert = {ber_len_t(settings.clientCertificate.size()),
                                  const_cast<char *>(settings.clientCertificate.constData())};
            struct berval key = {ber_len_t(settings.clientPrivateKey.size()),
                                 const_cast<char *>(settings.clientPrivateKey.constData())};
            ldap_set_option(ld, LDAP_OPT_X_TLS_CERT, &cert);
            ldap_set_option(ld, LDAP_OPT_X_TLS_KEY, &key);
        }
        if (settings.protocolMin > 0)
            ldap_set_option(ld, LDAP_OPT_X_TLS_PROTOCOL_MIN, &settings.protocolMin);
        if (settings.protocolMax > 0)
            ldap_set_option(ld, LDAP_OPT_X_TLS_PROTOCOL_MAX, &settings.protocolMax);
        const QByteArray priority = tlsPriority(settings);
        ldap_set_option(ld, LDAP_OPT_X_TLS_CIPHER_SUITE, priority.constData());
        // Zero asks for a client-side context, not a server's.
        int client = 0;
        if (ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &client) != LDAP_OPT_SUCCESS) {
            lock.unlock();
            fail(LDAPException::withMessage(
                LDAPException::SSL_HANDSHAKE_FAILED,
                QStringLiteral("TLS could not be set up for %1:%2 (client certificate or key refused)")
                    .arg(host)
                    .arg(port)));
        }
    }

    // ldaps: the TCP connect and the handshake; StartTLS: the TCP connect only.
    int rc;
    ConnectWatch::Outcome outcome;
    {
        ConnectWatch watch(*h, deadline, epoch);
        {
            QMutexLocker lock(&h->mutex);
            rc = ldap_connect(h->ld);
        }
        outcome = watch.stop();
    }
    // The outcome is consulted only when libldap reports a failure, to tell a socket the watch
    // shut down (cancel or time-out) from a server that could not be reached.
    if (rc != LDAP_SUCCESS) {
        const QString what = mode == TlsMode::Ldaps ? QStringLiteral("Unable to open a TLS connection to %1:%2")
                                                    : QStringLiteral("Unable to connect to %1:%2");
        fail(connectFailure(outcome, what.arg(host).arg(port), host, port, m_connectTimeoutMs));
    }

    if (mode == TlsMode::StartTls) {
        // The request is waited for in slices like any other operation (time-out 85,
        // cancel 88); only the handshake that follows needs the watch.
        int msgid = 0;
        {
            QMutexLocker lock(&h->mutex);
            h->startRequestLocked(epoch);
            // This only sends the request. The connection stays in clear text until the server has
            // agreed and ldap_install_tls() runs the handshake.
            rc = ldap_start_tls(h->ld, nullptr, nullptr, &msgid);
        }
        if (rc != LDAP_SUCCESS)
            fail(LDAPException(LDAPException::CONNECT_ERROR,
                               QStringLiteral("Unable to connect to %1:%2").arg(host).arg(port)));
        int code = 0;
        // The wait uses the deadline fixed at the start, not a new one: if the TCP connect took
        // 2000 of 5000 ms, 3000 ms are left for the answer and the handshake together. Passing
        // &code lets a refusal come back as a number, so it can be reported as a refused StartTLS.
        try {
            h->parseResult(h->waitFor(msgid, true, {deadline, std::chrono::milliseconds(m_connectTimeoutMs)}, epoch),
                           false, &code);
        } catch (const LDAPException &e) {
            fail(e);
        }
        if (code != LDAP_SUCCESS)  // the server answered the request with a refusal
            fail(LDAPException(LDAPException::fromLibldapCode(code),
                               QStringLiteral("The server %1:%2 refused StartTLS").arg(host).arg(port)));
        {
            // A watch serves one blocking call, so the handshake gets a new one with the same
            // deadline and epoch as the first.
            ConnectWatch watch(*h, deadline, epoch);
            {
                QMutexLocker lock(&h->mutex);
                rc = ldap_install_tls(h->ld);
            }
            outcome = watch.stop();
        }
        if (rc != LDAP_SUCCESS)
            fail(connectFailure(outcome, QStringLiteral("TLS handshake with %1:%2 failed").arg(host).arg(port), host,
                                port, m_connectTimeoutMs));
    }
    int version = 0;
    {
        QMutexLocker lock(&h->mutex);
        version = negotiatedTlsVersion(h->ld);
    }
    // The version actually agreed is checked too, before anything is sent or decided.
    if (version != 0 && version < GNUTLS_TLS1_2)
        fail(LDAPException::withMessage(
            LDAPException::SSL_HANDSHAKE_FAILED,
            QStringLiteral("The server %1:%2 uses a TLS version older than TLS 1.2").arg(host).arg(port)));
    m_tls = true;
    m_tlsMode = mode;
    m_tlsSettings = settings;
    // readPeerChain() works on the raw libldap handle and expects its mutex to be held.
    QMutexLocker lock(&h->mutex);
    readPeerChain(h->ld);
}

// Returns the GnuTLS protocol number, or 0 when the handle has no TLS session. The caller holds
// the handle's mutex.
int LDAPConnection::negotiatedTlsVersion(LDAP *ld) const
{
    void *session = nullptr;
    if (ldap_get_option(ld, LDAP_OPT_X_TLS_SSL_CTX, &session) != LDAP_OPT_SUCCESS || !session)
        return 0;
    // These numbers rise with the protocol version from SSL 3.0 to TLS 1.3, which is what lets the
    // caller compare with "<".
    return int(gnutls_protocol_get_version(*static_cast<gnutls_session_t *>(session)));
}

// Stores the certificates the peer sent as DER bytes, the peer's own first and its issuers after
// it. They are copied because GnuTLS owns the originals and they end with the session. The caller
// holds the handle's mutex.
void LDAPConnection::readPeerChain(LDAP *ld)
{
    m_peerChain.clear();
    void *session = nullptr;
    if (ldap_get_option(ld, LDAP_OPT_X_TLS_SSL_CTX, &session) == LDAP_OPT_SUCCESS && session) {
        // libldap's GnuTLS session wrapper starts with the gnutls_session_t.
        gnutls_session_t s = *static_cast<gnutls_session_t *>(session);
        unsigned int count = 0;
        const gnutls_datum_t *certs = gnutls_certificate_get_peers(s, &count);
        for (unsigned int i = 0; certs && i < count; ++i)
            m_peerChain.append(QByteArray(reinterpret_cast<const char *>(certs[i].data), int(certs[i].size)));
    }
    // Cross-check the leaf with the public option; if they ever differ, trust the leaf alone.
    struct berval leaf = {0, nullptr};
    if (ldap_get_option(ld, LDAP_OPT_X_TLS_PEERCERT, &leaf) == LDAP_OPT_SUCCESS && leaf.bv_val) {
        // The option hands over allocated memory, so the bytes are copied and the buffer is freed
        // at once, before the comparison.
        const QByteArray der(leaf.bv_val, qsizetype(leaf.bv_len));
        ber_memfree(leaf.bv_val);
        // Replacing the list drops the intermediates too, so a trust decision then sees a chain of
        // exactly one certificate.
        if (m_peerChain.isEmpty() || m_peerChain.first() != der)
            m_peerChain = {der};
    }
}

// Gives the caller its own reference to an open handle or throws. Every request starts from it and
// goes on using that reference, so it stays on one connection even if m_handle is replaced
// meanwhile. A lost connection is tested first, so that its specific failure is told and not the
// general "Connection closed".
std::shared_ptr<LDAPHandle> LDAPConnection::requireOpen() const
{
    auto h = handle();
    if (h && h->isLost())
        throw h->lostConnection();
    if (!h || !h->isOpen())
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                         QStringLiteral("Connection closed"));
    return h;
}

RequestDeadline LDAPConnection::deadline(const LDAPSearchConstraints &c) const
{
    return RequestDeadline::after(std::chrono::milliseconds(c.timeLimitMs));
}

// Waits for the final result of a request and throws unless it is a success: without
// out-parameters parseResult() reports other results by exception. await() is the variant that
// hands the code back to the caller.
void LDAPConnection::finish(LDAPHandle &h, int msgid, quint64 epoch)
{
    LDAPMessage *result = h.waitFor(msgid, true, deadline(getSearchConstraints()), epoch);
    h.parseResult(result);
}

// Sends a simple bind, waits for the answer and records the new identity. If the server answers
// with a referral and following is on, the bind is repeated at the referred servers, and the
// session then continues on the connection that accepted it. An empty DN with an empty password is
// an anonymous bind.
void LDAPConnection::bind(int version, const QString &dn, const QByteArray &password)
{
    UiThreadGuard::check("LDAPConnection::bind");
    const auto h = requireOpen();
    const quint64 epoch = h->currentEpoch();
    LDAPDN::refuseNul(dn, LDAPDN::Part::Dn);
    if (!dn.isEmpty() && password.isEmpty()) {
        // An empty password turns a simple bind into an unauthenticated one, which servers
        // may accept as anonymous: never send it.
        throw LDAPException::withMessage(LDAPException::INAPPROPRIATE_AUTHENTICATION,
                                         QStringLiteral("Password must be specified"));
    }
    // Any version other than 2 is taken as 3.
    const int v = version == 2 ? LDAP_VERSION2 : LDAP_VERSION3;
    // The handle, DN and epoch are parameters because followUpdate() calls the same sender again
    // for other servers. The password may be captured by reference, since every use of the sender
    // ends before bind() returns.
    const UpdateSender send = [v, &password](LDAPHandle &handle, const QString &target, quint64 epoch) {
        int msgid = 0;
        QMutexLocker lock(&handle.mutex);
        handle.startRequestLocked(epoch);
        int protocol = v;
        ldap_set_option(handle.ld, LDAP_OPT_PROTOCOL_VERSION, &protocol);
        const QByteArray dnBytes = target.toUtf8();
        struct berval cred = {ber_len_t(password.size()), const_cast<char *>(password.constData())};
        // libldap encodes the request inside this call, so dnBytes and cred need to live only
        // until it returns. The mutex is released when the lambda ends; the wait for the answer
        // takes place outside it.
        const int rc = ldap_sasl_bind(handle.ld, target.isEmpty() ? "" : dnBytes.constData(), LDAP_SASL_SIMPLE,
                                      &cred, nullptr, nullptr, &msgid);
        if (rc != LDAP_SUCCESS)
            handle.throwClientError(rc, QString());
        return msgid;
    };
    // Sent before the old identity is cleared: a request that libldap refuses locally never
    // reached the server, so the session is still bound as before and its record stays.
    const int msgid = send(*h, dn, epoch);
    // Kept so that openReferralSession() can bind with the same protocol version.
    m_version = v;
    {
        // A bind that fails leaves the session anonymous: nothing of the old identity stays.
        QMutexLocker state(&m_stateMutex);
        m_bound = false;
        m_bindPassword.clear();
    }
    const Answer answer = await(*h, msgid, epoch);
    QString boundDn = dn;
    if (answer.code != LDAP_SUCCESS) {
        const LDAPSearchConstraints c = getSearchConstraints();
        // Only a referral that names at least one URL can be followed, and only when the
        // constraints allow it; any other code becomes the exception for this server's answer.
        if (answer.code != LDAP_REFERRAL || answer.referrals.isEmpty() || !c.referralFollowing)
            throw failureOf(answer);
        // The directory sends the bind elsewhere: the session moves to the server that
        // accepts it.
        std::shared_ptr<LDAPConnection> referred;
        // The local h still holds the old handle, so the reference passed as origin stays valid
        // throughout. On success referred holds the accepting session, which takeOver() then
        // empties.
        boundDn = followUpdate(answer.referrals, dn, send, c, *h, epoch, &referred);
        takeOver(*referred);
    }
    QMutexLocker state(&m_stateMutex);
    // An anonymous bind succeeds without counting as bound: getAuthenticationMethod() stays null,
    // and sessions opened for referrals are not bound either. After a referral the DN recorded is
    // the one the accepting server was asked for.
    m_bound = !boundDn.isEmpty();
    m_bindDn = boundDn;
    m_bindPassword = boundDn.isEmpty() ? QByteArray() : password;
    m_authMethod = QStringLiteral("simple");
}

// Moves the connection of another session into this one, with its host, port, TLS state and peer
// chain. The two state mutexes are taken one after the other and never together, so two sessions
// cannot deadlock here. The caller records the identity afterwards.
void LDAPConnection::takeOver(LDAPConnection &other)
{
    // Referral sessions kept for this session were opened from the old server.
    if (const auto handler = getSearchConstraints().referralHandler)
        handler->ownerClosed(this);
    std::shared_ptr<LDAPHandle> taken;
    QString host;
    int port = 0;
    {
        QMutexLocker state(&other.m_stateMutex);
        // The swap leaves the other session without a handle, so its destructor finds no
        // connection to close.
        taken.swap(other.m_handle);
        host = other.m_host;
        port = other.m_port;
        other.m_bound = false;
    }
    m_tls = other.m_tls;
    m_tlsMode = other.m_tlsMode;
    m_peerChain = other.m_peerChain;
    std::shared_ptr<LDAPHandle> old;
    {
        QMutexLocker state(&m_stateMutex);
        // The old reference leaves the mutex in a local variable and is released when this method
        // returns. Running search results hold their own reference and keep the old handle until
        // they are gone.
        old = std::exchange(m_handle, std::move(taken));
        m_host = host;
        m_port = port;
    }
    // The old connection closes once the searches still reading from it are done with it.
}

QString LDAPConnection::getHost() const
{
    QMutexLocker state(&m_stateMutex);
    return m_host;
}

int LDAPConnection::getPort() const
{
    QMutexLocker state(&m_stateMutex);
    return m_port;
}

// Binds with the identity of the TLS client certificate, then asks the server who that is. Both
// calls block inside libldap with the handle's mutex held, so other requests on this handle wait
// until they are over.
void LDAPConnection::bindSaslExternal()
{
    UiThreadGuard::check("LDAPConnection::bindSaslExternal");
    const auto h = requireOpen();
    // libldap waits for the SASL exchange inside one call: a cancel breaks the connection off.
    const quint64 epoch = h->currentEpoch();
    // There is no deadline here, so the watch can only report a cancel. It is made before the lock
    // and runs on its own thread, since this one cannot look at any flag while libldap has
    // control.
    ConnectWatch watch(*h, LDAPHandle::Clock::time_point::max(), epoch);
    QMutexLocker lock(&h->mutex);
    h->startRequestLocked(epoch);
    // Credentials of length zero, not a null pointer: the mechanism is sent with an empty value,
    // which asks the server to derive the identity itself.
    struct berval empty = {0, const_cast<char *>("")};
    struct berval *serverCred = nullptr;
    const int rc = ldap_sasl_bind_s(h->ld, nullptr, "EXTERNAL", &empty, nullptr, nullptr,
                                    &serverCred);
    ber_bvfree(serverCred);
    if (rc != LDAP_SUCCESS) {
        // Asked before the error is translated, because a cancel shuts the socket down and libldap
        // then reports an ordinary connection failure.
        if (watch.stop() == ConnectWatch::Outcome::Cancelled)
            throw LDAPException(LDAPException::USER_CANCELLED);
        h->throwClientError(rc, QString());
    }
    // The identity the server took from the certificate ("dn:..." from Who am I?).
    QString bindDn;
    struct berval *who = nullptr;
    if (ldap_whoami_s(h->ld, &who, nullptr, nullptr) == LDAP_SUCCESS && who) {
        const QString authzId = QString::fromUtf8(who->bv_val, qsizetype(who->bv_len));
        // "dn:uid=a,dc=x" becomes "uid=a,dc=x"; another form, such as "u:a", is kept whole. If Who
        // am I? fails, the bind still counts and the DN stays null.
        bindDn = authzId.startsWith(QLatin1String("dn:")) ? authzId.mid(3) : authzId;
    }
    ber_bvfree(who);
    // Checked even when the bind succeeded: the cancel may have broken the connection off during
    // Who am I?, and such a session must not be recorded as bound.
    if (watch.stop() == ConnectWatch::Outcome::Cancelled)
        throw LDAPException(LDAPException::USER_CANCELLED);
    // The state mutex is taken while the handle's mutex is still held. Code that needs both has to
    // keep this order, or two threads could block each other.
    QMutexLocker state(&m_stateMutex);
    m_bound = true;
    m_authMethod = QStringLiteral("sasl");
    m_bindDn = bindDn;
    m_bindPassword.clear();
}

namespace {

// GSSAPI needs no answers from the user: every interaction gets its default.
int saslDefaults(LDAP *, unsigned, void *, void *interactions)
{
    // The list has no count; it ends with the SASL_CB_LIST_END entry.
    for (auto *in = static_cast<sasl_interact_t *>(interactions); in && in->id != SASL_CB_LIST_END; ++in) {
        // The answers point to the library's own default or to a literal, so nothing is allocated
        // and nobody has to free them.
        in->result = in->defresult ? in->defresult : "";
        in->len = in->defresult ? unsigned(strlen(in->defresult)) : 0;
    }
    return LDAP_SUCCESS;
}

} // namespace

// Binds with the Kerberos ticket of the process and records the identity the server reports.
// requireConfidentiality matters only without TLS: the bind then fails unless the SASL layer
// reaches the demanded strength. With neither, libldap's own security properties stay in force.
void LDAPConnection::bindSaslGssapi(bool requireConfidentiality)
{
    UiThreadGuard::check("LDAPConnection::bindSaslGssapi");
    const auto h = requireOpen();
    // libldap waits for the SASL exchange inside one call: a cancel breaks the connection off.
    const quint64 epoch = h->currentEpoch();
    // As in bindSaslExternal(), the watch has no deadline and has to exist before the mutex is
    // taken and the exchange blocks this thread.
    ConnectWatch watch(*h, LDAPHandle::Clock::time_point::max(), epoch);
    QMutexLocker lock(&h->mutex);
    h->startRequestLocked(epoch);
    // The service is named after the host as connected to: libldap's canonical name of a
    // loopback peer would be this machine's own name.
    int on = 1;
    ldap_set_option(h->ld, LDAP_OPT_X_SASL_NOCANON, &on);
    // Inside TLS the SASL layer neither signs nor seals: servers refuse both there, and TLS
    // protects the traffic already.
    if (m_tls)
        ldap_set_option(h->ld, LDAP_OPT_X_SASL_SECPROPS, "maxssf=0");
    else if (requireConfidentiality)
        ldap_set_option(h->ld, LDAP_OPT_X_SASL_SECPROPS, "minssf=56");
    // Quiet mode together with saslDefaults keeps the SASL library from prompting, which would
    // block a thread that has no terminal.
    const int rc = ldap_sasl_interactive_bind_s(h->ld, nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
                                                saslDefaults, nullptr);
    if (rc != LDAP_SUCCESS) {
        if (watch.stop() == ConnectWatch::Outcome::Cancelled)
            throw LDAPException(LDAPException::USER_CANCELLED);
        h->throwClientError(rc, QString());
    }
    // Who am I? runs under the same lock and watch as the bind. Its failure is not an error: the
    // session counts as bound with a null DN.
    QString bindDn;
    struct berval *who = nullptr;
    if (ldap_whoami_s(h->ld, &who, nullptr, nullptr) == LDAP_SUCCESS && who) {
        const QString authzId = QString::fromUtf8(who->bv_val, qsizetype(who->bv_len));
        bindDn = authzId.startsWith(QLatin1String("dn:")) ? authzId.mid(3) : authzId;
    }
    ber_bvfree(who);
    if (watch.stop() == ConnectWatch::Outcome::Cancelled)
        throw LDAPException(LDAPException::USER_CANCELLED);
    QMutexLocker state(&m_stateMutex);
    m_bound = true;
    m_authMethod = QStringLiteral("sasl");
    m_bindDn = bindDn;
    // There is no password to keep, and simpleBindCredentials() returns nothing for a "sasl"
    // session, so referral sessions get their credentials from the handler.
    m_bindPassword.clear();
}

bool LDAPConnection::isConnected() const
{
    // A snapshot: another thread or the server may close the connection right after the answer.
    const auto h = handle();
    return h && h->isOpen();
}

// Can be called repeatedly, and the destructor and open() rely on that: without a handle there is
// nothing to close. The handler is told first, and outside the state mutex, so it may call back
// into this session without blocking on it.
void LDAPConnection::disconnect()
{
    // Sessions opened to follow this session's referrals close with it.
    if (const auto handler = getSearchConstraints().referralHandler)
        handler->ownerClosed(this);
    std::shared_ptr<LDAPHandle> old;
    {
        QMutexLocker state(&m_stateMutex);
        // Detaching the handle under the mutex gives it to one caller only, so two threads
        // disconnecting at the same time cannot both close it.
        old.swap(m_handle);
        m_bound = false;
    }
    if (old) {
        m_closed = true;
        old->close();
    }
}

LDAPSearchConstraints LDAPConnection::getSearchConstraints() const
{
    // Returns a copy, so a request keeps the same limits and handler from start to end even if
    // setConstraints() runs meanwhile.
    QMutexLocker state(&m_stateMutex);
    return m_constraints;
}

void LDAPConnection::setConstraints(const LDAPSearchConstraints &constraints)
{
    // The previous handler is kept in a local variable so that it can be told after the mutex is
    // released. It is told only if it is really replaced; setting constraints with the same
    // handler leaves its referral sessions open.
    std::shared_ptr<LDAPReferralHandler> old;
    {
        QMutexLocker state(&m_stateMutex);
        old = m_constraints.referralHandler;
        m_constraints = constraints;
    }
    if (old && old != constraints.referralHandler)
        old->ownerClosed(this);
}

QString LDAPConnection::getAuthenticationDN() const
{
    QMutexLocker state(&m_stateMutex);
    return m_bindDn;
}

QString LDAPConnection::getAuthenticationMethod() const
{
    QMutexLocker state(&m_stateMutex);
    return m_bound ? m_authMethod : QString();
}

std::optional<LDAPAuthProvider> LDAPConnection::simpleBindCredentials() const
{
    QMutexLocker state(&m_stateMutex);
    // Nullopt covers both an unbound or anonymous session and a SASL one. openReferralSession()
    // then turns to the handler's credentials.
    if (!m_bound || m_authMethod != QLatin1String("simple"))
        return std::nullopt;
    return LDAPAuthProvider{m_bindDn, m_bindPassword};
}

// Reaches this session's handle and the handles on which a followed bind is waiting, since that
// bind's answer comes from another server. The list holds weak references, so one that has already
// gone is skipped.
void LDAPConnection::cancel()
{
    if (const auto h = handle())
        h->cancel();
    QMutexLocker lock(&m_followedMutex);
    for (const std::weak_ptr<LDAPHandle> &followed : std::as_const(m_followed)) {
        if (const auto h = followed.lock())
            h->cancel();
    }
}

// Sends the search and returns at once; entries and server errors appear while the results are
// read. A null constraints pointer means the session's own. The results hold the handle, so they
// can be read on after the session has moved to another server.
std::unique_ptr<LDAPSearchResults> LDAPConnection::search(const QString &base, int scope,
                                                          const QString &filter,
                                                          const QStringList &attributes,
                                                          bool typesOnly,
                                                          const LDAPSearchConstraints *constraints)
{
    UiThreadGuard::check("LDAPConnection::search");
    const auto h = requireOpen();
    const quint64 epoch = h->currentEpoch();
    LDAPDN::refuseNul(base, LDAPDN::Part::SearchBase);
    LDAPDN::refuseNul(filter, LDAPDN::Part::Filter);
    const LDAPSearchConstraints c = constraints ? *constraints : getSearchConstraints();
    CStringArray attrs(attributes);
    const QByteArray baseBytes = base.toUtf8();
    // An empty filter matches every entry in scope, as each has an objectClass.
    const QByteArray filterBytes = filter.isEmpty() ? QByteArray("(objectClass=*)") : filter.toUtf8();
    LDAPControl_ **controls = LDAPHandle::toNative(c.controls);
    int msgid = 0;
    int rc;
    {
        QMutexLocker lock(&h->mutex);
        h->startRequestLocked(epoch, controls);
        // Dereferencing is an option of the handle and not an argument of the request, so it is
        // set under the same lock as the send; otherwise another thread's search could change it
        // in between.
        int deref = c.dereference;
        ldap_set_option(h->ld, LDAP_OPT_DEREF, &deref);
        struct timeval serverLimit = {c.serverTimeLimit, 0};
        rc = ldap_search_ext(h->ld, baseBytes.constData(), scope, filterBytes.constData(),
                             attrs.get(), typesOnly ? 1 : 0,
                             reinterpret_cast<::LDAPControl **>(controls), nullptr,
                             c.serverTimeLimit > 0 ? &serverLimit : nullptr,
                             c.maxResults > 0 ? c.maxResults : 0, &msgid);
        // Freed before the return code is looked at, because throwClientError() leaves the method
        // and the request has been encoded by now.
        LDAPHandle::freeNative(controls);
        // A request refused before it was sent (a filter that does not parse) has no server
        // text: the library's own names the fault.
        if (rc != LDAP_SUCCESS)
            h->throwClientError(rc, QString::fromUtf8(ldap_err2string(rc)));
        // Done before the mutex is released, so that no other request can come between the send
        // and this note.
        LDAPSearchResults::notePageRequestLocked(*h, c.controls);
    }
    auto results = std::make_unique<LDAPSearchResults>(h, msgid, deadline(c), epoch);
    // With a hop limit of 2, the referred search runs with 1 and the one after it with 0, which
    // gets no follower, so the chain ends there.
    if (c.referralFollowing && c.hopLimit > 0) {
        const SearchRequest request{base, scope, filter, attributes, typesOnly};
        LDAPSearchConstraints next = c;
        --next.hopLimit;
        // Paging belongs to this server: its cookie means nothing to another one.
        next.controls.removeIf([](const LDAPControl &control) {
            return control.oid == QLatin1String(LDAPPagedResultsControl::OID);
        });
        // The follower keeps a plain pointer to this session, so the session must outlive results
        // that may still meet a referral. The request and the reduced constraints are captured by
        // value.
        results->setReferralFollower([this, request, next](const QStringList &urls) {
            return followReferral(urls, request, next);
        });
    }
    return results;
}

// Opens a connection to another server with this session's time-outs, constraints and trust
// decision, but does not bind it. The result uses TLS if either this session or the URL does, so a
// protected session is never continued in clear text. The check argument, when given, takes the
// place of the session's own.
std::shared_ptr<LDAPConnection> LDAPConnection::openLike(const QString &host, int port, bool ldapsUrl,
                                                         const PeerCheck &check) const
{
    auto session = std::make_shared<LDAPConnection>();
    session->m_connectTimeoutMs = m_connectTimeoutMs;
    session->m_replySilenceMs.store(m_replySilenceMs.load());
    session->m_peerCheck = m_peerCheck;
    session->m_constraints = getSearchConstraints();
    // A paging cookie is meaningful only to the server that issued it, so the new session must not
    // send it with its searches.
    session->m_constraints.controls.removeIf([](const LDAPControl &control) {
        return control.oid == QLatin1String(LDAPPagedResultsControl::OID);
    });
    if (!m_tls && !ldapsUrl) {
        session->connect(host, port);
        return session;
    }
    const PeerCheck &decide = check ? check : m_peerCheck;
    // Refused before any connection is made: with nobody to judge the certificate there would be
    // no point in the handshake.
    if (!decide)
        throw LDAPException::withMessage(LDAPException::SSL_HANDSHAKE_FAILED,
                                         QStringLiteral("No trust decision for the referred server %1:%2").arg(host).arg(port));
    // An ldap:// URL names a plain LDAP port: TLS is started on it.
    const TlsMode mode = ldapsUrl ? TlsMode::Ldaps : TlsMode::StartTls;
    // Protocol limits and client certificate are passed on only from a session that uses TLS
    // itself; otherwise the defaults apply.
    session->connectTls(host, port, mode, m_tls ? m_tlsSettings : TlsSettings());
    // The decision refuses a server by throwing. The guard then closes the connection, so nothing,
    // above all no bind, is sent to a server that was not accepted.
    auto disconnectOnFailure = qScopeGuard([&] { session->disconnect(); });
    decide(session->getPeerCertificateChain(), host, port);
    disconnectOnFailure.dismiss();
    return session;
}

std::unique_ptr<LDAPSearchResults> LDAPConnection::followReferral(const QStringList &urls,
                                                                  const SearchRequest &request,
                                                                  const LDAPSearchConstraints &constraints)
{
    auto searchOn = [&](LDAPConnection &session, const ReferralTarget &t) {
        LDAPSearchConstraints c = constraints;
        return session.search(t.dn.isEmpty() ? request.base : t.dn, t.scope >= 0 ? t.scope : request.scope,
                              t.filter.isEmpty() ? request.filter : t.filter, request.attributes, request.typesOnly,
                              &c);
    };

    const auto handler = constraints.referralHandler;
    if (handler && handler->kind() == LDAPReferralHandler::Kind::Bind) {
        // A bind handler keeps ownership of the session it returns, which is why this is a plain
        // pointer and the results are not asked to keep it alive.
        LDAPConnection *session = handler->bind(urls, *this);
        if (!session)
            throw LDAPException(LDAPException::REFERRAL, urls.join(QLatin1Char(' ')));
        // Looks for the URL the handler chose, by host and port, so that its DN and filter are
        // used. A URL without a host matches on the port alone.
        for (const QString &url : urls) {
            const auto t = referralTargetOf(url);
            if (t && (t->host.isEmpty() || t->host == session->getHost()) && t->port == session->getPort())
                return searchOn(*session, *t);
        }
        // No URL fits the handler's session: the empty target makes searchOn() repeat the original
        // request unchanged.
        return searchOn(*session, ReferralTarget());
    }

    // Authentication handlers and anonymous following: a session of our own per referral.
    std::optional<LDAPException> failure;
    for (const QString &url : urls) {
        const auto t = referralTargetOf(url);
        if (!t || t->host.isEmpty())
            continue;
        // A server that cannot be reached, judged acceptable or bound to leads on to the next URL.
        // Errors the server reports for the search itself come later, while the results are read,
        // and do not lead to another try.
        try {
            std::shared_ptr<LDAPConnection> session = openReferralSession(t->host, t->port, t->ldaps, handler);
            auto results = searchOn(*session, *t);
            // Nobody else owns this session. Without this reference it would be destroyed on
            // return, and its connection closed under the results.
            results->keepAlive(session);
            return results;
        } catch (const LDAPException &e) {
            failure = e;
        }
    }
    // The message lists the URLs and, if one was tried, the reason the last try failed. If every
    // URL was skipped there is no reason to add.
    throw LDAPException(LDAPException::REFERRAL,
                        failure ? urls.join(QLatin1Char(' ')) + QStringLiteral(" (") + failure->getMessage()
                                      + QLatin1Char(')')
                                : urls.join(QLatin1Char(' ')));
}

// Opens the session and binds it when this session is bound and a handler is set; otherwise it
// stays anonymous. A failed open or bind throws and takes the new session with it.
std::shared_ptr<LDAPConnection> LDAPConnection::openReferralSession(
    const QString &host, int port, bool ldaps, const std::shared_ptr<LDAPReferralHandler> &handler) const
{
    std::shared_ptr<LDAPConnection> session = openLike(host, port, ldaps);
    if (m_bound && handler) {
        // The identity the session is bound as now (after a rebind too); the handler's own
        // credentials only for a session bound otherwise.
        const std::optional<LDAPAuthProvider> own = simpleBindCredentials();
        // A simple bind is repeated with the same DN and password; the handler is asked for
        // credentials only after a SASL bind.
        const LDAPAuthProvider credentials = own ? *own : handler->getAuthProvider(host, port);
        // The referral session's own bind is not followed anywhere else.
        LDAPSearchConstraints forBind = session->getSearchConstraints();
        forBind.referralFollowing = false;
        {
            QMutexLocker state(&session->m_stateMutex);
            // After the swap forBind holds the original constraints. The lock ends here because
            // bind() takes the same mutex itself.
            std::swap(session->m_constraints, forBind);
        }
        session->bind(m_version, credentials.dn, credentials.password);
        QMutexLocker state(&session->m_stateMutex);
        // Puts the original constraints back, so that searches on the session may follow
        // referrals. If bind() throws this is skipped, which does no harm, as the session is then
        // discarded.
        std::swap(session->m_constraints, forBind);
    }
    return session;
}

// A base search for one DN. No entry in the answer, for instance because access hides it, is
// reported as NO_SUCH_OBJECT.
LDAPEntry LDAPConnection::read(const QString &dn, const QStringList &attributes,
                               const LDAPSearchConstraints *constraints)
{
    UiThreadGuard::check("LDAPConnection::read");
    auto results = search(dn, SCOPE_BASE, QStringLiteral("(objectClass=*)"), attributes, false,
                          constraints);
    if (!results->hasMore())
        throw LDAPException(LDAPException::NO_SUCH_OBJECT, QString(), QString());
    LDAPEntry entry = results->next();
    while (results->hasMore())
        results->next();  // the final result: throws when the read failed after the entry
    return entry;
}

void LDAPConnection::add(const LDAPEntry &entry, const LDAPControls &controls)
{
    UiThreadGuard::check("LDAPConnection::add");
    LDAPDN::refuseNul(entry.getDN(), LDAPDN::Part::Dn);
    const LDAPControls sent = writeControls(controls);
    // The entry and controls are captured by reference, which holds because runUpdate() waits for
    // the answer before it returns. The DN comes in as target and not from the entry, to fit the
    // common sender signature.
    runUpdate(entry.getDN(), [&entry, &sent](LDAPHandle &h, const QString &target, quint64 epoch) {
        ModList mods;
        mods.reserve(entry.getAttributeSet().size());
        for (const LDAPAttribute &a : entry.getAttributeSet())
            mods.addOp(LDAP_MOD_ADD, a);
        const QByteArray dn = target.toUtf8();
        LDAPControl_ **native = LDAPHandle::toNative(sent);
        int msgid = 0;
        QMutexLocker lock(&h.mutex);
        h.startRequestLocked(epoch, native);
        // The pointers from mods and native are needed only during this call, which encodes the
        // whole request; the controls can be freed right after it.
        const int rc = ldap_add_ext(h.ld, dn.constData(), mods.get(), reinterpret_cast<::LDAPControl **>(native),
                                    nullptr, &msgid);
        LDAPHandle::freeNative(native);
        if (rc != LDAP_SUCCESS)
            h.throwClientError(rc, QString());
        return msgid;
    });
}

// Waits for a request already sent and returns the server's code, texts and referral URLs without
// judging them, so the callers can treat a referral differently from a failure. It throws only
// when no answer could be had.
LDAPConnection::Answer LDAPConnection::await(LDAPHandle &handle, int msgid, quint64 epoch) const
{
    LDAPMessage *result = nullptr;
    try {
        result = handle.waitFor(msgid, true, deadline(getSearchConstraints()), epoch);
    } catch (LDAPException &e) {
        e.markUnanswered();  // the request went out: only its answer is missing
        throw;
    }
    Answer answer;
    handle.parseResult(result, false, &answer.code, &answer.message, &answer.matchedDn, &answer.referrals);
    return answer;
}

// Turns an answer into the exception to throw. A referral that names URLs carries them, joined by
// spaces, in place of the server's text; every other code keeps the server's message and matched
// DN.
LDAPException LDAPConnection::failureOf(const Answer &answer)
{
    if (answer.code == LDAP_REFERRAL && !answer.referrals.isEmpty())
        return LDAPException(LDAPException::REFERRAL, answer.referrals.join(QLatin1Char(' ')), answer.matchedDn);
    return LDAPException(LDAPException::fromLibldapCode(answer.code), answer.message, answer.matchedDn);
}

// Common path of add, modify, rename and delete: send once, wait, then return on success or throw.
// The sender gets the DN unchanged, because a change is made on this server only.
void LDAPConnection::runUpdate(const QString &dn, const UpdateSender &send)
{
    const auto h = requireOpen();
    const quint64 epoch = h->currentEpoch();
    // The sender runs before await() is entered, so a request that fails locally is not marked as
    // unanswered; that mark is kept for changes the server may have carried out.
    const Answer answer = await(*h, send(*h, dn, epoch), epoch);
    if (answer.code == LDAP_SUCCESS)
        return;
    // A change goes to the entry this server holds under the DN or nowhere: a referral
    // answer is never followed to another server's entry (an entry below a referral object,
    // or a server that ignored ManageDsaIT).
    if (answer.code == LDAP_REFERRAL && !answer.referrals.isEmpty()) {
        const QString referred = answer.referrals.join(QLatin1Char(' '));
        throw LDAPException::withMessage(
            LDAPException::REFERRAL,
            QStringLiteral("Referral: the server refers the change of %1 to %2; "
                           "it is not followed, nothing was changed")
                .arg(dn, referred),
            referred);
    }
    throw failureOf(answer);
}

// Registers a handle on another server so that cancel() of this session reaches it. Each call is
// paired with unwatchFollowed().
void LDAPConnection::watchFollowed(const std::shared_ptr<LDAPHandle> &handle)
{
    QMutexLocker lock(&m_followedMutex);
    m_followed.append(handle);
}

void LDAPConnection::unwatchFollowed(const std::shared_ptr<LDAPHandle> &handle)
{
    QMutexLocker lock(&m_followedMutex);
    // Entries whose handle is gone are removed along with the given one, so the list does not grow
    // over a long session.
    m_followed.removeIf([&handle](const std::weak_ptr<LDAPHandle> &known) {
        const auto h = known.lock();
        return !h || h == handle;
    });
}

// Carries a request from server to server until one accepts it, and returns the DN used there.
// Each round drops URLs that lead back, obtains a session, sends once and reads the answer; a
// further referral starts the next round. With a carrier the sessions are opened unbound, and the
// one that succeeded is handed to the caller.
QString LDAPConnection::followUpdate(QStringList urls, const QString &dn, const UpdateSender &send,
                                     const LDAPSearchConstraints &constraints, const LDAPHandle &origin, quint64 epoch,
                                     std::shared_ptr<LDAPConnection> *carrier)
{
    // A bind is carried out by the bind itself: no handler authenticates its sessions.
    const auto handler = carrier ? nullptr : constraints.referralHandler;
    // The first server counts as asked, so a referral straight back to it for the same DN is
    // already a loop.
    QStringList asked{askedKey(getHost(), getPort(), dn)};
    QString currentDn = dn;
    for (int hop = 1;; ++hop) {
        const QString referred = urls.join(QLatin1Char(' '));
        // With a limit of 2, the request is sent to two referred servers; if the second one refers
        // on, round 3 throws here. A limit of 0 refuses the first referral.
        if (hop > constraints.hopLimit)
            throw LDAPException::withMessage(
                LDAPException::REFERRAL_LIMIT_EXCEEDED,
                QStringLiteral("More than %1 referrals in a row; the last one leads to %2")
                    .arg(constraints.hopLimit)
                    .arg(referred),
                referred);
        // Where each URL sends the request; those back to a server already asked for the
        // same DN are a loop.
        QStringList open;
        QList<ReferralTarget> targets;
        bool looped = false;
        for (const QString &url : std::as_const(urls)) {
            auto t = referralTargetOf(url);
            if (!t)
                continue;
            // A URL without a DN means the one just asked for, which may already differ from the
            // original after an earlier hop.
            if (t->dn.isEmpty())
                t->dn = currentDn;
            // The DN is part of the key, so a server may be asked again for another entry: b:389
            // with "ou=x" and later with "ou=y" is no loop. A URL without a host cannot be
            // compared and passes.
            if (!t->host.isEmpty() && asked.contains(askedKey(t->host, t->port, t->dn))) {
                looped = true;
                continue;
            }
            open << url;
            targets << *t;
        }
        // Nothing usable and no loop means that no URL could be parsed, which is reported as the
        // plain referral.
        if (open.isEmpty() && !looped)
            throw LDAPException(LDAPException::REFERRAL, referred);
        if (open.isEmpty())
            throw LDAPException::withMessage(
                LDAPException::CLIENT_LOOP,
                QStringLiteral("Referral loop: %1 leads back to a server already asked for the entry").arg(referred),
                referred);

        // The session for this hop: the handler's own (bind handlers), else one opened here
        // for the first URL whose server can be reached and bound to.
        LDAPConnection *session = nullptr;
        std::shared_ptr<LDAPConnection> owned;
        ReferralTarget target;
        QString targetUrl;
        // The handler sees only the URLs that are left after the loop check. Its session is not
        // owned here and stays open after the request.
        if (handler && handler->kind() == LDAPReferralHandler::Kind::Bind) {
            session = handler->bind(open, *this);
            if (!session)
                throw LDAPException(LDAPException::REFERRAL, referred);
            // Unlike followReferral(), a session that matches no URL is an error: the DN to send
            // depends on the URL, and a bind or change must not go out under a guessed one.
            for (qsizetype i = 0; i < open.size() && targetUrl.isEmpty(); ++i) {
                if ((targets[i].host.isEmpty() || targets[i].host == session->getHost())
                    && targets[i].port == session->getPort()) {
                    target = targets[i];
                    targetUrl = open[i];
                }
            }
            if (targetUrl.isEmpty())
                throw LDAPException::withMessage(
                    LDAPException::REFERRAL,
                    QStringLiteral("The referral session serves none of the referral URLs %1").arg(referred),
                    referred);
        } else {
            std::optional<LDAPException> failure;
            // Tries the URLs in turn until a session stands, and only opening one is repeated this
            // way. Once the request is sent, no further URL is tried, whatever the outcome.
            for (qsizetype i = 0; i < open.size() && !session; ++i) {
                if (targets[i].host.isEmpty())
                    continue;
                try {
                    owned = carrier ? openLike(targets[i].host, targets[i].port, targets[i].ldaps)
                                    : openReferralSession(targets[i].host, targets[i].port, targets[i].ldaps, handler);
                    session = owned.get();
                    target = targets[i];
                    targetUrl = open[i];
                } catch (const LDAPException &e) {
                    failure = e;
                }
            }
            if (!session) {
                // Holds why the last server could not be used, with its own error text if there
                // was one. It stays empty if every URL lacked a host.
                QString reason;
                if (failure) {
                    reason = failure->getMessage();
                    if (!failure->getLDAPErrorMessage().isEmpty())
                        reason += QStringLiteral(": ") + failure->getLDAPErrorMessage();
                }
                throw LDAPException(LDAPException::REFERRAL,
                                    reason.isEmpty() ? referred : referred + QStringLiteral(" (") + reason + QLatin1Char(')'));
            }
        }
        // Recorded before the request is sent, so the next round recognises this server. A URL
        // without a host is entered under the host of the session in use.
        asked << askedKey(target.host.isEmpty() ? session->getHost() : target.host, target.port, target.dn);

        // The request goes out once, to this server; whatever comes back is its outcome.
        const auto h = session->requireOpen();
        // Each handle counts its own cancels, so the epoch of the origin means nothing here. This
        // one is read before the handle is registered, so a cancel() that arrives through the list
        // is later than it and ends the wait.
        const quint64 hopEpoch = h->currentEpoch();
        // A bind handler may return the session that was referred; its handle is reached by
        // cancel() already and is not registered a second time.
        const bool elsewhere = h.get() != &origin;
        if (elsewhere)
            watchFollowed(h);
        const auto unwatch = qScopeGuard([&] {
            if (elsewhere)
                unwatchFollowed(h);
        });
        // A cancel of this session that came while the referral session was being opened.
        if (origin.cancelledSince(epoch))
            throw LDAPException(LDAPException::USER_CANCELLED);
        // The origin was checked after the new handle was registered: a cancel before that point
        // shows in the origin's epoch, one after it reaches the new handle, so none falls in
        // between.
        Answer answer;
        try {
            answer = await(*h, send(*h, target.dn, hopEpoch), hopEpoch);
        } catch (const LDAPException &e) {
            throw e.atReferredServer(targetUrl);
        }
        if (answer.code == LDAP_SUCCESS) {
            // Only the session that accepted the request is handed out. Those of earlier hops were
            // closed at the end of their round, when owned went out of scope.
            if (carrier)
                *carrier = owned;
            return target.dn;
        }
        if (answer.code != LDAP_REFERRAL || answer.referrals.isEmpty())
            throw failureOf(answer).atReferredServer(targetUrl);
        // The next round starts from this answer: its URLs, and the DN this server was asked for,
        // as the default for URLs that name none.
        urls = answer.referrals;
        currentDn = target.dn;
    }
}

// Sends an add without waiting for its answer, so that several can be under way on one connection.
// The caller has to call finish() on the result to learn the outcome; the sent request no longer
// needs the entry or the controls.
LDAPConnection::PendingAdd LDAPConnection::startAdd(const LDAPEntry &entry, const LDAPControls &controls)
{
    UiThreadGuard::check("LDAPConnection::startAdd");
    auto h = requireOpen();
    const quint64 epoch = h->currentEpoch();
    LDAPDN::refuseNul(entry.getDN(), LDAPDN::Part::Dn);
    ModList mods;
    for (const LDAPAttribute &a : entry.getAttributeSet())
        mods.addOp(LDAP_MOD_ADD, a);
    const QByteArray dn = entry.getDN().toUtf8();
    LDAPControl_ **native = LDAPHandle::toNative(writeControls(controls));
    int msgid = 0;
    {
        QMutexLocker lock(&h->mutex);
        h->startRequestLocked(epoch, native);
        const int rc = ldap_add_ext(h->ld, dn.constData(), mods.get(),
                                    reinterpret_cast<::LDAPControl **>(native), nullptr, &msgid);
        LDAPHandle::freeNative(native);
        if (rc != LDAP_SUCCESS)
            h->throwClientError(rc, QString());
    }
    // Takes over the handle reference, so the answer can be fetched from the same connection even
    // if the session moves to another. The plain pointer to this session is used in finish(), so
    // the session must live until then.
    return PendingAdd(this, std::move(h), msgid, epoch);
}

LDAPConnection::PendingAdd::PendingAdd(const LDAPConnection *connection, std::shared_ptr<LDAPHandle> handle,
                                       int msgid, quint64 epoch)
    : m_connection(connection), m_handle(std::move(handle)), m_msgid(msgid), m_epoch(epoch)
{
}

// The source keeps message id 0 and no handle, so its destructor abandons nothing and a finish()
// on it throws LOCAL_ERROR. Exactly one object is responsible for the request.
LDAPConnection::PendingAdd::PendingAdd(PendingAdd &&other) noexcept
    : m_connection(other.m_connection),
      m_handle(std::move(other.m_handle)),
      m_msgid(std::exchange(other.m_msgid, 0)),
      m_epoch(other.m_epoch)
{
}

// An add that was never finished is abandoned, so that its answer is not kept waiting for a
// reader. The server may have carried it out all the same.
LDAPConnection::PendingAdd::~PendingAdd()
{
    if (m_handle && m_msgid)
        m_handle->abandon(m_msgid);
}

// Waits for the answer and throws unless it is a success. It works once: a second call, or one on
// a moved-from object, ends with LOCAL_ERROR. The time limit is read from the session's
// constraints at this point, not when the add was sent.
void LDAPConnection::PendingAdd::finish()
{
    UiThreadGuard::check("LDAPConnection::PendingAdd::finish");
    if (!m_handle || !m_msgid)
        throw LDAPException(LDAPException::LOCAL_ERROR);
    // Cleared before the wait, so that the destructor does not abandon the id again after the wait
    // has ended, however it ended.
    const int msgid = std::exchange(m_msgid, 0);
    LDAPMessage *result = nullptr;
    try {
        result = m_handle->waitFor(msgid, true, m_connection->deadline(m_connection->getSearchConstraints()), m_epoch);
    } catch (LDAPException &e) {
        m_handle.reset();
        e.markUnanswered();  // the add went out: only its answer is missing
        throw;
    } catch (...) {
        m_handle.reset();
        throw;
    }
    // Moved into a local variable so the connection reference is released on return, also when
    // parseResult() throws for a refused add.
    const auto handle = std::move(m_handle);
    handle->parseResult(result);
}

// Sends all modifications in one request, in the order given. LDAP applies them as a unit, so
// either all of them take effect or none.
void LDAPConnection::modify(const QString &dn, const QList<LDAPModification> &modifications,
                            const LDAPControls &controls)
{
    UiThreadGuard::check("LDAPConnection::modify");
    LDAPDN::refuseNul(dn, LDAPDN::Part::Dn);
    const LDAPControls sent = writeControls(controls);
    runUpdate(dn, [&modifications, &sent](LDAPHandle &h, const QString &target, quint64 epoch) {
        ModList mods;
        // A modification without values is passed on as such: with DELETE it removes the
        // attribute, with REPLACE it empties it.
        for (const LDAPModification &m : modifications)
            mods.addOp(toNativeOp(m.op), m.attribute);
        const QByteArray dnBytes = target.toUtf8();
        LDAPControl_ **native = LDAPHandle::toNative(sent);
        int msgid = 0;
        QMutexLocker lock(&h.mutex);
        h.startRequestLocked(epoch, native);
        const int rc = ldap_modify_ext(h.ld, dnBytes.constData(), mods.get(),
                                       reinterpret_cast<::LDAPControl **>(native), nullptr, &msgid);
        LDAPHandle::freeNative(native);
        if (rc != LDAP_SUCCESS)
            h.throwClientError(rc, QString());
        return msgid;
    });
}

// Sends an extended request and returns the OID and value of its response, each left null if the
// server sent none. A result other than success throws, and whatever was read of the response is
// then lost.
LDAPConnection::ExtendedResponse LDAPConnection::extendedOperation(const QString &oid, const QByteArray &value,
                                                                   const LDAPControls &controls)
{
    UiThreadGuard::check("LDAPConnection::extendedOperation");
    const auto h = requireOpen();
    const quint64 epoch = h->currentEpoch();
    const QByteArray oidBytes = oid.toLatin1();
    // Points into the caller's bytes without a copy, which suffices because the request is encoded
    // before the call below returns. A null value leaves the field out of the request, while an
    // empty one that is not null is sent with length zero.
    struct berval data = {ber_len_t(value.size()), const_cast<char *>(value.constData())};
    LDAPControl_ **native = LDAPHandle::toNative(controls);
    int msgid = 0;
    {
        QMutexLocker lock(&h->mutex);
        h->startRequestLocked(epoch, native);
        const int rc = ldap_extended_operation(h->ld, oidBytes.constData(), value.isNull() ? nullptr : &data,
                                               reinterpret_cast<::LDAPControl **>(native), nullptr, &msgid);
        LDAPHandle::freeNative(native);
        if (rc != LDAP_SUCCESS)
            h->throwClientError(rc, QString());
    }
    LDAPMessage *result = nullptr;
    try {
        result = h->waitFor(msgid, true, deadline(getSearchConstraints()), epoch);
    } catch (LDAPException &e) {
        // As in await(): the request went out, so the server may have acted on it although no
        // answer was seen.
        e.markUnanswered();
        throw;
    }
    ExtendedResponse response;
    {
        QMutexLocker lock(&h->mutex);
        char *responseOid = nullptr;
        struct berval *responseValue = nullptr;
        // The last argument 0 keeps the message alive, since parseResult() still has to read the
        // result code from it. The handle is tested because the connection may have been closed
        // after the wait, while the mutex was free.
        if (h->ld && ldap_parse_extended_result(h->ld, result, &responseOid, &responseValue, 0) == LDAP_SUCCESS) {
            if (responseOid)
                response.oid = QString::fromLatin1(responseOid);
            if (responseValue)
                response.value = QByteArray(responseValue->bv_val, qsizetype(responseValue->bv_len));
        }
        // Both come from libldap and are freed after the copies are made; either may be null,
        // which these functions accept.
        ldap_memfree(responseOid);
        ber_bvfree(responseValue);
    }
    h->parseResult(result);  // frees the message; throws for a result other than success
    return response;
}

// Changes the RDN of an entry and, with newParentDn, its place in the tree. With deleteOldRdn the
// values of the old RDN are removed from the entry; otherwise they stay as ordinary attribute
// values.
void LDAPConnection::rename(const QString &dn, const QString &newRdn, const QString &newParentDn,
                            bool deleteOldRdn, const LDAPControls &controls)
{
    UiThreadGuard::check("LDAPConnection::rename");
    LDAPDN::refuseNul(dn, LDAPDN::Part::Dn);
    LDAPDN::refuseNul(newRdn, LDAPDN::Part::NewRdn);
    LDAPDN::refuseNul(newParentDn, LDAPDN::Part::NewSuperior);
    const QByteArray rdnBytes = newRdn.toUtf8();
    const QByteArray parentBytes = newParentDn.toUtf8();
    const LDAPControls sent = writeControls(controls);
    // Everything is captured by reference, including the UTF-8 buffers made above. They outlive
    // the sender, because runUpdate() returns only when the answer is in or the wait has failed.
    runUpdate(dn, [&](LDAPHandle &h, const QString &target, quint64 epoch) {
        const QByteArray dnBytes = target.toUtf8();
        LDAPControl_ **native = LDAPHandle::toNative(sent);
        int msgid = 0;
        QMutexLocker lock(&h.mutex);
        h.startRequestLocked(epoch, native);
        // A null parent keeps the entry where it is. An empty one that is not null is sent as the
        // empty DN and asks for a move to the root, so callers must not mix up the two.
        const int rc = ldap_rename(h.ld, dnBytes.constData(), rdnBytes.constData(),
                                   newParentDn.isNull() ? nullptr : parentBytes.constData(), deleteOldRdn ? 1 : 0,
                                   reinterpret_cast<::LDAPControl **>(native), nullptr, &msgid);
        LDAPHandle::freeNative(native);
        if (rc != LDAP_SUCCESS)
            h.throwClientError(rc, QString());
        return msgid;
    });
}

// Deletes a single entry. The protocol allows this only for an entry without children, so a
// subtree has to be removed from the leaves upwards, unless a control tells the server otherwise.
void LDAPConnection::deleteEntry(const QString &dn, const LDAPControls &controls)
{
    UiThreadGuard::check("LDAPConnection::deleteEntry");
    LDAPDN::refuseNul(dn, LDAPDN::Part::Dn);
    const LDAPControls sent = writeControls(controls);
    runUpdate(dn, [&sent](LDAPHandle &h, const QString &target, quint64 epoch) {
        const QByteArray dnBytes = target.toUtf8();
        LDAPControl_ **native = LDAPHandle::toNative(sent);
        int msgid = 0;
        QMutexLocker lock(&h.mutex);
        h.startRequestLocked(epoch, native);
        // The return code covers only encoding and sending. Whether the entry is gone is known
        // when runUpdate() has read the answer for this message id.
        const int rc = ldap_delete_ext(h.ld, dnBytes.constData(), reinterpret_cast<::LDAPControl **>(native),
                                       nullptr, &msgid);
        LDAPHandle::freeNative(native);
        if (rc != LDAP_SUCCESS)
            h.throwClientError(rc, QString());
        return msgid;
    });
}

} // namespace ombrel::ldap
