#pragma once

#include <QString>

namespace ombrel::ldap {
class LDAPException;
}

namespace ombrel::progressmonitor {

// The message of an entry operation's error dialog for a failed request. A file of its own so
// that the browser's own entry writes, below the entry operations, give the same text.
QString entryErrorMessage(const ldap::LDAPException &failure);

} // namespace ombrel::progressmonitor
