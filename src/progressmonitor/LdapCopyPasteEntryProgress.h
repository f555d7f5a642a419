#pragma once

#include "DirectoryServices.h"
#include "SuperProgressBar.h"

#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ombrel::progressmonitor {

class CopySourceReader;
class EntryTreePort;

// Copies the entries copied in an entry tree, each with everything below it, under the paste
// target; source and target may be different connections on different servers. First the
// whole list of DNs is read (the subtree reader), then each entry is read from the source
// (all user attributes, byte for byte; the entries below a container from one search of it,
// see CopySourceReader) and added under the target, in walk order (a few siblings in flight
// at once, never a child before its parent). Its new DN
// keeps the RDNs below the entry's source base and puts the target DN in its place.
//
// Clashes are asked: an existing target entry ("Confirm": Yes, No, Yes To All, No To All,
// Cancel; an overwrite deletes the target's subtree first), and an entry pasted where it
// already is ("DN Conflict" with a "Copy of " name; "Cancel Copy" stops). An existing entry
// that is the source itself (same entryUUID or objectGUID) is never overwritten: the
// new-name question is asked instead; nor is one that holds a source of the run on the same
// server (refused and told, the entry skipped). A skipped entry is skipped with its subtree;
// a renamed one takes its subtree along, and its old RDN values are replaced by the new ones.
//
// Every read and write of the walk carries ManageDsaIT and reads never dereference aliases:
// alias and referral objects are copied as entries, never followed.
//
// Every entry copied gets "Copied Entry <src> from <base> to <target>", published every 25
// entries and at the end whatever the outcome; a failure ends the copy (nothing more is sent;
// siblings already sent are counted and logged) with a report naming the entry and saying how
// many entries were copied. The target tree then shows the new
// top-level entries (or marks a collapsed paste item for reloading).
class LdapCopyPasteEntryProgress : public SuperProgressBar
{
public:
    struct Selected
    {
        QString dn;
        QString parentDn;
    };

    static Texts defaultTexts();

    LdapCopyPasteEntryProgress(EntryOperationTarget target, EntryOperationTarget source, Texts texts,
                               QList<Selected> selected, QString pasteDn, std::shared_ptr<EntryTreePort> targetTree);
    ~LdapCopyPasteEntryProgress() override;

    void addToEntryVector(const editors::add::EntryDO &entry) override;
    int getReadingCount() override { return ++s_readingCount; }

    // What was done: entries created in the target, entries skipped, the entry that failed.
    int copiedCount() const { return m_copied; }
    int entryCount() const { return int(m_entryVector.size()); }
    QStringList newEntryList() const { return m_newEntryList; }
    QString failedEntry() const { return m_failedDn; }

protected:
    void work() override;

    // The phases, which the move shares.
    void readSources();
    void copyEntries();
    void updateTree();
    // Whether the entry still exists (a cancelled run counts it as there).
    bool confirmDelete(const QString &dn, ldap::LDAPConnection &connection);
    // The DN the entry gets in the target (under the paste target, or under the new name chosen
    // for it or for an entry above it).
    QString newDnFor(const editors::add::EntryDO &entry) const;
    // A source of this run (selected or read below a selected entry) that is targetDn itself
    // or lies below it, on the same server: overwriting targetDn would delete it.
    std::optional<QString> sourceInside(const QString &targetDn) const;
    // Tells that targetDn is not overwritten because it holds sourceDn.
    void refuseOverwrite(const QString &targetDn, const QString &sourceDn);
    // The overwrite question for an existing target entry (Yes To All and No To All are
    // remembered for the rest of the run); true to overwrite. A target that holds a source
    // of the run is refused and told even after Yes.
    bool wantsOverwrite(const QString &newDn);
    // Deletes the target's subtree; true when it is gone.
    bool overwrite(const QString &newDn);
    // The new-name question; the chosen DN, or nothing when the entry is skipped or the run
    // was stopped.
    std::optional<QString> askNewName(const QString &dn);
    void addToNoList(const QString &sourceDn)
    {
        if (!m_noList.contains(sourceDn))
            m_noList.append(sourceDn);
    }

    // What the move changes.
    virtual QString cancelAllButton() const { return QStringLiteral("Cancel Copy"); }
    virtual bool readsEntries() const { return true; }
    // Whether entries may be added a few at a time ahead of their results (plain adds only).
    virtual bool addsAhead() const { return true; }
    // Creates one entry in the target; false when nothing was created. The default adds it.
    virtual bool createInTarget(const editors::add::EntryDO &entry, const std::optional<ldap::LDAPEntry> &source,
                                const QString &newDn, const QString &newRdn);
    virtual bool collapsesPasteItem() const { return false; }
    // "copied" or "moved", for the texts that name the operation.
    virtual QString pastTense() const { return QStringLiteral("copied"); }
    virtual void reportCopyFailure(const QString &sourceDn, const ldap::LDAPException &failure);
    // The report of a run that did not copy everything.
    virtual void reportOutcome();

    EntryOperationTarget m_source;
    QList<Selected> m_selected;
    QString m_pasteDn;
    std::shared_ptr<EntryTreePort> m_targetTree;
    bool m_pasteItemExpanded = false;
    bool m_sameConnection = false;
    QList<editors::add::EntryDO> m_entryVector;
    QSet<QString> m_entryDns;
    QStringList m_newEntryList;
    QStringList m_noList;                // source DNs skipped with their subtrees
    QList<QPair<QString, QString>> m_changedDN;  // source DN -> the target DN chosen for it
    QSet<QString> m_createdSources;      // source DNs whose entry was created in the target
    QString m_deletingItem;
    QString m_failedDn;
    bool m_failed = false;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    int m_copied = 0;
    int m_skipped = 0;
    QString m_sourceIdentity;

private:
    // One entry of the copy between its read and the result of its creation.
    struct CopyStep
    {
        int index = 0;
        editors::add::EntryDO entry;
        QString newDn;
        QString progressText;
        QString logText;
        bool topLevel = false;
        std::optional<ldap::LDAPEntry> source;
        QString sourceIdentity;
    };
    static constexpr std::size_t kAddsAhead = 8;
    // The source entries' reads while the copy runs (entries are read only then).
    std::unique_ptr<CopySourceReader> m_sourceReader;
    // While adds are in flight a failure is reported only once they are all counted.
    bool m_holdFailure = false;
    std::optional<std::pair<QString, ldap::LDAPException>> m_heldFailure;

    void copyEntry(const editors::add::EntryDO &entry, int index);
    // Reads the source and settles the new DN (asking for a name where the entry would be
    // pasted onto itself); nothing when the entry is skipped or could not be read.
    std::optional<CopyStep> prepareCopy(const editors::add::EntryDO &entry, int index);
    // Runs `create` and handles what it throws as a clash or a failure; then counts and logs.
    void completeCopy(CopyStep &step, const std::function<bool()> &create);
    bool createStep(const CopyStep &step);
    void rename(CopyStep &step, const QString &chosen);
    bool skipped(const QString &sourceDn) const;
    // Whether the entry at targetDn is the source entry read last (same identity).
    bool isSameEntryId(const QString &targetDn);
    bool add(const QString &newDn, const ldap::LDAPEntry &source);
    void addEntryToTree(const QString &dn);

    static inline std::atomic<int> s_readingCount{0};
};

} // namespace ombrel::progressmonitor
