#include "CertificateTexts.h"

#include "util/CommonUtil.h"
#include "valueeditor/dialog/certificate/Messages.h"

#include <optional>

namespace ombrel::valueeditor::dialog::certificate {

namespace {

// One DER element: where its content starts and how long it is.
struct Tlv
{
    quint8 tag = 0;
    qsizetype header = 0;
    qsizetype length = 0;
    qsizetype end() const { return header + length; }
};

std::optional<Tlv> readTlv(const QByteArray &der, qsizetype at)
{
    if (at + 2 > der.size())
        return std::nullopt;
    Tlv t;
    t.tag = quint8(der.at(at));
    quint8 first = quint8(der.at(at + 1));
    qsizetype pos = at + 2;
    if (first < 0x80) {
        t.length = first;
    } else {
        const int count = first & 0x7f;
        if (count == 0 || count > 4 || pos + count > der.size())
            return std::nullopt;
        for (int i = 0; i < count; ++i)
            t.length = (t.length << 8) | quint8(der.at(pos + i));
        pos += count;
    }
    t.header = pos;
    if (t.end() > der.size())
        return std::nullopt;
    return t;
}

} // namespace

QString CertificateTexts::summary(const QByteArray &bytes)
{
    return util::CommonUtil::getCertificateInfo(bytes);
}

QString CertificateTexts::getHexString(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(':').toUpper());
}

QString CertificateTexts::serialHex(const QByteArray &octets)
{
    if (octets.isEmpty())
        return QStringLiteral("0");
    QByteArray magnitude = octets;
    bool negative = quint8(octets.at(0)) & 0x80;
    if (negative) {
        // Two's complement: invert and add one.
        for (char &c : magnitude)
            c = char(~quint8(c));
        for (qsizetype i = magnitude.size() - 1; i >= 0; --i) {
            magnitude[i] = char(quint8(magnitude.at(i)) + 1);
            if (magnitude.at(i) != 0)
                break;
        }
    }
    QString hex = QString::fromLatin1(magnitude.toHex());
    while (hex.size() > 1 && hex.startsWith(QLatin1Char('0')))
        hex.remove(0, 1);
    return negative ? QLatin1Char('-') + hex : hex;
}

QMap<QString, QString> CertificateTexts::getAttributeMap(const QString &rfc2253)
{
    QMap<QString, QString> map;
    for (const char *type : {"CN", "L", "ST", "O", "OU", "C", "STREET", "DC", "UID"})
        map.insert(QString::fromLatin1(type), QStringLiteral("-"));
    // Split into type=value pairs at unescaped "," "+" outside quotes, unescaping values.
    QList<std::pair<QString, QString>> rdns;
    QString type, value;
    bool inValue = false, quoted = false;
    for (qsizetype i = 0; i < rfc2253.size(); ++i) {
        const QChar c = rfc2253.at(i);
        if (!inValue) {
            if (c == QLatin1Char('='))
                inValue = true;
            else
                type += c;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < rfc2253.size()) {
            const QChar n = rfc2253.at(i + 1);
            bool ok = false;
            const int code = rfc2253.mid(i + 1, 2).toInt(&ok, 16);
            if (ok && i + 2 < rfc2253.size() && n.isLetterOrNumber()) {
                value += QChar(code);
                i += 2;
            } else {
                value += n;
                ++i;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char(',') || c == QLatin1Char('+') || c == QLatin1Char(';'))) {
            rdns.append({type.trimmed().toUpper(), value});
            type.clear();
            value.clear();
            inValue = false;
        } else {
            value += c;
        }
    }
    if (inValue)
        rdns.append({type.trimmed().toUpper(), value});
    // Rightmost first, so that the leftmost occurrence of a type is the one kept.
    for (qsizetype i = rdns.size() - 1; i >= 0; --i)
        map.insert(rdns.at(i).first, rdns.at(i).second);
    return map;
}

QString CertificateTexts::extensionSummary(const QString &oid, bool critical, const QString &hexValue)
{
    return Messages::getString(QStringLiteral("CertificateInfoComposite.ExtensionOIDColon")) + oid + QLatin1Char('\n')
           + Messages::getString(QStringLiteral("CertificateInfoComposite.CriticalColon"))
           + (critical ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('\n')
           + Messages::getString(QStringLiteral("CertificateInfoComposite.ExtensionValueColon")) + hexValue
           + QLatin1Char('\n');
}

QByteArray CertificateTexts::subjectPublicKeyInfo(const QByteArray &der)
{
    const auto cert = readTlv(der, 0);
    if (!cert)
        return {};
    const auto tbs = readTlv(der, cert->header);
    if (!tbs)
        return {};
    qsizetype at = tbs->header;
    // version [0] is optional; then serial, signature, issuer, validity, subject, key.
    auto first = readTlv(der, at);
    if (!first)
        return {};
    if (first->tag == 0xa0)
        at = first->end();
    for (int skip = 0; skip < 5; ++skip) {
        const auto t = readTlv(der, at);
        if (!t)
            return {};
        at = t->end();
    }
    const auto key = readTlv(der, at);
    if (!key)
        return {};
    return der.mid(at, key->end() - at);
}

QByteArray CertificateTexts::signatureBits(const QByteArray &der)
{
    const auto cert = readTlv(der, 0);
    if (!cert)
        return {};
    const auto tbs = readTlv(der, cert->header);
    if (!tbs)
        return {};
    const auto alg = readTlv(der, tbs->end());
    if (!alg)
        return {};
    const auto bits = readTlv(der, alg->end());
    if (!bits || bits->tag != 0x03 || bits->length < 1)
        return {};
    return der.mid(bits->header + 1, bits->length - 1);
}

QString CertificateTexts::withBinaryOption(const QString &attributeName)
{
    const QStringList parts = attributeName.split(QLatin1Char(';'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).compare(QLatin1String("binary"), Qt::CaseInsensitive) == 0)
            return attributeName;
    }
    return attributeName + QStringLiteral(";binary");
}

} // namespace ombrel::valueeditor::dialog::certificate
