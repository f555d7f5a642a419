#include "EntryErrorMessage.h"

#include "ldap/LDAPException.h"

namespace ombrel::progressmonitor {

QString entryErrorMessage(const ldap::LDAPException &failure)
{
    if (failure.getResultCode() == ldap::LDAPException::ENTRY_ALREADY_EXISTS)
        return QStringLiteral("Entry Already exists, please Click '< Back' Button, change the DN and try again");
    return failure.getMessage();
}

} // namespace ombrel::progressmonitor
