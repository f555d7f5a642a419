#pragma once

#include "ldap/LDAPControl.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPModification.h"

#include <QList>
#include <QString>

#include <optional>

namespace ombrel::export_ {

// One LDIF record as an LDAP message: a content record (a search result entry) or one of the
// four change requests. The type numbers are the LDAPv3 protocol-operation numbers, so that
// texts and tests can name them as the protocol does.
struct LDAPMessage
{
    enum Type {
        SEARCH_RESULT = 4,
        MODIFY_REQUEST = 6,
        ADD_REQUEST = 8,
        DEL_REQUEST = 10,
        MODIFY_RDN_REQUEST = 12,
    };

    Type type = SEARCH_RESULT;
    // The entry of a search result or an add request; its DN is the record's DN.
    ldap::LDAPEntry entry;
    // The DN of a delete, modify or modify-DN request.
    QString dn;
    QList<ldap::LDAPModification> modifications;
    QString newRdn;
    bool deleteOldRdn = true;
    std::optional<QString> newSuperior;
    ldap::LDAPControls controls;

    QString getDN() const { return type == SEARCH_RESULT || type == ADD_REQUEST ? entry.getDN() : dn; }
    bool isRequest() const { return type != SEARCH_RESULT; }

    static LDAPMessage searchResult(const ldap::LDAPEntry &entry)
    {
        LDAPMessage m;
        m.entry = entry;
        return m;
    }
};

} // namespace ombrel::export_
