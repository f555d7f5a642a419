#pragma once

#include "SuperProgressBar.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace ombrel::progressmonitor {

class EntryTreePort;

// Deletes the entries selected in a tab's entry tree, each with everything below it (the
// subtree deleter), then checks each one and removes the items of the entries found gone.
// On Cancel the tree keeps its open levels and selection: the entry being deleted leaves it
// when its own delete went through, else its level is read again.
// The closing report counts the entries deleted.
class LdapDeleteEntryProgress : public SuperProgressBar
{
public:
    // The texts the tree's Delete passes.
    static Texts defaultTexts();

    // Resets the process-wide count of delete requests (the report-row delete leaves it).
    LdapDeleteEntryProgress(EntryOperationTarget target, Texts texts, QStringList deleteDn,
                            std::shared_ptr<EntryTreePort> tree, bool resetDeleteCount = true);

    int getReadingCount() override { return ++s_readingCount; }
    bool showsDeleteProgress() const override { return true; }
    void deleteChildItems(const QString &dn, int number) override;
    void entryDeleted(const QString &dn) override;

    // The selected DNs found gone, in the order handled.
    QStringList deletedSelection() const { return m_gone; }
    int deletedCount() const { return m_deleted.load(); }

protected:
    void work() override;
    // Whether the entry still exists (a cancelled run counts it as there).
    bool confirmDelete(const QString &dn);
    // What happens with a selected entry found gone (the tree item goes).
    virtual void selectedEntryGone(int index);
    virtual void onCancelled(int index);

    QStringList m_deleteDn;
    std::shared_ptr<EntryTreePort> m_tree;
    QStringList m_gone;

private:
    static inline std::atomic<int> s_readingCount{0};
    std::atomic<int> m_deleted{0};
    // The last entry the server deleted (worker thread only).
    QString m_lastDeleted;
};

// Deletes the entry of one report-table row with everything below it, then removes the row
// (the `removeRow` callback, run when the entry is found gone) from the table it came from.
class ReportDeleteEntryProgress : public LdapDeleteEntryProgress
{
public:
    ReportDeleteEntryProgress(EntryOperationTarget target, Texts texts, const QString &dn,
                              std::function<void()> removeRow);

    int getReadingCount() override { return ++s_readingCount; }
    bool showsDeleteProgress() const override { return false; }

protected:
    void selectedEntryGone(int index) override;
    void onCancelled(int) override {}

private:
    static inline std::atomic<int> s_readingCount{0};
    std::function<void()> m_removeRow;
};

} // namespace ombrel::progressmonitor
