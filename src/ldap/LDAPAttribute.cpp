/*
 * Derives text from the stored name and bytes: "member;range=0-1499" yields "member", and values
 * are decoded as UTF-8, which does not preserve bytes that are not valid UTF-8.
 */
#include "LDAPAttribute.h"

namespace ombrel::ldap {

QString LDAPAttribute::getBaseName() const
{
    const qsizetype semicolon = m_name.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? m_name : m_name.left(semicolon);
}

QStringList LDAPAttribute::getStringValueArray() const
{
    QStringList texts;
    texts.reserve(m_values.size());
    for (const QByteArray &v : m_values)
        texts.append(QString::fromUtf8(v));
    return texts;
}

QString LDAPAttribute::getStringValue() const
{
    return m_values.isEmpty() ? QString() : QString::fromUtf8(m_values.first());
}

} // namespace ombrel::ldap
