#include "LdapSecurityConstants.h"

#include <array>

namespace ombrel::valueeditor::common {

namespace {

struct Scheme
{
    const char *constant;
    const char *name;
    const char *algorithm;
    const char *prefix;
    bool salted;
    int hashLength;
};

// In declaration order of the enumeration.
constexpr std::array<Scheme, 11> kSchemes = {{
    {"HASH_METHOD_SHA", "SHA", "SHA", "sha", false, 20},
    {"HASH_METHOD_SSHA", "SSHA", "SHA", "ssha", true, 20},
    {"HASH_METHOD_SHA256", "SHA-256", "SHA-256", "sha256", false, 32},
    {"HASH_METHOD_SSHA256", "SSHA-256", "SHA-256", "ssha256", true, 32},
    {"HASH_METHOD_SHA384", "SHA-384", "SHA-384", "sha384", false, 48},
    {"HASH_METHOD_SSHA384", "SSHA-384", "SHA-384", "ssha384", true, 48},
    {"HASH_METHOD_SHA512", "SHA-512", "SHA-512", "sha512", false, 64},
    {"HASH_METHOD_SSHA512", "SSHA-512", "SHA-512", "ssha512", true, 64},
    {"HASH_METHOD_MD5", "MD5", "MD5", "md5", false, 16},
    {"HASH_METHOD_SMD5", "SMD5", "MD5", "smd5", true, 16},
    {"HASH_METHOD_CRYPT", "CRYPT", "CRYPT", "crypt", true, 11},
}};

// The order in which the look-up tries the schemes.
constexpr std::array<LdapSecurityConstants::Id, 11> kLookupOrder = {
    LdapSecurityConstants::HASH_METHOD_SHA,     LdapSecurityConstants::HASH_METHOD_SSHA,
    LdapSecurityConstants::HASH_METHOD_MD5,     LdapSecurityConstants::HASH_METHOD_SMD5,
    LdapSecurityConstants::HASH_METHOD_CRYPT,   LdapSecurityConstants::HASH_METHOD_SHA256,
    LdapSecurityConstants::HASH_METHOD_SSHA256, LdapSecurityConstants::HASH_METHOD_SHA384,
    LdapSecurityConstants::HASH_METHOD_SSHA384, LdapSecurityConstants::HASH_METHOD_SHA512,
    LdapSecurityConstants::HASH_METHOD_SSHA512,
};

} // namespace

QString LdapSecurityConstants::getName() const { return QString::fromLatin1(kSchemes[m_id].name); }
QString LdapSecurityConstants::getPrefix() const { return QString::fromLatin1(kSchemes[m_id].prefix); }
QString LdapSecurityConstants::getAlgorithm() const { return QString::fromLatin1(kSchemes[m_id].algorithm); }
int LdapSecurityConstants::hashLength() const { return kSchemes[m_id].hashLength; }
bool LdapSecurityConstants::isSalted() const { return kSchemes[m_id].salted; }
QString LdapSecurityConstants::constantName() const { return QString::fromLatin1(kSchemes[m_id].constant); }

QList<LdapSecurityConstants> LdapSecurityConstants::values()
{
    QList<LdapSecurityConstants> all;
    for (int i = 0; i < int(kSchemes.size()); ++i)
        all.append(LdapSecurityConstants(Id(i)));
    return all;
}

std::optional<LdapSecurityConstants> LdapSecurityConstants::valueOf(const QString &constantName)
{
    for (int i = 0; i < int(kSchemes.size()); ++i) {
        if (constantName == QLatin1String(kSchemes[i].constant))
            return LdapSecurityConstants(Id(i));
    }
    return std::nullopt;
}

std::optional<LdapSecurityConstants> LdapSecurityConstants::getAlgorithm(const std::optional<QString> &text)
{
    const QString word = text.value_or(QString());
    for (Id id : kLookupOrder) {
        const Scheme &s = kSchemes[id];
        if (word.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String(s.prefix), Qt::CaseInsensitive) == 0)
            return LdapSecurityConstants(id);
    }
    return std::nullopt;
}

} // namespace ombrel::valueeditor::common
