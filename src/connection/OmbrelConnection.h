#pragma once

#include "connection/ConnectionDO.h"
#include "ldap/LDAPReferralHandler.h"
#include "ldap/LDAPSearchConstraints.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::connection {

// Turns a connection definition into a live LDAP session: search settings from the
// definition, a plain or TLS connect, the trust decision about the server's certificate,
// the bind, and progress reports to whoever shows the connect. Also the credentials check
// (test mode) and reading the naming contexts of the root DSE.
class OmbrelConnection
{
public:
    using ProgressReporter =
        std::function<void(int step, bool first, bool visible, const QString &message)>;

    OmbrelConnection() = default;
    // Progress goes to the caller's own display instead of the Open Connection dialog's.
    explicit OmbrelConnection(ProgressReporter progress) : m_progress(std::move(progress)) {}

    // Opens a session for the definition. In test mode with a bind DN the bind is tried once,
    // its outcome left in OmbrelMainApp::sslTestBind(), and the session returned disconnected.
    // Throws LDAPException on failure.
    std::shared_ptr<ldap::LDAPConnection> CreateLdapConnection(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                               bool testConnection,
                                                               bool fromConnectionDialog,
                                                               bool refresh);

    // The search settings of sessions made from the definition.
    static ldap::LDAPSearchConstraints getSearchConstraints(const ConnectionDO &definition);
    // The referral handler for a mode word (NO/ON/OFF: none; BIND; AUTH/REBIND).
    static std::shared_ptr<ldap::LDAPReferralHandler> getReferralHandler(const QString &mode,
                                                                         const QString &bindDN,
                                                                         const QString &password);
    void updateProgressBar(int step, bool first, bool visible, const QString &message,
                           bool testConnection);
    static void closeConnection(const std::shared_ptr<ldap::LDAPConnection> &connection);

    // The naming contexts of a connected server, sorted; supported controls and extensions
    // are looked up in the OID table on the way.
    static QList<util::misc::LdapItem> ChildListForRootDSE(ldap::LDAPConnection &connection);

    // Number of rows of the OID table.
    const int len = 141;

private:
    std::shared_ptr<ldap::LDAPConnection> forSSL(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                 bool testConnection, bool fromConnectionDialog,
                                                 bool refresh);
    void bindDefinition(ldap::LDAPConnection &connection, const ConnectionDO &definition,
                        int version);

    ProgressReporter m_progress;
};

} // namespace ombrel::connection
