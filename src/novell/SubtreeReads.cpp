#include "SubtreeReads.h"

#include "ldap/LDAPConnection.h"
#include "progressmonitor/SuperProgressBar.h"

namespace ombrel::novell {

bool SubtreeReads::isContainer(const ldap::LDAPEntry &entry)
{
    if (const ldap::LDAPAttribute *flags = entry.getAttribute(QStringLiteral("entryFlags"));
        flags && flags->size() > 0) {
        bool ok = false;
        const qlonglong value = flags->getStringValue().trimmed().toLongLong(&ok);
        return ok && (value & 4) != 0;
    }
    if (const ldap::LDAPAttribute *sub = entry.getAttribute(QStringLiteral("hasSubordinates"));
        sub && sub->size() > 0) {
        const QString value = sub->getStringValue();
        return !value.isEmpty() && value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

QList<ldap::LDAPEntry> SubtreeReads::readOneLevel(ldap::LDAPConnection &connection, const QString &dn,
                                                  progressmonitor::SuperProgressBar &operation,
                                                  const QString &errorTitle)
{
    QList<ldap::LDAPEntry> entries;
    // Whatever the session's alias dereferencing: an alias or referral object below dn is
    // read as itself, so that the walk never leaves the subtree.
    const ldap::LDAPSearchConstraints constraints = connection.getSearchConstraints().forSubtreeWalk();
    std::unique_ptr<ldap::LDAPSearchResults> results;
    try {
        results = connection.search(dn, ldap::LDAPConnection::SCOPE_ONE, QStringLiteral("(objectclass=*)"),
                                    {QStringLiteral("entryFlags"), QStringLiteral("hasSubordinates")}, false,
                                    &constraints);
        while (results->hasMore())
            entries.append(results->next());
    } catch (const ldap::LDAPException &e) {
        // Nothing is skipped unseen: a refused read and a read the server cut short are both
        // told, with the entries received so far kept.
        if (operation.reportErrorOrAbort(errorTitle, e))
            operation.setWorkerCancelled();
    }
    return entries;
}

} // namespace ombrel::novell
