#include "UpdateEntry.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapUpdateEntry.h"
#include "sql/JndiLdapConnection.h"
#include "sql/RetrieveResults.h"
#include "sql/SQLException.h"
#include "sql/SQLNamingException.h"
#include "sql/Update.h"

namespace ombrel::sql {

int UpdateEntry::doUpdateEntryJldap(JdbcLdapUpdateEntry &statement)
{
    QList<ldap::LDAPModification> modifications;
    const QList<std::optional<QString>> argVals = statement.getArgVals();
    int next = 0;
    for (const UpdateSet &set : statement.getCmds()) {
        const QString cmd = set.getCmd();
        ldap::LDAPModification::Op op = ldap::LDAPModification::REPLACE;
        if (cmd.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0)
            op = ldap::LDAPModification::ADD;
        else if (cmd.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
            op = ldap::LDAPModification::DELETE;
        for (const Pair &pair : set.getAttribs()) {
            if (!pair.hasValue()) {
                modifications << ldap::LDAPModification(op, ldap::LDAPAttribute(pair.getName()));
                continue;
            }
            QString value = pair.getValue();
            if (op != ldap::LDAPModification::DELETE && value == QLatin1String("?")) {
                if (next >= argVals.size() || !argVals.at(next))
                    throw SQLException(QStringLiteral("Parameter ") + QString::number(next + 1) + QStringLiteral(" has no value"));
                value = *argVals.at(next++);
            }
            modifications << ldap::LDAPModification(op, ldap::LDAPAttribute(pair.getName(), value));
        }
    }
    const auto session = statement.getConnection();
    if (statement.getSearchScope() == 0) {
        const QString dn = JndiLdapConnection::getRealBase(statement);
        try {
            // The entry named itself, also when it is a referral object.
            session->modify(dn, modifications, ldap::writeControls());
        } catch (const ldap::LDAPException &e) {
            SQLNamingException error(e);
            error.setFailedEntry(dn);
            throw error;
        }
        return 1;
    }
    auto results = RetrieveResults::searchUpInsJldap(statement);
    QStringList dns;
    try {
        while (results->hasMore())
            dns << results->next().getDN();
    } catch (const ldap::LDAPException &e) {
        throw SQLNamingException(e);
    }
    Update::processRecordsForFile(dns, *session, modifications, {}, QString());
    return int(dns.size());
}

} // namespace ombrel::sql
