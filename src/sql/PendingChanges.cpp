#include "PendingChanges.h"

#include "ldap/LDAPConnection.h"
#include "sql/SqlText.h"
#include "sql/Update.h"

#include <algorithm>

namespace ombrel::sql {

QStringList PendingChanges::dns() const
{
    QStringList out;
    for (const auto &row : entries)
        out << row.getAttributeName();
    return out;
}

table::AttributeDO entryRow(const QString &dn)
{
    table::AttributeDO row;
    row.setAttributeName(dn);
    row.setStatus(QString());
    return row;
}

QList<table::AttributeDO> deepestFirst(QList<table::AttributeDO> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const table::AttributeDO &a, const table::AttributeDO &b) {
        return SqlText::explodeDN(a.getAttributeName()).size() > SqlText::explodeDN(b.getAttributeName()).size();
    });
    return entries;
}

void applyPendingChange(const PendingChanges &changes, const QString &dn)
{
    // A referral object found is deleted or changed itself, never the entry its referral names.
    if (changes.kind == PendingChanges::Kind::Delete)
        changes.session->deleteEntry(dn, ldap::writeControls());
    else
        changes.session->modify(dn,
                                changes.regenerate.contains(true)
                                    ? Update::regenerated(changes.modifications, changes.regenerate, changes.connectionName)
                                    : changes.modifications,
                                ldap::writeControls());
}

AppliedChanges applyPendingChanges(const PendingChanges &changes, const std::function<bool()> &stop)
{
    AppliedChanges out;
    for (table::AttributeDO row : changes.entries) {
        if (stop && stop())
            break;
        try {
            applyPendingChange(changes, row.getAttributeName());
            ++out.count;
        } catch (const ldap::LDAPException &e) {
            row.setErrorMessage(e.getMessage() + (e.getLDAPErrorMessage().isEmpty()
                                                      ? QString()
                                                      : QStringLiteral(": ") + e.getLDAPErrorMessage()));
            ++out.errorsCount;
        }
        out.rows << row;
    }
    return out;
}

} // namespace ombrel::sql
