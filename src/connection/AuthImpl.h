#pragma once

#include "ldap/LDAPReferralHandler.h"
#include "util/LogCategories.h"

namespace ombrel::connection {

// Referral authentication: a referral is followed by the session itself, which opens a
// session to the referred server with its own transport security and binds there as it is
// bound itself now (after a rebind too; anonymous sessions follow anonymously). The DN and
// password given here serve only a session bound otherwise than by a simple bind.
class AuthImpl : public ldap::LDAPReferralHandler
{
public:
    AuthImpl(const QString &dn, const QString &password) : dn(dn), passwd(password.toUtf8()) {}
    Kind kind() const override { return Kind::Auth; }
    QString referralDn() const override { return dn; }
    QByteArray referralPassword() const override { return passwd; }
    ldap::LDAPAuthProvider getAuthProvider(const QString &host, int port) override
    {
        if (printVerbose)
            qCWarning(util::lcLdap).noquote().nospace() << "ReBind to host " << host << ":" << port;
        return {dn, passwd};
    }

    QString dn;
    QByteArray passwd;
    bool printVerbose = false;
};

} // namespace ombrel::connection
