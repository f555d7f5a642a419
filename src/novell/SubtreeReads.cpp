#include "SubtreeReads.h"

#include "ldap/LDAPConnection.h"
#include "progressmonitor/SuperProgressBar.h"

namespace ombrel::novell {

namespace {

const ldap::LDAPAttribute *present(const ldap::LDAPEntry &entry, const char *name)
{
    const ldap::LDAPAttribute *attribute = entry.getAttribute(QLatin1String(name));
    return attribute && attribute->size() > 0 ? attribute : nullptr;
}

} // namespace

bool SubtreeReads::isContainer(const ldap::LDAPEntry &entry)
{
    if (const ldap::LDAPAttribute *flags = present(entry, "entryFlags")) {
        bool ok = false;
        const qlonglong value = flags->getStringValue().trimmed().toLongLong(&ok);
        return ok && (value & 4) != 0;
    }
    if (const ldap::LDAPAttribute *sub = present(entry, "hasSubordinates")) {
        const QString value = sub->getStringValue();
        return !value.isEmpty() && value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

bool SubtreeReads::mayHaveChildren(const ldap::LDAPEntry &entry)
{
    if (present(entry, "entryFlags") || present(entry, "hasSubordinates"))
        return isContainer(entry);
    return true;
}

QList<ldap::LDAPEntry> SubtreeReads::readChildren(ldap::LDAPConnection &connection, const QString &dn)
{
    QList<ldap::LDAPEntry> entries;
    readChildren(connection, dn, entries);
    return entries;
}

void SubtreeReads::readChildren(ldap::LDAPConnection &connection, const QString &dn, QList<ldap::LDAPEntry> &into)
{
    // Whatever the session's alias dereferencing: an alias or referral object below dn is
    // read as itself, so that the walk never leaves the subtree.
    const ldap::LDAPSearchConstraints constraints = connection.getSearchConstraints().forSubtreeWalk();
    const std::unique_ptr<ldap::LDAPSearchResults> results =
        connection.search(dn, ldap::LDAPConnection::SCOPE_ONE, QStringLiteral("(objectclass=*)"),
                          {QStringLiteral("entryFlags"), QStringLiteral("hasSubordinates")}, false, &constraints);
    while (results->hasMore())
        into.append(results->next());
}

QList<ldap::LDAPEntry> SubtreeReads::readOneLevel(ldap::LDAPConnection &connection, const QString &dn,
                                                  progressmonitor::SuperProgressBar &operation,
                                                  const QString &errorTitle)
{
    QList<ldap::LDAPEntry> entries;
    try {
        readChildren(connection, dn, entries);
    } catch (const ldap::LDAPException &e) {
        operation.noteFailure(e, connection);
        // Nothing is skipped unseen: a refused read and a read the server cut short are both
        // told, with the entries received so far kept.
        if (operation.reportErrorOrAbort(errorTitle, e, dn))
            operation.setWorkerCancelled();
    }
    return entries;
}

void SubtreeReads::deepestFirst(const QList<ldap::LDAPEntry> &entries, const Walk &walk)
{
    const auto stopped = [&walk] { return walk.stopped && walk.stopped(); };
    for (const ldap::LDAPEntry &entry : entries) {
        if (stopped())
            return;
        if (mayHaveChildren(entry)) {
            deepestFirst(walk.children(entry.getDN()), walk);
            if (stopped())
                return;
        }
        walk.visit(entry.getDN());
    }
}

} // namespace ombrel::novell
