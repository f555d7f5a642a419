/*
 * Gives an exception's short or full text, asking at run time whether it is an LDAPException; for
 * others both texts are what(), read as UTF-8.
 */
#include "FailureText.h"

#include "ldap/LDAPException.h"

#include <QTextStream>

namespace ombrel::messagebox {

QString failureMessage(const std::exception &failure)
{
    if (const auto *ldap = dynamic_cast<const ldap::LDAPException *>(&failure))
        return ldap->getMessage();
    return QString::fromUtf8(failure.what());
}

QString failureDetails(const std::exception &failure)
{
    if (const auto *ldap = dynamic_cast<const ldap::LDAPException *>(&failure))
        return ldap->toString();
    return QString::fromUtf8(failure.what());
}

void writeFailure(const std::exception &failure)
{
    // The temporary stream does not own stderr, so it stays open.
    QTextStream(stderr) << failureDetails(failure) << Qt::endl;
}

} // namespace ombrel::messagebox
