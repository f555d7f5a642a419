#pragma once

#include <QString>

#include <optional>

namespace ombrel::ldap {

// Distinguished-name text helpers.
class LDAPDN
{
public:
    // Escapes an attribute value for use in a DN (RFC 4514): a backslash before " + , ; < >
    // and \, before a leading space or "#" and a trailing space; NUL and every other control
    // character (TAB, CR, LF ...) as a hexadecimal pair ("\00", "\09", "\0D", "\0A"), so
    // that no server trims or cuts the value into another DN.
    static QString escapeValue(const QString &value);

    // A DN, an RDN or a value as a user reads or types it: every escape undone the one way
    // RFC 4514 writes them, a backslash before one of  "#+,;<=>\ and blank, or a run of
    // hexadecimal pairs read as UTF-8 ("\2C" and "\," both a comma, "\C3\A9" an e with an
    // acute accent). A backslash that starts no escape stays as it is, and so does each pair
    // that is no whole UTF-8 character ("Caf\C3" stays "Caf\C3"). With keepControls, control characters stay (or become) hexadecimal pairs, so
    // that a shown name never breaks into lines.
    static QString unescape(const QString &text, bool keepControls = false);

    // A text read as a DN the one way a server reads the new RDN or the DN it is sent
    // (RFC 4514, libldap's own parser): its RDNs, each written again as rdnText writes it.
    // Not a DN: no RDNs, and `problem` says why in words a user can act on.
    struct DnReading
    {
        QStringList rdns;
        QString problem;
        bool isDn() const { return problem.isEmpty(); }
    };
    static DnReading readDn(const QString &text);
    // The first RDN of a DN in the one spelling that reads back as that RDN: its types as
    // written, each value escaped the way escapeValue escapes it (a byte that is no UTF-8 as
    // its hexadecimal pair, a value written in its BER form as "#..."), several values joined
    // by "+" in their order. The text before the first separator when the DN cannot be read.
    // The text a user edits to rename an entry starts from this.
    static QString rdnText(const QString &dn);

    // The position of the first comma that separates RDNs (RFC 4514: not escaped by a
    // backslash, an escaped backslash "\\" escaping nothing after it); -1 when none.
    static qsizetype firstRdnSeparator(const QString &dn);

    // The DN in one form for comparing: attribute types in lower case, values unescaped and
    // escaped again the one way escapeValue does, no blanks around separators. Values keep
    // their letter case. Absent when the text is no DN.
    static std::optional<QString> normalize(const QString &dn);
    // The DN as a user reads it, for titles: every value unescaped ("cn=Smith\2C John" and
    // "cn=Smith\, John" both read "cn=Smith, John"), types as written, control characters
    // still as hexadecimal pairs. The text as it is when it is no DN. Never for a DN that
    // goes back to a server or to a field a user copies: it is no longer a DN.
    static QString readable(const QString &dn);
    // Whether two texts name the same DN after normalize (exact text comparison when either
    // is no DN): "cn=Smith\2C John" and "cn=Smith\, John" are the same.
    static bool sameDn(const QString &a, const QString &b);

    // What a text handed to the server is, for the message of refuseNul.
    enum class Part { Dn, SearchBase, Filter, NewRdn, NewSuperior };
    // libldap takes C strings: a NUL inside a DN, a base or a filter would cut the request
    // there and make it name another entry. Throws LDAPException (34 invalid DN syntax, 87
    // for a filter) with a message naming the text when it holds a NUL; nothing is sent then.
    static void refuseNul(const QString &text, Part part);
};

} // namespace ombrel::ldap
