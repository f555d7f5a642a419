#include "sql/SqlErrorReport.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "sql/SQLException.h"
#include "sql/SQLNamingException.h"

#include <QString>

#include <stdexcept>

namespace ombrel::sql {

namespace {

// A directory failure names its result first, then the server's own words when it gave any
// (a domain controller answers a missing base with only "0000208D: NameErr: ...").
QString directoryReason(const ldap::LDAPException &failure)
{
    const QString name = failure.getMessage();
    const QString diagnostic = failure.getLDAPErrorMessage().trimmed();
    if (diagnostic.isEmpty() || diagnostic.startsWith(name))
        return messagebox::ErrorStatus::reasonOf(failure);
    return name + QStringLiteral(": ") + diagnostic;
}

} // namespace

QString statementFailureReason(const std::exception &failure)
{
    if (dynamic_cast<const std::out_of_range *>(&failure))
        return QStringLiteral("Invalid SQL Statement");
    if (const auto *naming = dynamic_cast<const SQLNamingException *>(&failure); naming && naming->getNamingException())
        return directoryReason(*naming->getNamingException());
    if (const auto *directory = dynamic_cast<const ldap::LDAPException *>(&failure))
        return directoryReason(*directory);
    if (const auto *engine = dynamic_cast<const SQLException *>(&failure))
        return engine->getMessage();
    return messagebox::ErrorStatus::create(failure).getMessage().value_or(QString());
}

void reportStatementFailure(browser::OmbrelBrowser &browser, const std::exception &failure, const QString &entry)
{
    using messagebox::ErrorStatus;
    const QString title = QStringLiteral("SQL Error");
    const QString message = QStringLiteral("Error Occured");
    const auto *directory = dynamic_cast<const ldap::LDAPException *>(&failure);
    const auto *naming = dynamic_cast<const SQLNamingException *>(&failure);
    if (!directory && naming && naming->getNamingException())
        directory = &*naming->getNamingException();
    if (directory && directory->getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        messagebox::ErrorReport::current()->showReconnect();
        return;
    }
    const QString reason = statementFailureReason(failure);
    // The log line's own "Error: " leads the reason; "Error Occured" before it would say it twice.
    if (log::LogListener *log = browser.logListener())
        ErrorStatus::logError(*log, directory && !entry.isEmpty() ? ErrorStatus::failureLine(reason, *directory, entry)
                                                                  : reason);
    // Only a read past the statement's end has no better words than the fixed ones; every
    // other failure names what is wrong (the attribute, the DN, the clause) itself.
    if (dynamic_cast<const std::out_of_range *>(&failure)) {
        messagebox::ErrorReport::current()->showError(title, QStringLiteral("SQL Syntax Error "),
                                                     ErrorStatus::create(reason, reason));
        return;
    }
    if (directory) {
        messagebox::ErrorReport::current()->showError(title, message, ErrorStatus::create(reason, directory->toString()));
        return;
    }
    const auto *engine = dynamic_cast<const SQLException *>(&failure);
    messagebox::ErrorReport::current()->showError(
        title, message, engine ? ErrorStatus::create(reason, engine->toString()) : ErrorStatus::create(failure));
}

} // namespace ombrel::sql
