/*
 * Passes each conversion straight to the value editors' class and returns its result, so a change
 * made there changes these functions too.
 */
#include "LdifUtils.h"

#include "valueeditor/common/LdifUtils.h"

namespace ombrel::samples::encrypter {

using SharedLdifUtils = valueeditor::common::LdifUtils;

QByteArray LdifUtils::utf8encode(const QString &text)
{
    // The alias is needed because both classes have the same name: an unqualified LdifUtils here
    // means this class, and the call would recurse without end.
    return SharedLdifUtils::utf8encode(text);
}

QString LdifUtils::utf8decode(const QByteArray &bytes)
{
    return SharedLdifUtils::utf8decode(bytes);
}

QString LdifUtils::base64encode(const QByteArray &bytes)
{
    return SharedLdifUtils::base64encode(bytes);
}

QByteArray LdifUtils::base64decodeToByteArray(const QString &text)
{
    return SharedLdifUtils::base64decodeToByteArray(text);
}

// An absent value is handed on as it is, not turned into empty bytes first.
std::optional<QString> LdifUtils::hexEncode(const std::optional<QByteArray> &bytes)
{
    return SharedLdifUtils::hexEncode(bytes);
}

bool LdifUtils::mustEncode(const std::optional<QString> &text)
{
    return SharedLdifUtils::mustEncode(text);
}

bool LdifUtils::mustEncodeDN(const std::optional<QString> &dn)
{
    return SharedLdifUtils::mustEncodeDN(dn);
}

QString LdifUtils::urlEncode(const QString &text)
{
    return SharedLdifUtils::urlEncode(text);
}

} // namespace ombrel::samples::encrypter
