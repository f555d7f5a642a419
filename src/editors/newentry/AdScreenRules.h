#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::editors::newentry {

// What the Active Directory screens of the new-entry wizard and the Set/Reset Password dialog
// compute without a window: the password checks and their exact messages, the account flags,
// the group type, the logon-name suffixes and the pre-Windows 2000 domain prefix.
class AdScreenRules
{
public:
    // userAccountControl bits of a user account.
    static constexpr int NORMAL_ACCOUNT = 512;
    static constexpr int DONT_EXPIRE_PASSWORD = 65536;
    static constexpr int PASSWD_CANT_CHANGE = 64;
    static constexpr int ACCOUNTDISABLE = 2;
    // groupType bits.
    static constexpr int BUILTIN = 1;
    static constexpr int GLOBAL = 2;
    static constexpr int LOCAL = 4;
    static constexpr int UNIVERSAL = 8;
    static constexpr quint32 UNIVERSAL_SECURITY_GROUP = 0x80000000u;
    // The workstation-trust-account value a new computer gets.
    static inline const QString WORKSTATION_TRUST_ACCOUNT = QStringLiteral("4096");

    struct PasswordRules
    {
        int requiredLength = 4;
        bool complex = true;
    };

    // A digit, an upper-case and a lower-case letter (ASCII) each at least once.
    static bool mixesCharacterTypes(const QString &password);

    // The password part of the checks, in order: empty, too short (with the mix sentence
    // appended when complexity applies and the mix is missing), mix missing, confirmation
    // empty, confirmation different. `atleast` picks the dialog's spelling ("atleast",
    // "characters" in the information text; "atleast<n> character" in the error) over the
    // user screen's ("atleat <n> character"). Absent when the passwords pass.
    enum class Wording { UserScreen, PasswordDialog };
    static std::optional<QString> passwordError(const QString &password, const QString &confirmation,
                                                const PasswordRules &rules, Wording wording);

    struct UserFields
    {
        QString lastName;
        QString password;
        QString confirmation;
        QString logonName;
    };
    // The user screen's check: the first failing rule's message, absent when all pass.
    static std::optional<QString> userError(const UserFields &fields, const PasswordRules &rules);
    // The dialog's information line before any typing.
    static QString passwordDialogInformation(const PasswordRules &rules);

    struct AccountOptions
    {
        bool passwordNeverExpires = false;
        bool cannotChangePassword = false;
        bool disabled = false;
    };
    static int userAccountControl(const AccountOptions &options, bool adam);
    // Logon name followed directly by the suffix; either may be empty.
    static QString principalName(const QString &logonName, const QString &suffix);
    // "@x.y.z" per naming context (empty items kept), as the suffix list offers them.
    static QStringList logonSuffixes(const QStringList &namingContexts);
    // The first dot-separated piece of a suffix without "@", upper case, and a backslash.
    static QString preWindowsPrefix(const QString &suffix);

    struct GroupScope
    {
        bool security = true;
        bool builtin = false;
        bool global = true;
        bool local = false;
        bool universal = false;
    };
    // The signed 32-bit groupType: Global security -2147483646, Universal distribution 8.
    static qint32 groupType(const GroupScope &scope);
};

} // namespace ombrel::editors::newentry
