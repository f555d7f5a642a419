#include "LdapSecurityConstants.h"

#include "util/PasswordDescription.h"

#include <array>

namespace ombrel::valueeditor::common {

namespace {

// The schemes' data lives with the password description, which the tables below the value
// editors use too; one table for both.
constexpr const auto &kSchemes = util::passwordSchemes;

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
    const auto index = util::PasswordDescription::schemeIndexOf(text.value_or(QString()));
    if (!index)
        return std::nullopt;
    return LdapSecurityConstants(Id(*index));
}

} // namespace ombrel::valueeditor::common
