#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::ldap {

// A directory failure: a result code in the numbering users and the rest of the program
// know (91 connect error, 85 timeout, 49 invalid credentials ...), the server's diagnostic
// message and the matched DN. libldap's negative client codes are mapped once, here.
class LDAPException : public util::OmbrelException
{
public:
    // Result codes that the program branches on.
    enum Code {
        SUCCESS = 0,
        OPERATIONS_ERROR = 1,
        PROTOCOL_ERROR = 2,
        TIME_LIMIT_EXCEEDED = 3,
        SIZE_LIMIT_EXCEEDED = 4,
        REFERRAL = 10,
        ADMIN_LIMIT_EXCEEDED = 11,
        UNAVAILABLE_CRITICAL_EXTENSION = 12,
        NO_SUCH_ATTRIBUTE = 16,
        INAPPROPRIATE_MATCHING = 18,
        CONSTRAINT_VIOLATION = 19,
        ATTRIBUTE_OR_VALUE_EXISTS = 20,
        NO_SUCH_OBJECT = 32,
        INVALID_DN_SYNTAX = 34,
        INAPPROPRIATE_AUTHENTICATION = 48,
        INVALID_CREDENTIALS = 49,
        INSUFFICIENT_ACCESS_RIGHTS = 50,
        UNWILLING_TO_PERFORM = 53,
        OBJECT_CLASS_VIOLATION = 65,
        NOT_ALLOWED_ON_NONLEAF = 66,
        ENTRY_ALREADY_EXISTS = 68,
        AFFECTS_MULTIPLE_DSAS = 71,
        OTHER = 80,
        SERVER_DOWN = 81,
        LOCAL_ERROR = 82,
        ENCODING_ERROR = 83,
        DECODING_ERROR = 84,
        TIMEOUT = 85,
        AUTH_UNKNOWN = 86,
        FILTER_ERROR = 87,
        USER_CANCELLED = 88,
        PARAM_ERROR = 89,
        NO_MEMORY = 90,
        CONNECT_ERROR = 91,
        NOT_SUPPORTED = 92,
        CONTROL_NOT_FOUND = 93,
        NO_RESULTS_RETURNED = 94,
        MORE_RESULTS_TO_RETURN = 95,
        CLIENT_LOOP = 96,
        REFERRAL_LIMIT_EXCEEDED = 97,
        INVALID_RESPONSE = 100,
        AMBIGUOUS_RESPONSE = 101,
        TLS_NOT_SUPPORTED = 112,
        SSL_HANDSHAKE_FAILED = 113,
        SSL_PROVIDER_NOT_FOUND = 114,
    };

    LDAPException(int resultCode, const QString &serverMessage = {},
                  const QString &matchedDN = {});
    // A failure with a message of the program's own in place of the result code's text.
    static LDAPException withMessage(int resultCode, const QString &message,
                                     const QString &serverMessage = {});
    // A refusal the program itself made before anything was sent (result code 1 for callers
    // that branch on it): its full text is the message and that it was the program's refusal,
    // with no server message and no result code's text.
    static LDAPException refusedByProgram(const QString &message);
    // The sentence that follows the message of such a refusal.
    static inline const QString refusedByProgramText =
        QStringLiteral("Refused by the program: nothing was sent to the server.");

    // The same failure as met on the server of a followed referral: result code, server
    // message and matched DN as they are, the message followed by " at the referred server "
    // and the referral URL.
    LDAPException atReferredServer(const QString &url) const;

    // Turns a libldap result (server codes as they are, negative client codes mapped).
    static int fromLibldapCode(int libldapCode);
    // The user-visible text of a result code ("Invalid Credentials", "Connect Error" ...).
    static QString resultCodeToString(int resultCode);

    int getResultCode() const { return m_resultCode; }
    // The text of the failure: the program's own message or the result code's text.
    QString getMessage() const { return message(); }
    QString getLocalizedMessage() const { return message(); }
    // The server's diagnostic message (may be empty).
    QString getLDAPErrorMessage() const { return m_serverMessage; }
    QString getMatchedDN() const { return m_matchedDN; }
    // The full text: text and code, the server's message and the matched DN (no class name).
    QString toString() const { return fullText(); }

    // The request was sent whole and the wait for its answer ended without one (Cancel, a time
    // or silence bound, a lost or closed connection): the server may or may not have carried
    // it out. A request that could not be sent, or that the server answered, is never marked.
    bool isUnanswered() const { return m_unanswered; }
    void markUnanswered() { m_unanswered = true; }

private:
    QString describe(const QString &message) const;

    int m_resultCode;
    QString m_serverMessage;
    QString m_matchedDN;
    bool m_unanswered = false;
};

} // namespace ombrel::ldap
