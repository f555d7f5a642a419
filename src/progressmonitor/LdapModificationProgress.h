#pragma once

#include "EntryOperationJob.h"

#include "ldap/LDAPModification.h"

#include <QList>

#include <functional>

namespace ombrel::progressmonitor {

// Applies a list of modifications to one entry in one modify request (the server applies all
// of it or none), then writes one line per modification into the tab's log:
//   "Added : " A " to Entry " dn, "Deleted : " A " from Entry " dn, "Replaced : " A " of Entry " dn
// where A is the attribute's text form (attributeText). A failed request writes no such line
// but one "Error: " line, and shows "Entry already exists" for result code 68, else the
// result code's text. An empty list sends nothing and ends like a success. A Cancel before
// the request is sent sends nothing; one after it ends the window only: the answer is still
// waited for (within the session's bounds), logged, and told to Finished. A request whose
// answer never came is told as such (reportUnanswered), also after Cancel.
class LdapModificationProgress : public EntryOperationJob
{
public:
    // Called on the worker once the request has ended: true after success. The caller posts
    // its own UI work (table refresh, closing its dialog) from there.
    using Finished = std::function<void(bool applied)>;

    // The texts of the table and property-tab edits, and of the attribute delete.
    static Texts modifyTexts();
    static Texts deleteTexts();

    LdapModificationProgress(EntryOperationTarget target, Texts texts, QList<ldap::LDAPModification> modList,
                             QString dnToUpdate, Finished finished = {});

    // "Attribute 'name'", followed by ", value 'v'" for one value or ", values 'a', 'b'" for
    // several (values as UTF-8 text; password values masked).
    static QString attributeText(const ldap::LDAPAttribute &attribute);
    // The log text of one modification (without prefix and line feed).
    static QString logText(const ldap::LDAPModification &modification, const QString &dn);

protected:
    void work() override;

private:
    QList<ldap::LDAPModification> m_modList;
    QString m_dnToUpdate;
    Finished m_finished;
};

} // namespace ombrel::progressmonitor
