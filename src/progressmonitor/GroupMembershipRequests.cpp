#include "GroupMembershipRequests.h"

#include "EntryOperationTarget.h"

#include "ldap/LDAPConnection.h"

namespace ombrel::progressmonitor {

using ldap::LDAPAttribute;
using ldap::LDAPException;
using ldap::LDAPModification;

GroupMembershipRequests GroupMembershipRequests::build(const EntryOperationTarget &target, const QString &userDn,
                                                       const QString &groupDn, LDAPModification::Op op,
                                                       const std::function<QString()> &groupMemberAttribute)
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
        r.groupSide.append(change(groupMemberAttribute ? groupMemberAttribute() : QStringLiteral("uniqueMember"), userDn));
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
        if (has("groupOfURLs"))
            return QStringLiteral("memberURL");
    } catch (const LDAPException &) {
        // An unreadable group gets the general form; its request then tells what is wrong.
    }
    return QStringLiteral("uniqueMember");
}

void GroupMembershipRequests::send(const EntryOperationTarget &target, const QString &userDn, const QString &groupDn,
                                   LDAPModification::Op op)
{
    if (!target.session)
        throw LDAPException(LDAPException::CONNECT_ERROR);
    ldap::LDAPConnection &conn = *target.session;
    const GroupMembershipRequests r =
        build(target, userDn, groupDn, op, [&] { return returnGroupTypeClass(conn, groupDn); });
    if (r.memberSide.isEmpty() && r.groupSide.isEmpty())
        throw LDAPException::withMessage(LDAPException::NO_SUCH_ATTRIBUTE, QStringLiteral("Unable to change group membership"),
                                         QStringLiteral("No uniquemember attribute available"));
    if (!r.memberSide.isEmpty())
        conn.modify(userDn, r.memberSide);
    if (r.groupSide.isEmpty())
        return;
    try {
        conn.modify(groupDn, r.groupSide);
    } catch (const LDAPException &) {
        if (!r.memberSide.isEmpty() && op == LDAPModification::ADD) {
            QList<LDAPModification> cleanup;
            for (const LDAPModification &m : r.memberSide)
                cleanup.append(LDAPModification(LDAPModification::DELETE, m.getAttribute()));
            conn.modify(userDn, cleanup);  // its own failure replaces the group's
        }
        throw;
    }
}

} // namespace ombrel::progressmonitor
