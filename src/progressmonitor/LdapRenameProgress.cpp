#include "LdapRenameProgress.h"

#include "editors/add/util/CreateAttributeList.h"
#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"

namespace ombrel::progressmonitor {

EntryOperationJob::Texts LdapRenameProgress::defaultTexts()
{
    return {QStringLiteral("Rename Entry"), QStringLiteral("Renaming entry, please wait...."),
            QStringLiteral("Error occured while renaming entry")};
}

QString LdapRenameProgress::nonLeafMessage()
{
    return QStringLiteral("Not Allowed on Non-leaf \n\nInstead use the cut and paste command (move), cut and paste it "
                          "into same parent and then change the name when it ask for it ");
}

LdapRenameProgress::LdapRenameProgress(EntryOperationTarget target, Texts texts, QString oldDn, QString newRdn,
                                       QString newDn, QString oldText, bool deleteOldRdn,
                                       UpdateTreeItem updateTreeItem)
    : EntryOperationJob(std::move(target), std::move(texts)),
      m_oldDn(std::move(oldDn)),
      m_newRdn(std::move(newRdn)),
      m_newDn(std::move(newDn)),
      m_oldText(std::move(oldText)),
      m_deleteOldRdn(deleteOldRdn),
      m_updateTreeItem(std::move(updateTreeItem))
{
    setMaximum(2);
}

void LdapRenameProgress::work()
{
    setStatus(QStringLiteral("Renaming Entry DN:") + m_oldDn);
    setProgress(1);
    auto restore = [this] {
        if (m_updateTreeItem)
            m_updateTreeItem(m_oldText, m_oldDn);
    };
    // Once sent, the rename cannot be withdrawn: its answer and the look-up after it get a
    // short grace after a Cancel, so that the item holds the DN the server gave it; an answer
    // held longer is told as unanswered, and the tree reads the level again.
    const ldap::CancelShield answerComes;
    try {
        if (!m_target.session)
            throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
        m_target.session->rename(m_oldDn, m_newRdn, QString(), m_deleteOldRdn);
    } catch (const ldap::LDAPException &e) {
        if (e.isUnanswered()) {
            // The server may have renamed the entry: the tree is told nothing is known (an
            // empty DN), so that it reads the parent level again rather than keep a name.
            if (m_updateTreeItem)
                m_updateTreeItem(m_oldText, QString());
            reportUnanswered(e, QStringLiteral("the rename of ") + m_oldDn + QStringLiteral(" to ") + m_newDn);
            return;
        }
        restore();
        reportError(e, e.getResultCode() == ldap::LDAPException::NOT_ALLOWED_ON_NONLEAF
                           ? nonLeafMessage()
                           : ldap::LDAPException::resultCodeToString(e.getResultCode()),
                    m_oldDn);
        return;
    }
    // The lookup runs also after Cancel: what the tree shows and the log say must match the
    // server, whatever became of the window.
    try {
        m_confirmed = editors::add::util::CreateAttributeList::confirmEntryInDirectory(m_newDn, *m_target.session,
                                                                                     false);
    } catch (const ldap::LDAPException &e) {
        // A look-up that the Cancel's grace cut short leaves the server's own success answer
        // to go by: the entry has its new name.
        m_confirmed = isUserCancel(e);
    }
    if (m_confirmed) {
        appendLog(QStringLiteral("Renamed Entry:") + m_oldDn + QStringLiteral(" to ") + m_newDn);
        if (m_updateTreeItem)
            m_updateTreeItem(m_newRdn, m_newDn);
        setProgress(2);
    } else {
        restore();
    }
}

} // namespace ombrel::progressmonitor
