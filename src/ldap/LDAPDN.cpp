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

// The length of the whole, well-formed UTF-8 sequence that starts at bytes[at] (shortest
// form, no surrogates, at most U+10FFFF); 0 when none starts there.
qsizetype utf8SequenceLength(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uint min = 0;
    uint code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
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
        if (bytes.isEmpty()) {
            out += c;  // no escape: the backslash is the text's own
            continue;
        }
        // Each whole UTF-8 sequence of the run becomes its character; a byte that starts no
        // whole sequence (a cut-off "\C3", a stray "\A9") stays as its three characters, so
        // that nothing the text holds is lost.
        for (qsizetype b = 0; b < bytes.size();) {
            const qsizetype length = utf8SequenceLength(bytes, b);
            if (length > 0) {
                out += QString::fromUtf8(bytes.constData() + b, length);
                b += length;
            } else {
                out += text.mid(i + 3 * b, 3);
                ++b;
            }
        }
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

// A value's bytes escaped for a DN: escapeValue's escapes, and each byte that is no part of a
// whole UTF-8 character as its hexadecimal pair (a name is never changed into U+FFFD).
QString escapedBytes(const QByteArray &bytes)
{
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        return LDAPDN::escapeValue(QString::fromUtf8(bytes));
    QString out;
    for (qsizetype b = 0; b < bytes.size();) {
        const qsizetype length = utf8SequenceLength(bytes, b);
        if (length == 0) {
            out += QStringLiteral("\\%1").arg(uchar(bytes.at(b)), 2, 16, QLatin1Char('0')).toUpper();
            ++b;
            continue;
        }
        const QString c = QString::fromUtf8(bytes.constData() + b, length);
        if (c.size() == 1 && (c.at(0).unicode() < 0x20 || c.at(0).unicode() == 0x7F)) {
            out += QStringLiteral("\\%1").arg(c.at(0).unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            const bool special = QStringLiteral("\"+,;<>\\").contains(c);
            const bool leading = b == 0 && (c == QLatin1String(" ") || c == QLatin1String("#"));
            const bool trailing = b + length == bytes.size() && c == QLatin1String(" ");
            if (special || leading || trailing)
                out += QLatin1Char('\\');
            out += c;
        }
        b += length;
    }
    return out;
}

QString writtenRdn(const QList<ParsedAva> &rdn)
{
    QStringList avas;
    for (const ParsedAva &ava : rdn)
        avas.append(ava.type + QLatin1Char('=') + (ava.binary ? berForm(ava) : escapedBytes(ava.value)));
    return avas.join(QLatin1Char('+'));
}

// Why libldap could not read the text as a DN, found by looking at it as RFC 4514 writes one.
QString dnProblem(const QString &text)
{
    static const QString specials = QStringLiteral(" \"#+,;<=>\\");
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char('\\'))
            continue;
        if (i + 1 == n)
            return QStringLiteral("it ends in a backslash that escapes nothing (a backslash of the name is written \\\\)");
        if (specials.contains(text.at(i + 1))) {
            ++i;
            continue;
        }
        if (i + 2 < n && hexDigit(text.at(i + 1)) >= 0 && hexDigit(text.at(i + 2)) >= 0) {
            i += 2;
            continue;
        }
        return QStringLiteral("the backslash before \"%1\" starts no escape (a backslash of the name is written "
                              "\\\\)")
            .arg(text.mid(i + 1, 1));
    }
    if (!text.contains(QLatin1Char('=')))
        return QStringLiteral("it has no \"=\" between an attribute and its value");
    return QStringLiteral("it is not written as attribute=value (a comma, plus sign, semicolon, quote, \"<\" or "
                          "\">\" in a value is written with a backslash before it)");
}

} // namespace

LDAPDN::DnReading LDAPDN::readDn(const QString &text)
{
    DnReading reading;
    if (text.contains(QChar(0))) {
        reading.problem = QStringLiteral("it contains a NUL character");
        return reading;
    }
    const auto parsed = parseDn(text);
    if (!parsed) {
        reading.problem = dnProblem(text);
        return reading;
    }
    if (parsed->isEmpty()) {
        reading.problem = QStringLiteral("it is empty");
        return reading;
    }
    for (const QList<ParsedAva> &rdn : *parsed) {
        for (const ParsedAva &ava : rdn) {
            if (ava.type.isEmpty())
                reading.problem = QStringLiteral("a value has no attribute before its \"=\"");
            else if (ava.value.isEmpty() && !ava.binary)
                reading.problem = QStringLiteral("the value of %1 is empty").arg(ava.type);
            if (!reading.problem.isEmpty()) {
                reading.rdns.clear();
                return reading;
            }
        }
        reading.rdns.append(writtenRdn(rdn));
    }
    return reading;
}

QString LDAPDN::rdnText(const QString &dn)
{
    const auto parsed = parseDn(dn);
    if (!parsed || parsed->isEmpty()) {
        const qsizetype end = firstRdnSeparator(dn);
        return end < 0 ? dn : dn.left(end);
    }
    return writtenRdn(parsed->first());
}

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
