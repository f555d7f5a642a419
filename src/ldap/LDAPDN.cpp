#include "LDAPDN.h"

#include "LDAPException.h"

#include <ldap.h>

#include <algorithm>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringList>

namespace ombrel::ldap {

QString LDAPDN::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\\%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
            continue;
        }
        const bool special = QStringLiteral("\"+,;<>\\").contains(c);
        const bool leading = i == 0 && (c == QLatin1Char(' ') || c == QLatin1Char('#'));
        const bool trailing = i == n - 1 && c == QLatin1Char(' ');
        if (special || leading || trailing)
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString controlsEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace

QString LDAPDN::unescape(const QString &text, bool keepControls)
{
    static const QString specials = QStringLiteral(" \"#+,;<=>\\");
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == n) {
            out += c;
            continue;
        }
        if (specials.contains(text.at(i + 1))) {
            out += text.at(++i);
            continue;
        }
        // A run of hexadecimal pairs, decoded together: one character may take several bytes.
        QByteArray bytes;
        qsizetype j = i;
        while (j + 2 < n && text.at(j) == QLatin1Char('\\') && hexDigit(text.at(j + 1)) >= 0
               && hexDigit(text.at(j + 2)) >= 0) {
            bytes += char(hexDigit(text.at(j + 1)) * 16 + hexDigit(text.at(j + 2)));
            j += 3;
        }
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = bytes.isEmpty() ? QString() : QString(utf8(bytes));
        if (bytes.isEmpty() || utf8.hasError()) {
            out += c;  // no escape: the backslash is the text's own
            continue;
        }
        out += decoded;
        i = j - 1;
    }
    return keepControls ? controlsEscaped(out) : out;
}

qsizetype LDAPDN::firstRdnSeparator(const QString &dn)
{
    bool escaped = false;
    for (qsizetype i = 0; i < dn.size(); ++i) {
        const QChar c = dn.at(i);
        if (escaped)
            escaped = false;  // the character after a backslash (a hex pair's first digit too)
        else if (c == QLatin1Char('\\'))
            escaped = true;
        else if (c == QLatin1Char(','))
            return i;
    }
    return -1;
}

namespace {

// One attribute value assertion of a parsed DN: the type as written and the value's bytes,
// unescaped; binary when the value was written in its BER form ("#04...").
struct ParsedAva
{
    QString type;
    QByteArray value;
    bool binary = false;
};

// The RDNs of a DN as libldap parses it (RFC 4514), in order; absent when the text is no DN.
std::optional<QList<QList<ParsedAva>>> parseDn(const QString &dn)
{
    const QByteArray utf8 = dn.toUtf8();
    if (utf8.contains('\0'))
        return std::nullopt;
    ::LDAPDN parsed = nullptr;  // libldap's parsed form, not this class
    if (ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return std::nullopt;
    const auto release = qScopeGuard([parsed] { ldap_dnfree(parsed); });
    QList<QList<ParsedAva>> rdns;
    for (int r = 0; parsed && parsed[r]; ++r) {
        QList<ParsedAva> avas;
        for (int a = 0; parsed[r][a]; ++a) {
            const LDAPAVA *ava = parsed[r][a];
            avas.append({QString::fromUtf8(ava->la_attr.bv_val, qsizetype(ava->la_attr.bv_len)),
                         QByteArray(ava->la_value.bv_val, qsizetype(ava->la_value.bv_len)),
                         (ava->la_flags & LDAP_AVA_BINARY) != 0});
        }
        rdns.append(avas);
    }
    return rdns;
}

QString berForm(const ParsedAva &ava)
{
    return QLatin1Char('#') + QString::fromLatin1(ava.value.toHex());
}

} // namespace

std::optional<QString> LDAPDN::normalize(const QString &dn)
{
    const auto parsed = parseDn(dn);
    if (!parsed)
        return std::nullopt;
    QStringList rdns;
    for (const QList<ParsedAva> &rdn : *parsed) {
        QStringList avas;
        for (const ParsedAva &ava : rdn) {
            // A value written in its BER form stays as written: it is no text.
            const QString value = ava.binary ? berForm(ava) : escapeValue(QString::fromUtf8(ava.value));
            avas.append(ava.type.toLower() + QLatin1Char('=') + value);
        }
        // The values of a multi-valued RDN have no order.
        std::sort(avas.begin(), avas.end());
        rdns.append(avas.join(QLatin1Char('+')));
    }
    return rdns.join(QLatin1Char(','));
}

QString LDAPDN::readable(const QString &dn)
{
    const auto parsed = parseDn(dn);
    if (!parsed)
        return dn;
    QStringList rdns;
    for (const QList<ParsedAva> &rdn : *parsed) {
        QStringList avas;
        for (const ParsedAva &ava : rdn) {
            QString value;
            if (ava.binary) {
                value = berForm(ava);
            } else {
                // Control characters stay escaped: a title never breaks into lines.
                value = controlsEscaped(QString::fromUtf8(ava.value));
            }
            avas.append(ava.type + QLatin1Char('=') + value);
        }
        rdns.append(avas.join(QLatin1Char('+')));
    }
    return rdns.join(QLatin1Char(','));
}

bool LDAPDN::sameDn(const QString &a, const QString &b)
{
    const auto na = normalize(a);
    const auto nb = normalize(b);
    if (!na || !nb)
        return a == b;
    return *na == *nb;
}

void LDAPDN::refuseNul(const QString &text, Part part)
{
    if (!text.contains(QChar(0)))
        return;
    static const char *const names[] = {"DN", "search base", "filter", "new RDN", "new superior DN"};
    QString shown = text;
    shown.replace(QChar(0), QStringLiteral("\\00"));
    const int code = part == Part::Filter ? LDAPException::FILTER_ERROR : LDAPException::INVALID_DN_SYNTAX;
    throw LDAPException::withMessage(
        code, QStringLiteral("The %1 \"%2\" contains a NUL character; the request was not sent")
                  .arg(QLatin1String(names[int(part)]), shown));
}

} // namespace ombrel::ldap
