#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <utility>

namespace ombrel::browser::properties {

// The decoder of an Active Directory userAccountControl number into one boolean per flag of
// its 21-row table, and of pwdLastSet and lockoutTime into "must change password" and
// "locked out". The entry-type test, the AD LDS creation of users and the Account tab read
// the flags directly.
//
// The table leaves out the bits 0x4, 0x400, 0x4000, 0x8000 and every bit from 0x2000000 up:
// decoding ignores them, and composeWith() keeps them from the stored number, so a written
// value never loses a bit that no box shows.
class AccountDisabledFlags
{
public:
    static constexpr qint32 SCRIPT_INT = 0x1;
    static constexpr qint32 ACCOUNTDISABLE_INT = 0x2;
    static constexpr qint32 HOMEDIR_REQUIRED_INT = 0x8;
    static constexpr qint32 LOCKOUT_INT = 0x10;
    static constexpr qint32 PASSWD_NOTREQD_INT = 0x20;
    static constexpr qint32 PASSWD_CANT_CHANGE_INT = 0x40;
    static constexpr qint32 ENCRYPTED_TEXT_PWD_ALLOWED_INT = 0x80;
    static constexpr qint32 TEMP_DUPLICATE_ACCOUNT_INT = 0x100;
    static constexpr qint32 NORMAL_ACCOUNT_INT = 0x200;
    static constexpr qint32 INTERDOMAIN_TRUST_ACCOUNT_INT = 0x800;
    static constexpr qint32 WORKSTATION_TRUST_ACCOUNT_INT = 0x1000;
    static constexpr qint32 SERVER_TRUST_ACCOUNT_INT = 0x2000;
    static constexpr qint32 DONT_EXPIRE_PASSWORD_INT = 0x10000;
    static constexpr qint32 MNS_LOGON_ACCOUNT_INT = 0x20000;
    static constexpr qint32 SMARTCARD_REQUIRED_INT = 0x40000;
    static constexpr qint32 TRUSTED_FOR_DELEGATION_INT = 0x80000;
    static constexpr qint32 NOT_DELEGATED_INT = 0x100000;
    static constexpr qint32 USE_DES_KEY_ONLY_INT = 0x200000;
    static constexpr qint32 DONT_REQ_PREAUTH_INT = 0x400000;
    static constexpr qint32 PASSWORD_EXPIRED_INT = 0x800000;
    static constexpr qint32 TRUSTED_TO_AUTH_FOR_DELEGATION_INT = 0x1000000;
    // The 21 bits of the table together.
    static constexpr quint32 tableBits = 0x1FF3BFBu;

    qint32 userAccountControl = 0;
    std::optional<QString> pwdLastSet;
    std::optional<QString> lockOutTime;

    bool SCRIPT_FLAG = false;
    bool ACCOUNTDISABLE_FLAG = false;
    bool HOMEDIR_REQUIRED_FLAG = false;
    bool LOCKOUT_FLAG = false;
    bool PASSWD_NOTREQD_FLAG = false;
    bool PASSWD_CANT_CHANGE_FLAG = false;
    bool ENCRYPTED_TEXT_PWD_ALLOWED_FLAG = false;
    bool TEMP_DUPLICATE_ACCOUNT_FLAG = false;
    bool NORMAL_ACCOUNT_FLAG = false;
    bool INTERDOMAIN_TRUST_ACCOUNT_FLAG = false;
    bool WORKSTATION_TRUST_ACCOUNT_FLAG = false;
    bool SERVER_TRUST_ACCOUNT_FLAG = false;
    bool DONT_EXPIRE_PASSWORD_FLAG = false;
    bool MNS_LOGON_ACCOUNT_FLAG = false;
    bool SMARTCARD_REQUIRED_FLAG = false;
    bool TRUSTED_FOR_DELEGATION_FLAG = false;
    bool NOT_DELEGATED_FLAG = false;
    bool USE_DES_KEY_ONLY_FLAG = false;
    bool DONT_REQ_PREAUTH_FLAG = false;
    bool PASSWORD_EXPIRED_FLAG = false;
    bool TRUSTED_TO_AUTH_FOR_DELEGATION_FLAG = false;

    bool ACCOUNT_IS_LOCKED = false;
    bool USER_MUST_CHANGE_PASSWORD = false;

    // userAccountControl 0, the two texts absent, all 23 booleans false.
    void initializeFields();
    // Sets the boolean of every table bit set in the value; never clears one (a reused object
    // is initialized first).
    void setAccountFlags(qint32 value);
    // USER_MUST_CHANGE_PASSWORD when pwdLastSet is "0"; ACCOUNT_IS_LOCKED false for a
    // lockOutTime of "0", true for any other non-empty text, unchanged without one.
    void setUserMustChangePassword();
    // The sum of the table values whose boolean is set.
    qint32 generateLdapAccountInt() const;
    // The number to write: the stored bits outside the table, with the table's set flags.
    qint32 composeWith(qint32 stored) const;

