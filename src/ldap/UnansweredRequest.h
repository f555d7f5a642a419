#pragma once

#include <QString>

namespace ombrel::ldap {

class LDAPConnection;
class LDAPException;

// The words for a request that was sent whole and whose answer never came
// (`LDAPException::isUnanswered()`), shared by every road that writes: the request
// ("the delete of <DN>") and that the server may or may not have carried it out.
QString unansweredSentence(const QString &request);
// "The connection to <host:port> was lost."
QString lostConnectionSentence(const QString &hostAndPort);
// "host:port" of the session when `failure` was the loss of its connection (or its close by
// the program), else empty.
QString lostServer(const LDAPException &failure, const LDAPConnection *session);
// What became of the connection when `failure` was its end: "The connection to <host:port>
// was lost." or, when the program closed the session under the request (a tab closed, a
// disconnect), "The connection to <host:port> was closed by the program."; else empty.
QString connectionEndSentence(const LDAPException &failure, const LDAPConnection *session);
// The unanswered sentence, then what became of `session`'s connection when the failure was
// its end.
QString unansweredText(const LDAPException &failure, const LDAPConnection *session, const QString &request);

} // namespace ombrel::ldap
