#include "GroupMembershipRequests.h"

#include "EntryDnRewriter.h"
#include "EntryOperationTarget.h"

#include "ldap/LDAPConnection.h"

namespace ombrel::progressmonitor {

using ldap::LDAPAttribute;
using ldap::LDAPException;
using ldap::LDAPModification;

GroupMembershipRequests GroupMembershipRequests::build(const EntryOperationTarget &target, const QString &userDn,
                                                       const QString &groupDn, LDAPModification::Op op,
                                                       const std::function<QString()> &groupMemberAttribute,
                                                       const std::function<QString()> &memberUid)
{
    GroupMembershipRequests r;
    auto change = [op](const QString &attribute, const QString &value) {
        return LDAPModification(op, LDAPAttribute(attribute, value));
    };
    if (target.activeDirectory || target.adam) {
        if (target.defines(QStringLiteral("member")))
            r.groupSide.append(change(QStringLiteral("member"), userDn));
        return r;
    }
    const int u = int(target.defines(QStringLiteral("groupMembership"))) + int(target.defines(QStringLiteral("securityEquals")));
    const int g = int(target.defines(QStringLiteral("uniqueMember"))) + int(target.defines(QStringLiteral("equivalentToMe")));
    if (u == 0 && g == 1) {
        const QString attribute = groupMemberAttribute ? groupMemberAttribute() : QStringLiteral("uniqueMember");
        if (attribute.compare(QLatin1String("memberUid"), Qt::CaseInsensitive) != 0) {
            r.groupSide.append(change(attribute, userDn));
            return r;
        }
        // A posixGroup names its members by uid, not by DN.
        const QString uid = memberUid ? memberUid() : QString();
        if (!uid.isEmpty())
            r.groupSide.append(change(attribute, uid));
        return r;
    }
    if (target.defines(QStringLiteral("groupMembership")))
        r.memberSide.append(change(QStringLiteral("groupMembership"), groupDn));
    if (target.defines(QStringLiteral("securityEquals")))
        r.memberSide.append(change(QStringLiteral("securityEquals"), groupDn));
    if (target.defines(QStringLiteral("uniqueMember")))
        r.groupSide.append(change(QStringLiteral("uniqueMember"), userDn));
    if (target.defines(QStringLiteral("equivalentToMe")))
        r.groupSide.append(change(QStringLiteral("equivalentToMe"), userDn));
    return r;
}

QString GroupMembershipRequests::returnGroupTypeClass(ldap::LDAPConnection &connection, const QString &groupDn)
{
    try {
        const ldap::LDAPEntry group = connection.read(groupDn, {QStringLiteral("objectClass")});
        const LDAPAttribute *classes = group.getAttribute(QStringLiteral("objectClass"));
        const QStringList values = classes ? classes->getStringValueArray() : QStringList();
        auto has = [&](const char *name) { return values.contains(QLatin1String(name), Qt::CaseInsensitive); };
        if (has("groupOfNames"))
            return QStringLiteral("member");
        if (has("groupOfUniqueNames"))
            return QStringLiteral("uniqueMember");
        if (has("posixGroup"))
            return QStringLiteral("memberUid");
        if (has("groupOfURLs"))
            return QStringLiteral("memberURL");
    } catch (const LDAPException &) {
        // An unreadable group gets the general form; its request then tells what is wrong.
    }
    return QStringLiteral("uniqueMember");
}

QString GroupMembershipRequests::memberUidOf(ldap::LDAPConnection &connection, const QString &userDn)
{
    try {
        const ldap::LDAPEntry user = connection.read(userDn, {QStringLiteral("uid")});
        const LDAPAttribute *uid = user.getAttribute(QStringLiteral("uid"));
        const QStringList values = uid ? uid->getStringValueArray() : QStringList();
        if (values.isEmpty())
            return {};
        if (EntryDnRewriter::firstRdnType(userDn).compare(QLatin1String("uid"), Qt::CaseInsensitive) == 0) {
            const QString named = EntryDnRewriter::firstRdnValue(userDn);
            for (const QString &v : values) {
                if (v.compare(named, Qt::CaseInsensitive) == 0)
                    return v;
            }
        }
        return values.first();
    } catch (const LDAPException &) {
        return {};
    }
}

QString GroupMembershipRequests::attributeHolding(ldap::LDAPConnection &connection, const QString &groupDn,
                                                  const QString &memberDn, const QString &preferred)
{
    static const QStringList dnAttributes{QStringLiteral("member"), QStringLiteral("uniqueMember")};
    QStringList order{preferred};
    for (const QString &a : dnAttributes) {
        if (a.compare(preferred, Qt::CaseInsensitive) != 0)
            order.append(a);
    }
    try {
        const ldap::LDAPEntry group = connection.read(groupDn, dnAttributes);
        for (const QString &attribute : std::as_const(order)) {
            const LDAPAttribute *values = group.getAttribute(attribute);
            if (!values)
                continue;
            for (const QString &value : values->getStringValueArray()) {
                if (EntryDnRewriter::sameDn(value, memberDn))
                    return attribute;
            }
        }
    } catch (const LDAPException &) {
        // Unreadable: the request goes to the usual attribute and the server says what is wrong.
    }
    return preferred;
}

void GroupMembershipRequests::send(const EntryOperationTarget &target, const QString &userDn, const QString &groupDn,
                                   LDAPModification::Op op)
{
    if (!target.session)
        throw LDAPException(LDAPException::CONNECT_ERROR);
    ldap::LDAPConnection &conn = *target.session;
    bool byUid = false;
    const GroupMembershipRequests r = build(
        target, userDn, groupDn, op,
        [&] {
            QString attribute = returnGroupTypeClass(conn, groupDn);
            // A value is taken out of the attribute that holds it: a groupOfNames with
            // extensibleObject may hold a member in uniqueMember.
            if (op == LDAPModification::DELETE)
                attribute = attributeHolding(conn, groupDn, userDn, attribute);
            byUid = attribute == QLatin1String("memberUid");
            return attribute;
        },
        [&] { return memberUidOf(conn, userDn); });
    if (r.memberSide.isEmpty() && r.groupSide.isEmpty())
        throw LDAPException::withMessage(LDAPException::NO_SUCH_ATTRIBUTE, QStringLiteral("Unable to change group membership"),
                                         byUid ? QStringLiteral("No uid value for the memberUid attribute of the group")
                                               : QStringLiteral("No uniquemember attribute available"));
    if (!r.memberSide.isEmpty())
        conn.modify(userDn, r.memberSide);
    if (r.groupSide.isEmpty())
        return;
    try {
        conn.modify(groupDn, r.groupSide);
    } catch (const LDAPException &e) {
        // A group side left unanswered may have been carried out: the member side stays.
        if (!e.isUnanswered() && !r.memberSide.isEmpty() && op == LDAPModification::ADD) {
            QList<LDAPModification> cleanup;
            for (const LDAPModification &m : r.memberSide)
                cleanup.append(LDAPModification(LDAPModification::DELETE, m.getAttribute()));
            conn.modify(userDn, cleanup);  // its own failure replaces the group's
        }
        throw;
    }
}

} // namespace ombrel::progressmonitor
