#pragma once

#include <QList>
#include <QString>

namespace ombrel::valueeditor {

// The flag tables of the account and group attributes and the one rule by which their
// dialogs decode and compose values: a flag is on when its bit is set, and a composed value
// keeps every bit the table does not know, so that a value with bits no box shows (a
// read-only domain controller's computer account, a groupType with extra bits) comes back
// unchanged when nothing was changed.
class AccountFlags
{
public:
    // Where a userAccountControl flag is shown: the main pane, the options pane, or nowhere
    // (its bit passes through as decoded).
    enum class Pane {
        Main,
        Options,
        None
    };

    struct Flag
    {
        quint32 bit;
        QString constant;
        QString label;
        QString toolTip;
        Pane pane = Pane::Main;
        bool editable = true;
    };

    struct Letter
    {
        QChar letter;
        QString constant;
        QString label;
        QString toolTip;
    };

    struct Choice
    {
        qint32 value;
        QString label;
    };

    // userAccountControl, in bit order (21 flags).
    static const QList<Flag> &userAccountControl();
    // The main pane's order: LOCKOUT, ACCOUNTDISABLE, PASSWD_NOTREQD, PASSWORD_EXPIRED,
    // DONT_EXPIRE_PASSWORD, SMARTCARD_REQUIRED, HOMEDIR_REQUIRED, SCRIPT.
    static QList<Flag> userAccountControlMainPane();
    static QList<Flag> userAccountControlOptionsPane();
    // pwdProperties, bits 1 to 32.
    static const QList<Flag> &pwdProperties();
    // sambaAcctFlags letters in the order D H I L M N S T U W X.
    static const QList<Letter> &sambaAcctFlags();
    // sAMAccountType values (11) and primaryGroupID values (4), in display order.
    static const QList<Choice> &samAccountTypes();
    static const QList<Choice> &primaryGroups();

    // groupType bits.
    static constexpr quint32 BUILTIN = 1;
    static constexpr quint32 GLOBAL = 2;
    static constexpr quint32 LOCAL = 4;
    static constexpr quint32 UNIVERSAL = 8;
    static constexpr quint32 UNIVERSAL_SECURITY_GROUP = 0x80000000u;

    // The bits of all flags of a table.
    static quint32 knownBits(const QList<Flag> &flags);
    // (stored & ~known) | chosen, as the signed 32-bit value the directory holds.
    static qint32 compose(qint32 stored, quint32 known, quint32 chosen);

    // "[" + the letters that are on, in table order, + "]"; a letter is on when it occurs
    // anywhere in the text (case-sensitive).
    static QString sambaFlagsText(const QString &letters);
};

} // namespace ombrel::valueeditor
