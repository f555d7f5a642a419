#pragma once

#include "ldap/LDAPEntry.h"

#include <QList>
#include <QString>

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::progressmonitor {
class SuperProgressBar;
}

namespace ombrel::novell {

// Reads the subtree below one container of the source directory and hands every entry to the
// owning copy or move as an EntryDO (DN and source base), depth first, every container before
// the entries below it. It runs inline on the operation's worker (despite its name), one
// one-level read per container, and stops at the next step once the operation is cancelled.
class CopyContainerThread
{
public:
    CopyContainerThread(ldap::LDAPConnection &lc, const QString &copyDN, progressmonitor::SuperProgressBar &operation,
                        const QString &parentDN);

    // The entries one level below dn ("Reading Entry# n : dn" on the status line first).
    QList<ldap::LDAPEntry> search(const QString &dn);
    // Hands over the entries and the subtrees of the containers among them.
    void processSearchResults(const QList<ldap::LDAPEntry> &entries);
    void copyEntry(const QString &dn);
    // Hands over everything below dn, not dn itself.
    void copyContainer(const QString &dn);
    // copyContainer on the reader's DN, then copyEntry on it.
    void run();

    QString toString() const { return QStringLiteral("Copies Entry ") + m_copyDN; }

private:
    bool stopped() const;

    ldap::LDAPConnection &m_lc;
    QString m_copyDN;
    progressmonitor::SuperProgressBar &m_operation;
    QString m_parentDN;
};

} // namespace ombrel::novell
