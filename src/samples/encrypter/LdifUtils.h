#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ombrel::samples::encrypter {

// The spare set of LDIF value conversions beside the value editors' own: nothing in the program
// calls it. Each operation behaves as the value editors' LdifUtils does (UTF-8, Base64, hex,
// form encoding, and whether a value must be written Base64-encoded in LDIF).
class LdifUtils
{
public:
    LdifUtils() = delete;

    static QByteArray utf8encode(const QString &text);
    static QString utf8decode(const QByteArray &bytes);
    static QString base64encode(const QByteArray &bytes);
    static QByteArray base64decodeToByteArray(const QString &text);
    static std::optional<QString> hexEncode(const std::optional<QByteArray> &bytes);
    static bool mustEncode(const std::optional<QString> &text);
    static bool mustEncodeDN(const std::optional<QString> &dn);
    static QString urlEncode(const QString &text);
};

} // namespace ombrel::samples::encrypter
