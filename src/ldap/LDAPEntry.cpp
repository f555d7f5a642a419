#include "LDAPEntry.h"

namespace ombrel::ldap {

namespace {

// Whether two attribute names are the same, letter case ignored. Attribute descriptions are
// ASCII (letters, digits, "-", ";" options), so two ASCII names compare octet by octet with
// their letters folded, which costs a small part of a Unicode comparison (an entry's
// attributes are looked up for every entry of a level); a name with any other character is
// compared as Qt compares text without case.
template <typename Name>
bool sameName(const QString &attribute, Name name)
{
    // Qt's comparison without case never takes texts of two lengths for the same either.
    const qsizetype size = attribute.size();
    if (size != name.size())
        return false;
    const QChar *a = attribute.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = char16_t(QChar(name.at(i)).unicode());
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return attribute.compare(name, Qt::CaseInsensitive) == 0;
        const char16_t lx = x | 0x20;
        if (lx != (y | 0x20) || lx < u'a' || lx > u'z')
            return false;
    }
    return true;
}

} // namespace

const LDAPAttribute *LDAPEntry::getAttribute(const QString &name) const
{
    for (const LDAPAttribute &a : m_attributes) {
        if (sameName(a.getName(), name))
            return &a;
    }
    return nullptr;
}

bool LDAPEntry::sameAttributeName(const QString &attribute, QLatin1String name)
{
    return sameName(attribute, name);
}

const LDAPAttribute *LDAPEntry::getAttribute(QLatin1String name) const
{
    for (const LDAPAttribute &a : m_attributes) {
        if (sameName(a.getName(), name))
            return &a;
    }
    return nullptr;
}

} // namespace ombrel::ldap
