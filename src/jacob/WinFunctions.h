#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::jacob {

// What the directory knows about the user logged on to this computer, and two writes that
// need a directory identity, over LDAP:
// - the logged-on user is the principal of the Kerberos default credential cache; the domain
//   is its realm, lower-cased; the user's DN is found by userPrincipalName (else
//   sAMAccountName) on a domain controller of the realm; the logged-on controller is that
//   controller's dnsHostName. Every read binds with the user's ticket (SASL GSSAPI).
// - without a ticket the readers answer absent ("not in a domain").
//
// A password travels only encrypted: with a ticket over the session the ticket's SASL layer
// seals (controllers refuse GSSAPI inside TLS), otherwise over the caller's TLS session.
// Nothing here stores or asks for a password. Every operation blocks: call it from a worker.
class WinFunctions
{
public:
    // The platform test: the name, lower-cased, starts with "win".
    static bool windowsOperatingSystem(const QString &osName);

    // The principal of the default credential cache ("user@REALM"); absent without one.
    static std::optional<QString> loggedOnPrincipal();

    // A session to a controller of the logged-on user's domain bound with the user's ticket
    // (signed and sealed by the SASL layer; `sealed` makes encryption a condition); nullptr
    // without a ticket. Throws LDAPException. The caller closes it.
    static std::shared_ptr<ldap::LDAPConnection> openTicketSession(bool sealed);

    // Absent when there is no ticket; throws LDAPException when the directory cannot be read.
    static std::optional<QString> getUserFullDNOfLoggedInUser();
    static std::optional<QString> getDomainName();
    static std::optional<QString> getLoggedOnDomainController();

    // One row per directory-service agent (nTDSDSA) under the configuration naming context,
    // each row one value "LDAP://<DN>". `session` is the bound session to read with when
    // there is no ticket; the argument text is not used. Throws LDAPException.
    static QList<QStringList> getLDAPDC(const QString &unused,
                                       const std::shared_ptr<ldap::LDAPConnection> &session = nullptr);

    // Sets a user's password (unicodePwd replace, quoted, UTF-16LE). With a ticket it binds as
    // the logged-on user on a sealed session; otherwise it uses `session`, which must be a
    // bound TLS session. Throws LDAPException (19 for a password the policy refuses).
    static void createPassword(const QString &userDN, const QString &password,
                               const std::shared_ptr<ldap::LDAPConnection> &session = nullptr);
    // Moves an entry with its subtree under the container: a rename with a new superior.
    static void moveEntry(const QString &containerDN, const QString &entryDN, const QString &newRdn,
                          const std::shared_ptr<ldap::LDAPConnection> &session = nullptr);

    // The name of a controller from one row value of getLDAPDC: the server object's relative
    // name joined to the domain suffix, lower-cased. Escaped commas ("\,") stay in the name.
    static QString controllerNameFromPath(const QString &adsPath, const QString &domainSuffix);
};

} // namespace ombrel::jacob
