#include "WritableAttributes.h"

#include "export/SqlStatementFormat.h"
#include "ldap/LDAPSchema.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "singletons/SchemaSingleton.h"

#include <algorithm>

namespace ombrel::export_ {

WritableAttributes::WritableAttributes(std::shared_ptr<singletons::SchemaSingleton> schema)
    : m_schema(std::move(schema))
{
}

bool WritableAttributes::isWritable(const QString &attributeName)
{
    const QString name = attributeName.section(QLatin1Char(';'), 0, 0).toLower();
    if (const auto known = m_known.constFind(name); known != m_known.cend())
        return *known;
    const QStringList &fixed = SqlStatementFormat::operationalAttr();
    bool writable = std::none_of(fixed.cbegin(), fixed.cend(), [&](const QString &f) {
        return f.compare(name, Qt::CaseInsensitive) == 0;
    });
    // Active Directory's schema marks objectClass as kept by the system, yet every add must name
    // it (and a modify may): it always stays.
    if (writable && m_schema && name != QLatin1String("objectclass"))
        if (const auto schema = m_schema->schema())
            if (const ldap::LDAPSchema::AttributeType *type = schema->getAttributeSchema(name))
                writable = type->userModifiable;
    m_known.insert(name, writable);
    return writable;
}

ldap::LDAPEntry WritableAttributes::of(const ldap::LDAPEntry &entry)
{
    const QList<ldap::LDAPAttribute> &attributes = entry.getAttributeSet();
    if (std::all_of(attributes.cbegin(), attributes.cend(),
                    [this](const ldap::LDAPAttribute &a) { return isWritable(a.getName()); }))
        return entry;
    ldap::LDAPEntry kept(entry.getDN());
    for (const ldap::LDAPAttribute &attribute : attributes)
        if (isWritable(attribute.getName()))
            kept.addAttribute(attribute);
    return kept;
}

ldap::LDAPEntry WritableAttributes::withoutNamingValue(const ldap::LDAPEntry &entry)
{
    const auto ava = progressmonitor::EntryDnRewriter::parsedFirstAva(
        progressmonitor::EntryDnRewriter::firstRdn(entry.getDN()));
    if (!ava)
        return entry;
    const QByteArray value = ava->second.toUtf8();
    ldap::LDAPEntry kept(entry.getDN());
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        if (attribute.getBaseName().compare(ava->first, Qt::CaseInsensitive) != 0) {
            kept.addAttribute(attribute);
            continue;
        }
        QList<QByteArray> others = attribute.getByteValueArray();
        others.removeAll(value);
        if (!others.isEmpty())
            kept.addAttribute(ldap::LDAPAttribute(attribute.getName(), others));
    }
    return kept;
}

} // namespace ombrel::export_
