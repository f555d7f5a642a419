#include "LdapGroupModificationProgress.h"

#include "GroupMembershipRequests.h"

#include "ldap/CancelScope.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"

namespace ombrel::progressmonitor {

using ldap::LDAPException;

EntryOperationJob::Texts LdapGroupModificationProgress::defaultTexts()
{
    return {QStringLiteral("Group Administration"), QStringLiteral("Modifying Group, please wait.."),
            QStringLiteral("Unable to modify the group associations")};
}

LdapGroupModificationProgress::LdapGroupModificationProgress(EntryOperationTarget target, Texts texts,
                                                             ldap::LDAPModification::Op op, QString userDN,
                                                             QString groupDN, Succeeded succeeded)
    : EntryOperationJob(std::move(target), std::move(texts)),
      m_op(op),
      m_userDN(std::move(userDN)),
      m_groupDN(std::move(groupDN)),
      m_succeeded(std::move(succeeded))
{
    setMaximum(2);
}

void LdapGroupModificationProgress::work()
{
    setProgress(1);
    try {
        // Once sent, a change cannot be withdrawn: its answer gets a short grace after a
        // Cancel, so that the log says what the server did; one held longer is told as
        // unanswered rather than dropped with the Cancel.
        const ldap::CancelShield answerComes;
        GroupMembershipRequests::send(m_target, m_userDN, m_groupDN, m_op);
    } catch (const LDAPException &e) {
        if (e.isUnanswered()) {
            reportUnanswered(e, QStringLiteral("the membership change of ") + m_userDN + QStringLiteral(" in ")
                                    + m_groupDN);
            return;
        }
        reportGroupError(e);
        return;
    }
    const QString what = m_op == ldap::LDAPModification::DELETE
                             ? QStringLiteral("Removed Entry: ") + m_userDN + QStringLiteral(" from the Group ") + m_groupDN
                             : QStringLiteral("Added Entry: ") + m_userDN + QStringLiteral(" to the Group: ") + m_groupDN;
    logNow(QStringLiteral(" Successfully Processed: ") + QLatin1Char(' ') + what);
    if (m_succeeded)
        m_succeeded();
    setProgress(2);
}

void LdapGroupModificationProgress::reportGroupError(const LDAPException &failure)
{
    reportError(failure, failure.getResultCode() == LDAPException::ENTRY_ALREADY_EXISTS
                             ? QStringLiteral("Entry already exists")
                             : failure.getMessage(),
                m_groupDN);
}

LdapGroupMembersModificationProgress::LdapGroupMembersModificationProgress(EntryOperationTarget target, Texts texts,
                                                                           ldap::LDAPModification::Op op,
                                                                           QString groupDN, QString userDN,
                                                                           Succeeded succeeded)
    : LdapGroupModificationProgress(std::move(target), std::move(texts), op, std::move(userDN), std::move(groupDN),
                                    std::move(succeeded))
{
}

void LdapGroupMembersModificationProgress::reportGroupError(const LDAPException &failure)
{
    // The message names the failure and carries the server's own text when it sent one; the
    // run ends Failed.
    QString message = failure.getMessage();
    const QString server = failure.getLDAPErrorMessage().trimmed();
    if (!server.isEmpty() && !message.contains(server))
        message += QStringLiteral(": ") + server;
    reportError(failure, message, m_groupDN);
}

} // namespace ombrel::progressmonitor
