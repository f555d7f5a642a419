#pragma once

#include "LdapCopyPasteEntryProgress.h"

namespace ombrel::progressmonitor {

// Moves the entries cut in an entry tree, each with everything below it, under the paste
// target. On an Active Directory target each selected entry is moved by the directory itself
// (DirectoryServices::moveHere: its identity and subtree go along, nothing is added or
// deleted). Within one other server each selected entry is one rename with new superior
// ("Moved Entry: <old DN> to <new DN>"): the server moves the whole subtree, and identities,
// creators and every attribute, readable by the bind or not, stay as they are. Only where
// the server refuses that (unwilling to perform, affects multiple DSAs, not supported), or
// between two servers, and after the user agreed to lose what the bind cannot read, are the
// subtrees copied as the copy does and the source entries that were really created in the
// target deleted, leaves first; a source container that still holds entries (skipped ones)
// stays and is reported. A paste target below a moved entry refuses the move before
// anything starts.
class LdapMoveCPEntryProgress : public LdapCopyPasteEntryProgress
{
public:
    static Texts defaultTexts();
    // "Cannot move an entry to its subentry\n DN: <dn>" when the paste target lies below a
    // moved entry (the move is refused then); nothing otherwise.
    static std::optional<QString> refusal(const QList<Selected> &selected, const QString &pasteDn);

    LdapMoveCPEntryProgress(EntryOperationTarget target, EntryOperationTarget source, Texts texts,
                            QList<Selected> selected, QString pasteDn, std::shared_ptr<EntryTreePort> targetTree,
                            std::shared_ptr<EntryTreePort> sourceTree, DirectoryServices services);

    int getReadingCount() override { return ++s_readingCount; }
    QStringList keptSources() const { return m_kept; }
    int deletedSources() const { return m_deletedSources; }

protected:
    void work() override;
    QString cancelAllButton() const override { return QStringLiteral("Cancel Move"); }
    bool readsEntries() const override { return !m_target.activeDirectory; }
    bool addsAhead() const override { return false; }
    bool createInTarget(const editors::add::EntryDO &entry, const std::optional<ldap::LDAPEntry> &source,
                        const QString &newDn, const QString &newRdn) override;
    bool collapsesPasteItem() const override { return true; }
    void reportCopyFailure(const QString &sourceDn, const ldap::LDAPException &failure) override;
    void reportOutcome() override;

    QString pastTense() const override { return QStringLiteral("moved"); }

private:
    // Whether a refused rename means the server cannot move the subtree in one request.
    static bool refusesSubtreeRename(const ldap::LDAPException &failure);
    // Renames the selected entries one by one; the server's reason when it refused to move
    // one in a single request (that entry and the rest are then left in m_selected).
    std::optional<QString> moveByRename();
    std::optional<QString> renameOne(const Selected &s);
    // Asks whether to move by copy and delete, saying what is lost; true to go on.
    bool confirmCopyAndDelete(const QString &reason);
    // The first half of a move by copy and delete (the second is removeSources).
    void copyToTarget();
    void reportMoveFailure(const QString &sourceDn, const ldap::LDAPException &failure);
    void removeSources();
    // The source item of a selected entry whose old DN is gone leaves the source tree, as a
    // move to its new DN when that is on the same server.
    void movedAway(const Selected &s);

    std::shared_ptr<EntryTreePort> m_sourceTree;
    DirectoryServices m_services;
    QString m_sameCutPasteDn;
    QStringList m_kept;
    int m_deletedSources = 0;
    int m_moved = 0;         // entries moved by one rename each
    int m_renamesTried = 0;  // selected entries handled by renames
    bool m_adError = false;

    static inline std::atomic<int> s_readingCount{0};
};

} // namespace ombrel::progressmonitor
