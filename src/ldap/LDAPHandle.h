#pragma once

#include "LDAPControl.h"
#include "LDAPException.h"

#include <QMutex>

#include <atomic>
#include <chrono>

typedef struct ldap LDAP;
typedef struct ldapmsg LDAPMessage;
typedef struct ldapcontrol LDAPControl_;

namespace ombrel::ldap {

// The libldap handle of one session, shared by the session and its running searches.
// Every call into libldap on it holds the mutex, so operations of several threads on one
// session are serialised. Waiting for a result happens in short slices with the mutex
// released in between, so a cancel or a disconnect from another thread gets through.
class LDAPHandle
{
public:
    using Clock = std::chrono::steady_clock;

    explicit LDAPHandle(LDAP *ld) : ld(ld) {}
    ~LDAPHandle();
    LDAPHandle(const LDAPHandle &) = delete;
    LDAPHandle &operator=(const LDAPHandle &) = delete;

    // Closes the connection (unbind). Later calls fail with a connect error.
    void close();
    bool isOpen();

    // Waits for one message (or the whole result with all=true) of msgid. Returns the
    // message (caller frees it with ldap_msgfree). Throws on timeout (85, after abandoning
    // the request), on cancel (88) and on a lost connection (91).
    LDAPMessage *waitFor(int msgid, bool all, Clock::time_point deadline);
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
    std::atomic<bool> cancelRequested{false};
};

} // namespace ombrel::ldap
