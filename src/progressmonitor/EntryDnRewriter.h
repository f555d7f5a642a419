#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace ombrel::progressmonitor {

// DNs taken apart into their RDNs, compared and moved from one base to another by structure:
// never by searching one DN's text in another's, so that values holding "+", parentheses,
// escaped commas or a text that also occurs higher up the tree are handled like any other.
// RDNs compare after LDAPDN::normalize, ignoring letter case (directory names match that way).
class EntryDnRewriter
{
public:
    // The text without the blanks around it; a trailing blank that a backslash escapes stays
    // ("cn=trail\ " keeps its blank, "cn=x " loses it).
    static QString trimmed(const QString &text);
    // The RDNs of a DN as written, from the entry up to the root; separators are the commas
    // that no backslash escapes. Blanks around an RDN are dropped (not an escaped one).
    static QStringList rdns(const QString &dn);
    static bool sameRdn(const QString &a, const QString &b);
    static bool sameDn(const QString &a, const QString &b);
    // Whether dn is base itself or lies below it.
    static bool isSameOrBelow(const QString &dn, const QString &base);
    // Whether dn lies below base (base itself is not).
    static bool isBelow(const QString &dn, const QString &base);
    // dn with its suffix oldBase replaced by newBase: the RDNs above oldBase kept as written.
    // Absent when dn does not lie at or below oldBase.
    static std::optional<QString> rebase(const QString &dn, const QString &oldBase, const QString &newBase);
    // The first RDN as written, and the DN of the parent ("" for a single RDN).
    static QString firstRdn(const QString &dn);
    static QString parentDn(const QString &dn);
    // The attribute type of the first RDN, and its value with the escapes removed (for showing
    // and for offering a new name).
    static QString firstRdnType(const QString &dn);
    static QString firstRdnValue(const QString &dn);
    // The first attribute type and decoded value of an RDN as libldap parses it (RFC 4514
    // escapes undone, UTF-8 decoded whole); absent when libldap cannot parse it.
    static std::optional<std::pair<QString, QString>> parsedFirstAva(const QString &rdn);
};

} // namespace ombrel::progressmonitor
