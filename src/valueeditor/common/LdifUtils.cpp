#include "LdifUtils.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ombrel::valueeditor::common {

QByteArray LdifUtils::utf8encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QString(text.mid(i, 2)).toUtf8();
            ++i;
        } else if (c.isSurrogate()) {
            out += '?';
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out;
}

QString LdifUtils::utf8decode(const QByteArray &bytes)
{
    // Qt's decoder turns every malformed sequence into U+FFFD.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QString LdifUtils::base64encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray LdifUtils::base64decodeToByteArray(const QString &text)
{
    QByteArray clean;
    const QByteArray raw = text.toUtf8();
    clean.reserve(raw.size());
    for (char c : raw) {
        if (c == '=')
            break;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/')
            clean += c;
    }
    return QByteArray::fromBase64(clean);
}

std::optional<QString> LdifUtils::hexEncode(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return std::nullopt;
    return QString::fromLatin1(bytes->toHex());
}

QString LdifUtils::urlEncode(const QString &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    for (unsigned char b : utf8encode(text)) {
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '-'
            || b == '*' || b == '_') {
            out += QLatin1Char(char(b));
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0xF]);
        }
    }
    return out;
}

bool LdifUtils::mustEncode(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return false;
    const QString &t = *text;
    if (t.startsWith(QLatin1Char(' ')) || t.startsWith(QLatin1Char(':')) || t.startsWith(QLatin1Char('<'))
        || t.endsWith(QLatin1Char(' ')))
        return true;
    for (QChar c : t) {
        const ushort u = c.unicode();
        if (u == 0 || u == 10 || u == 13 || u > 127)
            return true;
    }
    return false;
}

bool LdifUtils::mustEncodeDN(const std::optional<QString> &dn)
{
    return mustEncode(dn);
}

} // namespace ombrel::valueeditor::common
