#pragma once

#include "EntryOperationJob.h"

#include <functional>

namespace ombrel::progressmonitor {

// Gives an entry a new RDN under the same parent (modify-DN without a new superior), then
// looks the new DN up to confirm it, also after Cancel (the request is never withdrawn, so
// the server may have renamed the entry anyway). A confirmed rename writes
// "Renamed Entry:" old " to " new; the tree item gets the new name and DN, otherwise its old
// ones back. A rename left unanswered says so (reportUnanswered). Result code 66 shows the "Not Allowed on Non-leaf" advice to cut and paste.
class LdapRenameProgress : public EntryOperationJob
{
public:
    // Called on the worker with the name and DN the tree item must show now; an empty DN
    // when the rename went unanswered and the entry's DN is not known.
    using UpdateTreeItem = std::function<void(const QString &text, const QString &dn)>;

    static Texts defaultTexts();
    static QString nonLeafMessage();

    LdapRenameProgress(EntryOperationTarget target, Texts texts, QString oldDn, QString newRdn, QString newDn,
                       QString oldText, bool deleteOldRdn, UpdateTreeItem updateTreeItem = {});

    bool confirmed() const { return m_confirmed; }

protected:
    void work() override;

private:
    QString m_oldDn;
    QString m_newRdn;
    QString m_newDn;
    QString m_oldText;
    bool m_deleteOldRdn;
    UpdateTreeItem m_updateTreeItem;
    bool m_confirmed = false;
};

} // namespace ombrel::progressmonitor
