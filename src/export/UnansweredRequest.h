#pragma once

#include <QString>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPException;
}

namespace ombrel::export_ {

// What an import tells of a request that was sent whole and whose answer never came
// (`failure.isUnanswered()`): the request ("the add of <DN>") and that the server may or may
// not have carried it out, then, when the failure was the loss of `session`'s connection, the
// server it was lost with.
QString unansweredText(const ldap::LDAPException &failure, const ldap::LDAPConnection *session, const QString &request);

} // namespace ombrel::export_
