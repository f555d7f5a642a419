#pragma once

#include "Dispatch.h"

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::ado {

// "ADODB.Connection". Each member forwards to the member of the same name; members this
// program does not serve fail with ComFailException ("not supported").
class Connection : public Dispatch
{
public:
    Connection();  // a new "ADODB.Connection"
    explicit Connection(Dispatch &reference) : Dispatch(reference) {}

    // The bound session the connection queries over when the user has no Kerberos ticket.
    void useSession(std::shared_ptr<ldap::LDAPConnection> session);

    void Open();
    void Close();
    void Cancel();
    QString getProvider() const;
    void setProvider(const QString &provider);
    int getState() const;
    QString getVersion() const;
    QString getConnectionString() const;
    void setConnectionString(const QString &text);
};

} // namespace ombrel::ado
