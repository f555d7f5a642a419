#pragma once

#include "ldap/LDAPEntry.h"

#include <QList>
#include <QString>

#include <atomic>

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::progressmonitor {
class SuperProgressBar;
}

namespace ombrel::novell {

// Deletes one entry with everything below it, leaves first (depth first, post-order: R with
// children a, B{b1, b2}, c gets a, b1, b2, B, c, R), one one-level read per entry that may
// have children (every entry on a server that says of none whether it has any) and one
// delete request per entry, no subtree-delete control. Reads and deletes carry ManageDsaIT
// and never dereference aliases: alias and referral objects are deleted, never followed. It
// runs inline on the owning operation's worker (despite its name). Every delete the server
// accepts gets one "Deleted Entry: " line in the operation's log buffer; a refused request is
// shown in the "Delete Error" dialog, whose "Abort" cancels the operation.
class DeleteContainerThread
{
public:
    DeleteContainerThread(ldap::LDAPConnection &lc, const QString &deleteDN,
                          progressmonitor::SuperProgressBar &operation);

    void run();
    QList<ldap::LDAPEntry> search(const QString &dn);
    void processSearchResults(const QList<ldap::LDAPEntry> &entries);
    // Sends the delete of one entry; true when the server accepted it.
    bool deleteEntry(const QString &dn);
    void deleteContainer(const QString &dn);

    QString toString() const { return QStringLiteral("Deletes Entry ") + m_deleteDN; }

    // Delete requests sent by all deleters since the tree delete last reset it.
    static inline std::atomic<int> count{0};

private:
    bool stopped() const;

    ldap::LDAPConnection &m_lc;
    QString m_deleteDN;
    progressmonitor::SuperProgressBar &m_operation;
};

} // namespace ombrel::novell
