/*
 * Decides from two attributes whether a directory entry can have children, and collects search
 * results into a list. childFlag() first asks whether either attribute is present, so an entry
 * that tells nothing stays apart from one that says no.
 */
#include "DCEUtil.h"

#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"

#include <QDebug>

namespace ombrel::browser {

bool DCEUtil::checkContainerAttribute(const ldap::LDAPEntry &entry)
{
    return entry.getAttribute(QStringLiteral("hasSubordinates")) || entry.getAttribute(QStringLiteral("entryFlags"));
}

bool DCEUtil::isContainer(const ldap::LDAPEntry &entry)
{
    // Presence alone settles which attribute decides: an unreadable flags value gives false
    // without a look at "hasSubordinates".
    if (const ldap::LDAPAttribute *flags = entry.getAttribute(QStringLiteral("entryFlags")))
        return flagsSayContainer(flags->getStringValue());
    if (const ldap::LDAPAttribute *subordinates = entry.getAttribute(QStringLiteral("hasSubordinates")))
        return subordinatesSayContainer(subordinates->getStringValue());
    return false;
}

bool DCEUtil::flagsSayContainer(const QString &entryFlags)
{
    bool ok = false;
    const qlonglong value = entryFlags.trimmed().toLongLong(&ok);
    // A value of 6 (4 + 2) says container, 3 (2 + 1) does not.
    return ok && (value & 4) != 0;
}

bool DCEUtil::subordinatesSayContainer(const QString &hasSubordinates)
{
    return hasSubordinates.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> DCEUtil::childFlag(const ldap::LDAPEntry &entry)
{
    if (!checkContainerAttribute(entry))
        return std::nullopt;
    return isContainer(entry) ? QStringLiteral("true") : QStringLiteral("false");
}

QList<ldap::LDAPEntry> DCEUtil::searchResultsToVector(ldap::LDAPSearchResults &results)
{
    QList<ldap::LDAPEntry> entries;
    while (results.hasMore()) {
        // The try sits inside the loop so that one failing entry does not lose those after it.
        try {
            entries.append(results.next());
        } catch (const ldap::LDAPException &e) {
            qWarning().noquote() << e.getLDAPErrorMessage();
        }
    }
    return entries;
}

} // namespace ombrel::browser
