#pragma once

#include "ldap/LDAPReferralHandler.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::connection {

// Referral bind handler: opens (or reuses) a session to a referred server and binds there
// as the referring session is bound now (its DN and password; the stored ones for a session
// bound otherwise), within BIND_TIMEOUT milliseconds. The sessions it opens
// are kept per "host:port" for reuse and have the transport security of the referring
// session (a TLS session refers over TLS with the same trust check), so the password never
// travels less protected than on the referring session. They close when the session that
// first used the handler closes.
class BindImpl : public ldap::LDAPReferralHandler
{
public:
    BindImpl(int bindTimeout, const QString &dn, const QString &password)
        : BIND_TIMEOUT(bindTimeout), dn(dn), passwd(password.toUtf8()) {}
    ~BindImpl() override;
    Kind kind() const override { return Kind::Bind; }
    QString referralDn() const override { return dn; }
    QByteArray referralPassword() const override { return passwd; }

    // The session for the first URL that can be followed: a known one for its host and
    // port, else a new one, connected and (when `from` is bound) bound. When every URL fails,
    // throws the referral failure "Bind: Could not follow referrals" (or the referral failure
    // of the last URL); one line per failed URL goes to the error output.
    ldap::LDAPConnection *bind(const QStringList &urls, ldap::LDAPConnection &from) override;
    void ownerClosed(const ldap::LDAPConnection *owner) override;

    // The sessions known to the handler by "host:port" (the referring session among them).
    QStringList connectionKeys() const;
    ldap::LDAPConnection *connection(const QString &key) const;

    int BIND_TIMEOUT;
    QString dn;
    QByteArray passwd;
    bool printVerbose = false;

private:
    struct Known
    {
        ldap::LDAPConnection *session = nullptr;       // the session to use
        std::shared_ptr<ldap::LDAPConnection> owned;   // set for sessions the handler opened
        QByteArray identity;                           // identityKey() of `from` when opened
    };
    // Who `from` is bound as, as a digest (never the password itself): DN and password of
    // its simple bind, or empty when it is anonymous or bound otherwise.
    static QByteArray identityKey(const ldap::LDAPConnection &from);
    mutable QMutex m_mutex;
    QHash<QString, Known> m_connections;
    const ldap::LDAPConnection *m_owner = nullptr;
};

} // namespace ombrel::connection