    // The boolean of one table value (SCRIPT_INT ...); nullptr for a value outside the table.
    bool *flagOf(qint32 tableValue);
    const bool *flagOf(qint32 tableValue) const;
};

// ---- implementation ----

namespace account_flags_detail {

using AdfFlagMember = bool AccountDisabledFlags::*;
using Adf = AccountDisabledFlags;

// The table in ascending bit order, which is also the order of the booleans.
inline constexpr std::array<std::pair<qint32, AdfFlagMember>, 21> accountFlagTable{{
    {Adf::SCRIPT_INT, &Adf::SCRIPT_FLAG},
    {Adf::ACCOUNTDISABLE_INT, &Adf::ACCOUNTDISABLE_FLAG},
    {Adf::HOMEDIR_REQUIRED_INT, &Adf::HOMEDIR_REQUIRED_FLAG},
    {Adf::LOCKOUT_INT, &Adf::LOCKOUT_FLAG},
    {Adf::PASSWD_NOTREQD_INT, &Adf::PASSWD_NOTREQD_FLAG},
    {Adf::PASSWD_CANT_CHANGE_INT, &Adf::PASSWD_CANT_CHANGE_FLAG},
    {Adf::ENCRYPTED_TEXT_PWD_ALLOWED_INT, &Adf::ENCRYPTED_TEXT_PWD_ALLOWED_FLAG},
    {Adf::TEMP_DUPLICATE_ACCOUNT_INT, &Adf::TEMP_DUPLICATE_ACCOUNT_FLAG},
    {Adf::NORMAL_ACCOUNT_INT, &Adf::NORMAL_ACCOUNT_FLAG},
    {Adf::INTERDOMAIN_TRUST_ACCOUNT_INT, &Adf::INTERDOMAIN_TRUST_ACCOUNT_FLAG},
    {Adf::WORKSTATION_TRUST_ACCOUNT_INT, &Adf::WORKSTATION_TRUST_ACCOUNT_FLAG},
    {Adf::SERVER_TRUST_ACCOUNT_INT, &Adf::SERVER_TRUST_ACCOUNT_FLAG},
    {Adf::DONT_EXPIRE_PASSWORD_INT, &Adf::DONT_EXPIRE_PASSWORD_FLAG},
    {Adf::MNS_LOGON_ACCOUNT_INT, &Adf::MNS_LOGON_ACCOUNT_FLAG},
    {Adf::SMARTCARD_REQUIRED_INT, &Adf::SMARTCARD_REQUIRED_FLAG},
    {Adf::TRUSTED_FOR_DELEGATION_INT, &Adf::TRUSTED_FOR_DELEGATION_FLAG},
    {Adf::NOT_DELEGATED_INT, &Adf::NOT_DELEGATED_FLAG},
    {Adf::USE_DES_KEY_ONLY_INT, &Adf::USE_DES_KEY_ONLY_FLAG},
    {Adf::DONT_REQ_PREAUTH_INT, &Adf::DONT_REQ_PREAUTH_FLAG},
    {Adf::PASSWORD_EXPIRED_INT, &Adf::PASSWORD_EXPIRED_FLAG},
    {Adf::TRUSTED_TO_AUTH_FOR_DELEGATION_INT, &Adf::TRUSTED_TO_AUTH_FOR_DELEGATION_FLAG},
}};

constexpr quint32 accountTableBits()
{
    quint32 bits = 0;
    for (const auto &[value, member] : accountFlagTable)
        bits |= quint32(value);
    return bits;
}
static_assert(accountTableBits() == AccountDisabledFlags::tableBits);

} // namespace account_flags_detail

inline void AccountDisabledFlags::initializeFields()
{
    *this = AccountDisabledFlags();
}

inline void AccountDisabledFlags::setAccountFlags(qint32 value)
{
    for (const auto &[bit, member] : account_flags_detail::accountFlagTable) {
        if ((value & bit) != 0)
            this->*member = true;
    }
}

inline void AccountDisabledFlags::setUserMustChangePassword()
{
    if (pwdLastSet == QStringLiteral("0"))
        USER_MUST_CHANGE_PASSWORD = true;
    if (lockOutTime == QStringLiteral("0"))
        ACCOUNT_IS_LOCKED = false;
    else if (lockOutTime && !lockOutTime->isEmpty())
        ACCOUNT_IS_LOCKED = true;
}

inline qint32 AccountDisabledFlags::generateLdapAccountInt() const
{
    qint32 sum = 0;
    for (const auto &[bit, member] : account_flags_detail::accountFlagTable) {
        if (this->*member)
            sum += bit;
    }
    return sum;
}

inline qint32 AccountDisabledFlags::composeWith(qint32 stored) const
{
    return qint32((quint32(stored) & ~tableBits) | quint32(generateLdapAccountInt()));
}

inline bool *AccountDisabledFlags::flagOf(qint32 tableValue)
{
    for (const auto &[bit, member] : account_flags_detail::accountFlagTable) {
        if (bit == tableValue)
            return &(this->*member);
    }
    return nullptr;
}

const inline bool *AccountDisabledFlags::flagOf(qint32 tableValue) const
{
    return const_cast<AccountDisabledFlags *>(this)->flagOf(tableValue);
}

} // namespace ombrel::browser::properties
