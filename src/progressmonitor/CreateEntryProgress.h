#pragma once

#include "DirectoryServices.h"
#include "EntryOperationJob.h"

#include "ldap/LDAPEntry.h"

#include <QList>
#include <QMutex>
#include <QStringList>

#include <functional>
#include <memory>

namespace ombrel::progressmonitor {

class EntryTreePort;

// Adds the entries a new-entry wizard prepared, one after the other, each by the route of its
// directory (EntryCreationRoutes). Every created entry gets "Created Entry: <dn>"; the lines
// are published and the new entries inserted under their parent in the tree after every 25th
// entry and at the end, also when the run fails. The status reads "Creating Entry #: <n>
// DN:<dn>". The first directory failure ends the run: 68 shows "Entry Already exists, please
// Click '< Back' Button, change the DN and try again", the wizard stays open. A route that
// refuses an entry (it tells why itself) ends the run the same way. Cancel lets the
// entry at hand finish and skips the rest. Two creation runs never overlap.
class CreateEntryProgress : public EntryOperationJob
{
public:
    // Called on the worker at the end: the last processed DN (empty when none) and whether
    // the run ended without a failure (the wizard closes then).
    using Finished = std::function<void(const QString &lastDn, bool succeeded)>;

    static Texts defaultTexts();
    static QString alreadyExistsMessage();

    CreateEntryProgress(EntryOperationTarget target, QList<ldap::LDAPEntry> entryList, QString entryType,
                        QString parentDn, std::shared_ptr<EntryTreePort> tree, DirectoryServices services,
                        Finished finished = {});

    QStringList createdEntries() const { return m_created; }

protected:
    void work() override;

private:
    void addItemsToTree();

    QList<ldap::LDAPEntry> m_entryList;
    QString m_entryType;
    QString m_parentDn;
    std::shared_ptr<EntryTreePort> m_tree;
    DirectoryServices m_services;
    Finished m_finished;
    QStringList m_treeItemList;
    QStringList m_created;

    static QMutex s_creationLock;
};

} // namespace ombrel::progressmonitor
