#pragma once

#include "ldap/LDAPReferralHandler.h"

namespace ombrel::connection {

// Referral bind handler: opens (or reuses) a connection to each referred server and binds
// there with the stored DN and password, within BIND_TIMEOUT milliseconds.
class BindImpl : public ldap::LDAPReferralHandler
{
public:
    BindImpl(int bindTimeout, const QString &dn, const QString &password)
        : BIND_TIMEOUT(bindTimeout), dn(dn), passwd(password.toUtf8()) {}
    Kind kind() const override { return Kind::Bind; }
    QString referralDn() const override { return dn; }
    QByteArray referralPassword() const override { return passwd; }

    int BIND_TIMEOUT;
    QString dn;
    QByteArray passwd;
    bool printVerbose = false;
};

} // namespace ombrel::connection
