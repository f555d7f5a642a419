#pragma once

#include "CancelScope.h"
#include "LDAPControl.h"
#include "LDAPException.h"
#include "RequestDeadline.h"

#include <QMutex>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

typedef struct ldap LDAP;
typedef struct ldapmsg LDAPMessage;
typedef struct ldapcontrol LDAPControl_;
struct ldap_conncb;
struct ldap_url_desc;
struct sockbuf;
struct sockbuf_io_desc;
struct sockaddr;
struct timeval;

namespace ombrel::ldap {

// The libldap handle of one session, shared by the session and its running searches.
// Every call into libldap on it holds the mutex, so operations of several threads on one
// session are serialised. Waiting for a result happens in short slices with the mutex
// released in between, so a cancel or a disconnect from another thread gets through. The
// mutex is held only to ask libldap for what has come; the waiting itself (for the socket to
// become readable) is done without it, so that a thread waiting for its own reply never keeps
// another thread from the reply it has read and queued for that one.
//
// Writes are bounded like the waits: every socket libldap opens on the handle gets a write
// layer of ours (below TLS, so TLS records pass through it too) that sends without raising
// SIGPIPE and, while the server takes nothing in, waits in slices and looks at the cancel
// flags, the reply silence limit and close() in between. A connection that was reset, or a
// request cut half-way (the byte stream is then broken), makes the handle lost: nothing more
// is written into it, and every later request fails at once naming the server.
class LDAPHandle
{
public:
    using Clock = std::chrono::steady_clock;

    // Takes ownership of ld and watches the sockets libldap opens on it (see breakOffConnect).
    // `server` ("host:port") names the server in the failures of a lost connection.
    explicit LDAPHandle(LDAP *ld, QString server = {});
    ~LDAPHandle();
    LDAPHandle(const LDAPHandle &) = delete;
    LDAPHandle &operator=(const LDAPHandle &) = delete;

    // Closes the connection (unbind). Later calls fail with a connect error. A write that
    // another thread is blocked in ends within a slice (its request fails), so a close never
    // waits for a server that takes nothing in; the unbind itself is sent only when the socket
    // takes it at once.
    void close();
    // With the mutex held: throws "Connection closed" (connect error) when the handle was
    // closed meanwhile by another thread, after freeing the given native controls, and the
    // lost connection's failure when it was lost. Every use of ld under the mutex starts with
    // it: requireOpen's check alone leaves a gap in which close() can run.
    void throwIfClosedLocked(LDAPControl_ **toFree = nullptr);
    // The same before a request is written: the write of that request watches cancels of the
    // handle after `epoch` (the epoch the operation started at).
    void startRequestLocked(quint64 epoch, LDAPControl_ **toFree = nullptr);
    // Open: not closed and not lost.
    bool isOpen();

    // Whether the connection was lost: reset by the server or the path, a request cut
    // half-way, or a call that libldap failed with "server down" or "connect error". Nothing
    // is written into a lost connection again.
    bool isLost() const { return m_lost.load(); }
    // The failure of every request on a lost connection: connect error (91) with "The
    // connection to <host:port> was lost".
    LDAPException lostConnection() const;

    // What ends one blocking wait early: a cancel() of the handle after `epoch` was taken
    // (currentEpoch() when the operation started), or a flag of the waiting thread's
    // CancelScopes (one already set when the wait began only after CancelScope's grace; one
    // that a CancelShield covers once the scope's grace is over). Made on the waiting thread,
    // inside the scopes; cancelled() may then be asked from any thread while they live.
    class CancelWatch
    {
    public:
        CancelWatch(const LDAPHandle &handle, quint64 epoch);
        bool cancelled() const;
        // Whether a CancelShield covers scopes of the wait.
        bool shielded() const { return !m_flags.graced.empty(); }

    private:
        const LDAPHandle &m_handle;
        const quint64 m_epoch;
        const CancelScope::Watched m_flags;
        const bool m_lateCancel;
        const Clock::time_point m_start;
    };

    // Waits for one message (or the whole result with all=true) of msgid. Returns the
    // message (caller frees it with ldap_msgfree). Throws on timeout (85, after abandoning
    // the request), on a lost connection (91), and on cancel (88, see CancelWatch), within
    // one slice of the cancel.
    // A server silent for longer than the reply silence limit (when one is set) ends the wait
    // with 85 and a message naming the server; the request's own time limit ends it with 85
    // and "LDAP Timeout: the time limit of <n> s was reached on the server <host:port>".
    LDAPMessage *waitFor(int msgid, bool all, const RequestDeadline &deadline, quint64 epoch);

    // The longest one wait for a reply may last without any message from the server, for
    // every handle of the process; zero (the default) sets no bound. Unattended runs set it:
    // no user is there to press Cancel when a server accepts a request and then stops
    // answering.
    static void setReplySilenceLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds replySilenceLimit();
    // The bound of this handle's own (a session of the window program: its definition's time
    // limit), used where the process sets none: for every write, and for the waits of requests
    // without a time limit of their own. Zero sets none.
    void setSessionSilenceLimit(std::chrono::milliseconds limit);
    // What bounds the writes of this handle: the process's limit when it sets one, else the
    // handle's own.
    std::chrono::milliseconds silenceLimit() const;
    // Whether a failure is the end of a wait at the reply silence limit (see silentServer): the
    // server is taken for lost, unlike at a time limit the user set.
    static bool isSilentServer(const LDAPException &failure);

