#include "valueeditor/AccountFlags.h"

namespace ombrel::valueeditor {

using Pane = AccountFlags::Pane;

const QList<AccountFlags::Flag> &AccountFlags::userAccountControl()
{
    static const QList<Flag> flags{
        {0x1, QStringLiteral("SCRIPT_INT"), QStringLiteral("Logon script will be run (SCRIPT)"),
         QStringLiteral("When this flag is set, the logon script will be run."), Pane::Main},
        {0x2, QStringLiteral("ACCOUNTDISABLE_INT"), QStringLiteral("Account is disabled (ACCOUNTDISABLE)"),
         QStringLiteral("When this flag is set, the user account is disabled."), Pane::Main},
        {0x8, QStringLiteral("HOMEDIR_REQUIRED_INT"), QStringLiteral("Home Folder is required (HOMEDIR_REQUIRED)"),
         QStringLiteral("When this flag is set, the home folder is required."), Pane::Main},
        {0x10, QStringLiteral("LOCKOUT_INT"), QStringLiteral("Account is Locked (LOCKOUT)"),
         QStringLiteral("When this flag is set, the user account is locked."), Pane::Main, false},
        {0x20, QStringLiteral("PASSWD_NOTREQD_INT"), QStringLiteral("No Password is required (PASSWD_NOTREQD)"),
         QStringLiteral("When this flag is set, no password is required."), Pane::Main},
        {0x40, QStringLiteral("PASSWD_CANT_CHANGE_INT"), QString(), QString(), Pane::None},
        {0x80, QStringLiteral("ENCRYPTED_TEXT_PWD_ALLOWED_INT"),
         QStringLiteral("User can send an encrypted password (ENCRYPTED_TEXT_PASSWORD_ALLOWED)"),
         QStringLiteral("When this flag is set, the user can send an encrypted password. "), Pane::Options},
        {0x100, QStringLiteral("TEMP_DUPLICATE_ACCOUNT_INT"),
         QStringLiteral("Temporary duplicate Account (TEMP_DUPLICATE_ACCOUNT_FLAG)"),
         QStringLiteral("When this flag is set, this is an account for users whose primary account \n"
                        "is in another domain. This account provides user access to this domain, \n"
                        "but not to any domain that trusts this domain. \n"
                        "It is sometimes referred to as a local user account."),
         Pane::Options},
        {0x200, QStringLiteral("NORMAL_ACCOUNT_INT"), QStringLiteral("Typical User Account (NORMAL_ACCOUNT)"),
         QStringLiteral("When this flag is set, this is a default account type that represents a typical user. "),
         Pane::Options},
        {0x800, QStringLiteral("INTERDOMAIN_TRUST_ACCOUNT_INT"),
         QStringLiteral("Interdomain trust account  (INTERDOMAIN_TRUST_ACCOUNT)"),
         QStringLiteral("When this flag is set, this is a permit to trust an account for a system domain that "
                        "trusts other domains. "),
         Pane::Options},
        {0x1000, QStringLiteral("WORKSTATION_TRUST_ACCOUNT_INT"),
         QStringLiteral("Workstation Trust Account (WORKSTATION_TRUST_ACCOUNT )"),
         QStringLiteral("When this flag is set, this is a computer account for a computer \n"
                        "that is a workstation or a member server \n"
                        "of this domain."),
         Pane::Options},
        {0x2000, QStringLiteral("SERVER_TRUST_ACCOUNT_INT"),
         QStringLiteral("Server Trust Account (SERVER_TRUST_ACCOUNT)"),
         QStringLiteral("When this flag is set, this is a computer account for a domain controller that is a member "
                        "of this domain. "),
         Pane::Options},
        {0x10000, QStringLiteral("DONT_EXPIRE_PASSWORD_INT"),
         QStringLiteral("Password never expires (DONT_EXPIRE_PASSWD)"),
         QStringLiteral("Represents the password, which should never expire on the account. "), Pane::Main},
        {0x20000, QStringLiteral("MNS_LOGON_ACCOUNT_INT"), QStringLiteral("Mns logon account (MNS_LOGON_ACCOUNT)"),
         QStringLiteral("When this flag is set, this is an MNS logon account. "), Pane::Options},
        {0x40000, QStringLiteral("SMARTCARD_REQUIRED_INT"), QStringLiteral("Smart Card Required (SMARTCARD_REQUIRED)"),
         QStringLiteral("When this flag is set, it forces the user to log on by using a smart card. "), Pane::Main},
        {0x80000, QStringLiteral("TRUSTED_FOR_DELEGATION_INT"),
         QStringLiteral("Trusted for Delegation (TRUSTED_FOR_DELEGATION)"),
         QStringLiteral("When this flag is set, the service account \n"
                        "(the user or computer account) under which a service runs \n"
                        "is trusted for Kerberos delegation. \n"
                        "Any such service can impersonate a client \n"
                        "requesting the service."),
         Pane::Options},
        {0x100000, QStringLiteral("NOT_DELEGATED_INT"), QStringLiteral("Not Delegated (NOT_DELEGATED)"),
         QStringLiteral("When this flag is set, the security context of the user is not delegated \nto a service even "
                        "if the service account is set as trusted for Kerberos delegation."),
         Pane::Options},
        {0x200000, QStringLiteral("USE_DES_KEY_ONLY_INT"), QStringLiteral("Use DES Key only (USE_DES_KEY_ONLY)"),
         QStringLiteral(" (Windows 2000/Windows Server 2003) Restrict this principal to use only Data Encryption "
                        "Standard (DES) encryption types for keys. "),
         Pane::Options},
        {0x400000, QStringLiteral("DONT_REQ_PREAUTH_INT"),
         QStringLiteral("Don't require preauth (DONT_REQUIRE_PREAUTH)"),
         QStringLiteral("(Windows 2000/Windows Server 2003) \nWhen this flag is set, this account  \ndoes not require "
                        "Kerberos pre-authentication  \nfor logging on."),
         Pane::Options},
        {0x800000, QStringLiteral("PASSWORD_EXPIRED_INT"), QStringLiteral("Password is expired (PASSWORD_EXPIRED)"),
         QStringLiteral("(Windows 2000/Windows Server 2003) When this flag is set, the user's password has expired."),
         Pane::Main, false},
        {0x1000000, QStringLiteral("TRUSTED_TO_AUTH_FOR_DELEGATION_INT"),
         QStringLiteral("Trusted to Auth for Delegation (TRUSTED_TO_AUTH_FOR_DELEGATION)"),
         QStringLiteral("(Windows 2000/Windows Server 2003) \n"
                        "When this flag is set, the account is enabled for delegation. \n"
                        "This is a security-sensitive setting. \n"
                        "Accounts with this option enabled should be tightly controlled. \n"
                        "This setting allows a service that runs under the account \n"
                        "to assume a client's identity and authenticate as that user \n"
                        "to other remote servers on the network."),
         Pane::Options},
    };
    return flags;
}

QList<AccountFlags::Flag> AccountFlags::userAccountControlMainPane()
{
    static const QList<quint32> order{0x10, 0x2, 0x20, 0x800000, 0x10000, 0x40000, 0x8, 0x1};
    QList<Flag> pane;
    for (quint32 bit : order) {
        for (const Flag &flag : userAccountControl()) {
            if (flag.bit == bit)
                pane.append(flag);
        }
    }
    return pane;
}

QList<AccountFlags::Flag> AccountFlags::userAccountControlOptionsPane()
{
    QList<Flag> pane;
    for (const Flag &flag : userAccountControl()) {
        if (flag.pane == Pane::Options)
            pane.append(flag);
    }
    return pane;
}

const QList<AccountFlags::Flag> &AccountFlags::pwdProperties()
{
    static const QList<Flag> flags{
        {1, QStringLiteral("DOMAIN_PASSWORD_COMPLEX"), QStringLiteral("DOMAIN_PASSWORD_COMPLEX (Complex Password)"),
         QStringLiteral("The password must have a mix of at least two of the following types of characters:\n1. "
                        "Uppercase characters \n2. Lowercase characters\n3. Numerals")},
        {2, QStringLiteral("DOMAIN_PASSWORD_NO_ANON_CHANGE"),
         QStringLiteral("DOMAIN_PASSWORD_NO_ANON_CHANGE (No Annonymous Change)"),
         QStringLiteral("The password cannot be changed without logging on. \nOtherwise, if your password has expired, "
                        "\nyou can change your password and then log on.")},
        {4, QStringLiteral("DOMAIN_PASSWORD_NO_CLEAR_CHANGE"), QStringLiteral("DOMAIN_PASSWORD_NO_CLEAR_CHANGE"),
         QStringLiteral("Forces the client to use a protocol that does not allow \nthe domain controller to get the "
                        "plaintext password.")},
        {8, QStringLiteral("DOMAIN_LOCKOUT_ADMINS"), QStringLiteral("DOMAIN_LOCKOUT_ADMINS"),
         QStringLiteral("Allows the built-in administrator account to be locked out from network logons.")},
        {16, QStringLiteral("DOMAIN_PASSWORD_STORE_CLEARTEXT"), QStringLiteral("DOMAIN_PASSWORD_STORE_CLEARTEXT"),
         QStringLiteral("The directory service is storing a plaintext password for \nall users instead of a hash "
                        "function of the password.")},
        {32, QStringLiteral("DOMAIN_REFUSE_PASSWORD_CHANGE"), QStringLiteral("DOMAIN_REFUSE_PASSWORD_CHANGE"),
         QStringLiteral("Removes the requirement that the machine account \npassword be automatically changed every "
                        "week.\nThis value should not be used as it can weaken security.")},
    };
    return flags;
}

const QList<AccountFlags::Letter> &AccountFlags::sambaAcctFlags()
{
    static const QList<Letter> letters{
        {QLatin1Char('D'), QStringLiteral("ACCOUNT_IS_DISABLED"), QStringLiteral("Account is Disabled [D]"),
         QStringLiteral("When this flag is set, the account is disabled")},
        {QLatin1Char('H'), QStringLiteral("HOME_DIR_IS_REQUIRED"), QStringLiteral("A home directory is required [H]"),
         QStringLiteral("When this flag is set, home directory is required")},
        {QLatin1Char('I'), QStringLiteral("INTER_DOMAIN_TRUST_ACCOUNT"),
         QStringLiteral("An inter-domain trust account [I]"),
         QStringLiteral("When this flag is set, this is an inter-domain trust account")},
        {QLatin1Char('L'), QStringLiteral("ACCOUNT_AUTO_LOCKED"), QStringLiteral("Account has been auto-locked [L]"),
         QStringLiteral("When this flag is set, account has been auto-locked")},
        {QLatin1Char('M'), QStringLiteral("MICROSOFT_LOGON_ACCOUNT"),
         QStringLiteral("An MNS (Microsoft network service) logon account [M]"),
         QStringLiteral("When this flag is set, it is a microsft network service logon account")},
        {QLatin1Char('N'), QStringLiteral("PASSWORD_NOT_REQUIRED"), QStringLiteral("Password not required [N]"),
         QStringLiteral("When this flag is set, password is not requied")},
        {QLatin1Char('S'), QStringLiteral("SERVER_TRUST_ACCOUNT"), QStringLiteral("A server trust account [S]"),
         QStringLiteral("When this flag is set, this is a server trust account")},
        {QLatin1Char('T'), QStringLiteral("TEMP_DUPLICATE_ACCOUNT"),
         QStringLiteral("Temporary duplicate account entry [T]"),
         QStringLiteral("When this flag is set, this is a temporary duplicate account entry")},
        {QLatin1Char('U'), QStringLiteral("NORMAL_USER_ACCOUNT"), QStringLiteral("Normal User Account [U]"),
         QStringLiteral("When this flag is set, this is a normal user account")},
        {QLatin1Char('W'), QStringLiteral("WORKSTATION_TRUST_ACCOUNT"),
         QStringLiteral("A workstation trust account [W]"),
         QStringLiteral("When this flag is set, this is a workstation trust account")},
        {QLatin1Char('X'), QStringLiteral("PASSWORD_NOT_EXPIRE"), QStringLiteral("Password does not expire [X]"),
         QStringLiteral("When this flag is set, password does not expire")},
    };
    return letters;
}

const QList<AccountFlags::Choice> &AccountFlags::samAccountTypes()
{
    static const QList<Choice> choices{
        {0x0, QStringLiteral("SAM_DOMAIN_OBJECT")},
        {0x10000000, QStringLiteral("SAM_GROUP_OBJECT")},
        {0x10000001, QStringLiteral("SAM_NON_SECURITY_GROUP_OBJECT")},
        {0x20000000, QStringLiteral("SAM_ALIAS_OBJECT")},
        {0x20000001, QStringLiteral("SAM_NON_SECURITY_ALIAS_OBJECT")},
        {0x30000000, QStringLiteral("SAM_NORMAL_USER_ACCOUNT")},
        {0x30000001, QStringLiteral("SAM_MACHINE_ACCOUNT")},
        {0x30000002, QStringLiteral("SAM_TRUST_ACCOUNT")},
        {0x40000000, QStringLiteral("SAM_APP_BASIC_GROUP")},
        {0x40000001, QStringLiteral("SAM_APP_QUERY_GROUP")},
        {0x7fffffff, QStringLiteral("SAM_ACCOUNT_TYPE_MAX")},
    };
    return choices;
}

const QList<AccountFlags::Choice> &AccountFlags::primaryGroups()
{
    static const QList<Choice> choices{
        {513, QStringLiteral("Domain Users")},
        {514, QStringLiteral("Domain Guests")},
        {515, QStringLiteral("Domain Computers")},
        {516, QStringLiteral("Domain Controllers")},
    };
    return choices;
}

quint32 AccountFlags::knownBits(const QList<Flag> &flags)
{
    quint32 bits = 0;
    for (const Flag &flag : flags)
        bits |= flag.bit;
    return bits;
}

qint32 AccountFlags::compose(qint32 stored, quint32 known, quint32 chosen)
{
    return qint32((quint32(stored) & ~known) | (chosen & known));
}

QString AccountFlags::sambaFlagsText(const QString &letters)
{
    QString text = QStringLiteral("[");
    for (const Letter &letter : sambaAcctFlags()) {
        if (letters.contains(letter.letter))
            text.append(letter.letter);
    }
    return text + QLatin1Char(']');
}

} // namespace ombrel::valueeditor
