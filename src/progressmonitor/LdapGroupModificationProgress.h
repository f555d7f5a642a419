#pragma once

#include "EntryOperationJob.h"

#include "ldap/LDAPModification.h"

#include <functional>

namespace ombrel::progressmonitor {

// Puts one entry into one group or takes it out (GroupMembershipRequests), started from an
// entry's member-of views. After success one line " Successfully Processed:  Added Entry: <member>
// to the Group: <group>" (or "Removed Entry: <member> from the Group <group>") and the view's
// update; a failure shows "Entry already exists" for 68, else the result code's text, after
// its log line. Several run at once on one session, one per group.
class LdapGroupModificationProgress : public EntryOperationJob
{
public:
    // Called on the worker after a successful change; a view posts its update from there
    // through a guarded pointer, so a closed view gets nothing.
    using Succeeded = std::function<void()>;

    static Texts defaultTexts();

    LdapGroupModificationProgress(EntryOperationTarget target, Texts texts, ldap::LDAPModification::Op op,
                                  QString userDN, QString groupDN, Succeeded succeeded = {});

protected:
    void work() override;
    virtual void reportGroupError(const ldap::LDAPException &failure);

    ldap::LDAPModification::Op m_op;
    QString m_userDN;
    QString m_groupDN;
    Succeeded m_succeeded;
};

// The members tab's twin (group DN first): no special text for 68, and its error dialog
// comes before the log line.
class LdapGroupMembersModificationProgress : public LdapGroupModificationProgress
{
public:
    LdapGroupMembersModificationProgress(EntryOperationTarget target, Texts texts, ldap::LDAPModification::Op op,
                                         QString groupDN, QString userDN, Succeeded succeeded = {});

protected:
    void reportGroupError(const ldap::LDAPException &failure) override;
};

} // namespace ombrel::progressmonitor