    // Cancel: every operation that started before this call and is still waiting ends with 88;
    // operations started later are not touched, so a cancel never outlives its operation.
    void cancel();
    quint64 currentEpoch() const { return m_cancelEpoch.load(); }
    bool cancelledSince(quint64 epoch) const { return m_cancelEpoch.load() != epoch; }

    // Breaks off a TCP connect or TLS handshake in progress on this handle (libldap waits
    // for those inside one blocking call that neither a time-out option nor the handle's
    // slices can reach) by shutting the socket down: the call then fails at once. Sockets
    // are known from the moment libldap has connected them until it closes them, so a
    // socket number that another connection reuses is never touched.
    void breakOffConnect();
    void abandon(int msgid);

    // Throws an LDAPException for a libldap client failure, with the handle's diagnostic.
    [[noreturn]] void throwClientError(int rc, const QString &context);
    // Parses a result message (freeing it); throws for a non-zero result code. Returns the
    // response controls.
    LDAPControls parseResult(LDAPMessage *result, bool throwOnError = true, int *code = nullptr,
                             QString *serverMessage = nullptr, QString *matchedDn = nullptr,
                             QStringList *referrals = nullptr);

    // Converts controls to libldap's form and back.
    static LDAPControl_ **toNative(const LDAPControls &controls);
    static void freeNative(LDAPControl_ **controls);
    static LDAPControls fromNative(LDAPControl_ **controls);

    QMutex mutex;
    LDAP *ld = nullptr;
    // The end of the last page of a paged search on this handle that named a next page: when
    // the reader took it in and the cookie that asks for that page (guarded by the mutex; see
    // LDAPSearchResults::lateEnds).
    struct PageEnd
    {
        Clock::time_point arrived;
        QByteArray cookie;
    };
    std::optional<PageEnd> pageEnd;

private:
    // How a blocked write was cut (and so how its request fails).
    enum class Cut { None, Cancelled, Silent, Closed };

    static int socketOpened(LDAP *, ::sockbuf *sb, ::ldap_url_desc *, ::sockaddr *, ::ldap_conncb *ctx);
    static void socketClosing(LDAP *, ::sockbuf *sb, ::ldap_conncb *ctx);

    // Gives the socket that libldap reads replies from a receive time-out of one slice, once per
    // socket. libldap reads a message whose first octets have come with a blocking read();
    // without the time-out a server (or a path) that stops half-way through a message holds
    // that read, and with it the wait, for as long as it stays silent. With it the read ends
    // after a slice with "would block", libldap keeps the part read for later and returns
    // from ldap_result, and the wait's cancel flags and bounds are looked at as between any
    // two slices. Set at the first wait rather than when the socket opens, so that the TCP
    // connect and the handshake of ldaps run as libldap expects them to (the handshake after
    // StartTLS comes after a wait: libldap tries a read that would block again).
    void boundReads();

    // "The server ... stopped answering" for a wait that hit the reply silence limit.
    LDAPException silentServer(std::chrono::milliseconds limit);
    // The failure of a wait that reached the request's own time limit: the result code's text,
    // the limit and the server (the same words an unattended run writes for it).
    LDAPException timeLimitReached(std::chrono::milliseconds limit) const;

    // The write layer (see the class comment). Called by libldap on the writing thread, with
    // the mutex held.
    static long boundedWrite(::sockbuf_io_desc *sbiod, void *buf, unsigned long len);
    // Its read passes through and counts what the layers above took (see waitFor).
    static long countedRead(::sockbuf_io_desc *sbiod, void *buf, unsigned long len);

    // One ask of libldap for a message of msgid, with the mutex held: with a zero time-out
    // when the socket is known (the wait for it is then the caller's, without the mutex),
    // else with the slice. Wakes the other waiters when it took in anything. `again` says
    // whether to ask once more at once: something was taken in, or libldap holds data it
    // has not yet parsed (TLS records, read-ahead), which the socket's readiness cannot show.
    int askLocked(int msgid, bool all, const struct timeval &slice, LDAPMessage **msg, bool *again, int *fd);
    // Waits up to `slice` for fd to become readable or for another waiter to take in data.
    void waitReadable(int fd, std::chrono::milliseconds slice);
    // The waiters between asks; each has an event of its own that the others ring.
    void ringOtherWaiters();
    long writeBounded(int fd, const void *buf, unsigned long len);
    // Marks the handle lost; a cut is remembered so the request's failure says what cut it.
    void markLost(Cut cut = Cut::None);
    // The failure of a request whose connection went down under it (mutex held): that of its
    // cut write, else the lost connection's.
    LDAPException downFailure();

    const QString m_server;
    QString m_uri;  // as libldap names the server ("ldap://host:port")
    std::atomic<quint64> m_cancelEpoch{0};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_closing{false};   // close() is waiting for the mutex
    std::atomic<qint64> m_sessionSilenceMs{0};
    // Guarded by the mutex: what the write of the request being sent watches.
    quint64 m_writeEpoch = 0;
    bool m_cleanUpWrite = false;   // an abandon or unbind: bounded short, a cancel is no cut
    Cut m_cut = Cut::None;
    std::chrono::milliseconds m_cutLimit{0};
    std::unique_ptr<ldap_conncb> m_socketCallbacks;
    std::mutex m_socketMutex;  // guards m_socket against libldap closing it meanwhile
    int m_socket = -1;
    bool m_readsBounded = false;  // m_socket has its receive time-out
    std::atomic<quint64> m_bytesTaken{0};  // octets the layers above the socket took in
    std::mutex m_waitersMutex;            // guards m_waiters (taken after the handle's mutex)
    std::vector<int> m_waiters;           // the events of the threads waiting without the mutex
};

} // namespace ombrel::ldap
