#pragma once

#include "DirectoryServices.h"
#include "EntryOperationJob.h"

#include <optional>

namespace ombrel::progressmonitor {

// Sets the password of an Active Directory or AD LDS entry: over TLS as a `unicodePwd`
// replace on the tab's session; without TLS only through the platform layer's password set,
// and only when it reports a logged-on domain that is the connection's. A password never
// travels in clear. Success says "The password for <dn> has been changed".
class ResetPasswordProgress : public EntryOperationJob
{
public:
    struct Refusal
    {
        QString title;
        QString text;
    };

    static Texts defaultTexts();
    // Why the reset cannot run on this connection ("SSL Required", "Different Domains");
    // nothing when it can.
    static std::optional<Refusal> refusal(const EntryOperationTarget &target, const DirectoryServices &services);

    ResetPasswordProgress(EntryOperationTarget target, DirectoryServices services, QString dn, QString password);

protected:
    void work() override;

private:
    DirectoryServices m_services;
    QString m_dn;
    QString m_password;
};

} // namespace ombrel::progressmonitor
