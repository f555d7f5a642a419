#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::progressmonitor {

// The two directory services that Active Directory operations take from the platform layer:
// moving an entry under a new parent (keeping its identity: a rename with a new superior,
// never a copy and delete) and setting a user's password. Both throw on failure, with a text
// of the layer's own that the operation shows as it is.
//
// The defaults here work over the tab's own LDAP session: a modify-DN with a new superior,
// and a `unicodePwd` replace, which the operations send only over TLS.
struct DirectoryServices
{
    // (new parent DN, entry DN, new RDN)
    using MoveHere = std::function<void(const QString &containerDn, const QString &entryDn, const QString &newRdn)>;
    // (entry DN, password)
    using SetPassword = std::function<void(const QString &dn, const QString &password)>;

    MoveHere moveHere;
    SetPassword setPassword;
    // The DNS name of the domain the user is logged on to, when the platform layer knows one;
    // the password route of Active Directory without TLS is open only then.
    std::function<std::optional<QString>()> loggedOnDomain;
    // The DN of the logged-on user (for the texts that name it).
    std::function<QString()> loggedOnUserDn;

    static DirectoryServices overLdap(std::shared_ptr<ldap::LDAPConnection> session);

    // The services for a tab's session as the program provides them: the directory-integration
    // layer registers its own provider at start-up (it knows the logged-on domain and binds with
    // the user's ticket); without one, overLdap.
    using Provider = std::function<DirectoryServices(std::shared_ptr<ldap::LDAPConnection> session)>;
    static void setProvider(Provider provider);
    static DirectoryServices forSession(std::shared_ptr<ldap::LDAPConnection> session);
    // The `unicodePwd` value: the password between double quotes, UTF-16LE.
    static QByteArray unicodePwdValue(const QString &password);
};

} // namespace ombrel::progressmonitor
