#include "ResetPasswordProgress.h"

#include "EntryCreationRoutes.h"

#include "ldap/LDAPConnection.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "util/OmbrelException.h"

namespace ombrel::progressmonitor {

EntryOperationJob::Texts ResetPasswordProgress::defaultTexts()
{
    return {QStringLiteral("Reset Password"), QStringLiteral("Resetting password, please wait...."),
            QStringLiteral("Error Occured while resetting password")};
}

std::optional<ResetPasswordProgress::Refusal> ResetPasswordProgress::refusal(const EntryOperationTarget &target,
                                                                             const DirectoryServices &services)
{
    if (target.ssl)
        return std::nullopt;
    const std::optional<QString> domain = services.loggedOnDomain ? services.loggedOnDomain() : std::nullopt;
    if (!target.activeDirectory || !domain) {
        return Refusal{QStringLiteral("SSL Required"),
                       QStringLiteral("To reset password you must connect using SSL,\nPlease connect to the host "
                                      "using SSL and try again.")};
    }
    const QString host = target.hostName;
    const QString connectionDomain = EntryCreationRoutes::getDomainStringFromHostName(host);
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1")
        || host.compare(*domain, Qt::CaseInsensitive) == 0 || connectionDomain.compare(*domain, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return Refusal{QStringLiteral("Different Domains"),
                   QStringLiteral("To reset password your computer domain must be same \nas the connection domain\n"
                                  "Connection Domain: ")
                       + connectionDomain + QStringLiteral(" \n") + QStringLiteral("Computer Domain:") + *domain
                       + QStringLiteral("\n\n") + QStringLiteral("To reset password please run this utility from the computer \n ")
                       + QStringLiteral("connected to the same domain or reset using SSL Connection")};
}

ResetPasswordProgress::ResetPasswordProgress(EntryOperationTarget target, DirectoryServices services, QString dn,
                                             QString password)
    : EntryOperationJob(std::move(target), defaultTexts()),
      m_services(std::move(services)),
      m_dn(std::move(dn)),
      m_password(std::move(password))
{
    setMaximum(2);
}

void ResetPasswordProgress::work()
{
    setProgress(1);
    if (const auto refused = refusal(m_target, m_services)) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, refused->title, refused->text);
        return;
    }
    try {
        // Over TLS the tab's own session sets it; without TLS only the platform layer may.
        if (m_target.ssl)
            DirectoryServices::overLdap(m_target.session).setPassword(m_dn, m_password);
        else
            m_services.setPassword(m_dn, m_password);
    } catch (const ldap::LDAPException &e) {
        if (e.isUnanswered()) {
            // Sent, and its answer cut off: the password may have been changed.
            reportUnanswered(e, QStringLiteral("the password change of ") + m_dn);
            return;
        }
        reportError(e, texts().errorHeading + QStringLiteral(": ") + e.getMessage(), m_dn);
        return;
    } catch (const util::OmbrelException &e) {
        logNow(QStringLiteral("Error: ") + e.message());
        messagebox::ErrorReport::current()->showError(texts().errorHeading, e.message(),
                                                      messagebox::ErrorStatus::create(e));
        return;
    }
    setProgress(2);
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                            QStringLiteral("Password is changed"),
                                            QStringLiteral("The password for ") + m_dn + QStringLiteral(" has been changed"));
}

} // namespace ombrel::progressmonitor
