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

void reportStatementFailure(browser::OmbrelBrowser &browser, const std::exception &failure)
{
    using messagebox::ErrorStatus;
    const QString title = QStringLiteral("SQL Error");
    const QString message = QStringLiteral("Error Occured");
    const auto *directory = dynamic_cast<const ldap::LDAPException *>(&failure);
    if (directory && directory->getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        messagebox::ErrorReport::current()->showReconnect();
        return;
    }
    // The engine's own failures that are not directory errors are statements it could not
    // read.
    const auto *engine = dynamic_cast<const SQLException *>(&failure);
    const bool syntax = dynamic_cast<const std::out_of_range *>(&failure)
                        || (engine && !dynamic_cast<const SQLNamingException *>(&failure));
    if (log::LogListener *log = browser.logListener())
        log->publishMessage(log->getPrefixString() + QStringLiteral("Error: ") + message + QLatin1Char('\n'));
    if (syntax) {
        const QString invalid = QStringLiteral("Invalid SQL Statement");
        messagebox::ErrorReport::current()->showError(title, QStringLiteral("SQL Syntax Error "),
                                                     ErrorStatus::create(invalid, invalid));
        return;
    }
    messagebox::ErrorReport::current()->showError(title, message,
                                                 directory ? ErrorStatus::create(*directory) : ErrorStatus::create(failure));
}

} // namespace ombrel::sql
