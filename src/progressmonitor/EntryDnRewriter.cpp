/*
 * Compares and rebuilds DNs as lists of RDNs, so that escaped separators and differences in
 * spacing or case do not mislead it. rdns does the splitting, and leadingRdns, which matches a
 * base against the end of a DN, answers the same, below and rebase questions alike. Types and
 * values of a first RDN come from libldap, with a plain split at the equals sign as fallback.
 * Nothing is kept between calls.
 */
#include "EntryDnRewriter.h"

#include "ldap/LDAPDN.h"

#include <ldap.h>

#include <QScopeGuard>

namespace ombrel::progressmonitor {

using ldap::LDAPDN;

QString EntryDnRewriter::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    // After cn=a with one backslash, a final blank is kept; after two backslashes, which are one
    // escaped backslash, it is dropped.
    while (end > begin && text.at(end - 1).isSpace()) {
        // An odd number of backslashes before the blank escapes it: the blank is the value's own.
        qsizetype backslashes = 0;
        while (end - 2 - backslashes >= begin && text.at(end - 2 - backslashes) == QLatin1Char('\\'))
            ++backslashes;
        if (backslashes % 2 == 1)
            break;
        --end;
    }
    return text.mid(begin, end - begin);
}

QStringList EntryDnRewriter::rdns(const QString &dn)
{
    QStringList out;
    QString rest = dn;
    // A separator at the very end leaves only blank text, so it adds no empty RDN. An empty DN
    // gives an empty list.
    while (!rest.trimmed().isEmpty()) {
        const qsizetype cut = LDAPDN::firstRdnSeparator(rest);
        if (cut < 0) {
            out.append(trimmed(rest));
            break;
        }
        out.append(trimmed(rest.left(cut)));
        rest = rest.mid(cut + 1);
    }
    return out;
}

namespace {

QString comparable(const QString &rdn)
{
    const auto normal = LDAPDN::normalize(rdn);
    // An RDN that cannot be normalized is compared by its raw text. Lower-casing covers the value
    // as well as the type, so CN=Ann equals cn=ann.
    return (normal ? *normal : rdn).toLower();
}

// Whether two RDNs are the same; the same text needs no parse (a copy compares the source
// base's RDNs with every entry's).
bool sameRdnText(const QString &a, const QString &b)
{
    return a == b || comparable(a) == comparable(b);
}

// How many RDNs of d stand before the suffix b; absent when b is no suffix of d.
std::optional<qsizetype> leadingRdns(const QStringList &d, const QStringList &b)
{
    if (b.size() > d.size())
        return std::nullopt;
    // With four RDNs in d and two in b the offset is 2, and d's third and fourth are compared with
    // b's two. An empty b gives an offset of d.size(), so every DN lies at or below an empty base.
    const qsizetype offset = d.size() - b.size();
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (!sameRdnText(d.at(offset + i), b.at(i)))
            return std::nullopt;
    }
    return offset;
}

std::optional<qsizetype> leadingRdns(const QString &dn, const QString &base)
{
    return leadingRdns(EntryDnRewriter::rdns(dn), EntryDnRewriter::rdns(base));
}

} // namespace

bool EntryDnRewriter::sameRdn(const QString &a, const QString &b)
{
    return sameRdnText(a, b);
}

bool EntryDnRewriter::sameDn(const QString &a, const QString &b)
{
    const QStringList first = rdns(a);
    const QStringList second = rdns(b);
    // With equal counts the offset can only be 0, so every RDN pair has been compared.
    return first.size() == second.size() && leadingRdns(first, second) == 0;
}

bool EntryDnRewriter::isSameOrBelow(const QString &dn, const QString &base)
{
    return leadingRdns(dn, base).has_value();
}

bool EntryDnRewriter::isBelow(const QString &dn, const QString &base)
{
    const auto lead = leadingRdns(dn, base);
    // A lead of 0 means that dn is the base itself, which does not count as below.
    return lead && *lead > 0;
}

std::optional<QString> EntryDnRewriter::rebase(const QString &dn, const QString &oldBase, const QString &newBase)
{
    const QStringList d = rdns(dn);
    const auto lead = leadingRdns(d, rdns(oldBase));
    if (!lead)
        return std::nullopt;
    // Moving cn=x,ou=a,dc=t from ou=a,dc=t to ou=b,dc=t keeps the one leading RDN and gives
    // cn=x,ou=b,dc=t. When dn is the old base nothing leads, and the result is the new base alone.
    QStringList parts = d.mid(0, *lead);
    if (!newBase.trimmed().isEmpty())
        parts.append(trimmed(newBase));
    return parts.join(QLatin1Char(','));
}

QString EntryDnRewriter::firstRdn(const QString &dn)
{
    // The first of rdns(dn), without splitting the rest.
    if (dn.trimmed().isEmpty())
        return QString();
    const qsizetype cut = LDAPDN::firstRdnSeparator(dn);
    return trimmed(cut < 0 ? dn : dn.left(cut));
}

QString EntryDnRewriter::parentDn(const QString &dn)
{
    const qsizetype cut = LDAPDN::firstRdnSeparator(dn);
    // A DN of a single RDN has an empty parent.
    return cut < 0 ? QString() : trimmed(dn.mid(cut + 1));
}

namespace {

// The first attribute type and value of an RDN as libldap parses it.
std::optional<std::pair<QString, QString>> parseFirstAva(const QString &rdn)
{
    const QByteArray utf8 = rdn.toUtf8();
    // libldap reads up to the first NUL, so text holding one would be parsed only in part.
    if (utf8.contains('\0'))
        return std::nullopt;
    ::LDAPDN parsed = nullptr;
    if (ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS || !parsed || !parsed[0]
        || !parsed[0][0]) {
        if (parsed)
            ldap_dnfree(parsed);
        return std::nullopt;
    }
    // The returned strings are copies, made before this guard frees the parsed structure.
    const auto release = qScopeGuard([parsed] { ldap_dnfree(parsed); });
    const LDAPAVA *ava = parsed[0][0];
    return std::pair{QString::fromUtf8(ava->la_attr.bv_val, qsizetype(ava->la_attr.bv_len)),
                     QString::fromUtf8(ava->la_value.bv_val, qsizetype(ava->la_value.bv_len))};
}

} // namespace

QString EntryDnRewriter::firstRdnType(const QString &dn)
{
    const QString rdn = firstRdn(dn);
    if (const auto ava = parseFirstAva(rdn))
        return ava->first;
    // Text that does not parse is cut at its first equals sign; without one, the whole RDN is
    // returned as the type.
    return rdn.section(QLatin1Char('='), 0, 0);
}

std::optional<std::pair<QString, QString>> EntryDnRewriter::parsedFirstAva(const QString &rdn)
{
    return parseFirstAva(rdn);
}

QString EntryDnRewriter::firstRdnValue(const QString &dn)
{
    const QString rdn = firstRdn(dn);
    if (const auto ava = parseFirstAva(rdn))
        return ava->second;
    // Here everything after the first equals sign is the value, later equals signs included.
    // Escapes stay as written, unlike in a parsed value.
    return rdn.section(QLatin1Char('='), 1);
}

} // namespace ombrel::progressmonitor
