#include "CertificateInteraction.h"

#include "CertViewer.h"
#include "EvaluateCertGUI.h"
#include "KeystorePasswordDialog.h"
#include "messagebox/ui/DialogAnswer.h"

#include "cert/CertificateSummary.h"
#include "messagebox/Interaction.h"
#include "messagebox/ui/DialogInteraction.h"
#include "util/UiThread.h"

#include <QApplication>

namespace ombrel::cert::ui {

namespace {

QPointer<QCoreApplication> application()
{
    return QPointer<QCoreApplication>(QCoreApplication::instance());
}

} // namespace

CertificateInteraction::CertificateInteraction()
{
    CertViewer::registerWithPrompt();
}

std::shared_ptr<CertificateInteraction> CertificateInteraction::install()
{
    auto interaction = std::make_shared<CertificateInteraction>();
    messagebox::installInteraction(interaction);
    return interaction;
}

QString CertificateInteraction::alwaysNote(const CertificateQuestion &question)
{
    if (question.alwaysStores == AlwaysStores::Authority) {
        const CertificateSummary authority(question.authority);
        return QStringLiteral("\"Always\" trusts the certificate authority %1 for every server it signs.")
            .arg(authority.subjectDN());
    }
    return QStringLiteral("\"Always\" trusts this certificate for %1:%2 only.").arg(question.host).arg(question.port);
}

messagebox::CertificateTrust::TrustAnswer CertificateInteraction::evaluateCertificate(const CertificateQuestion &question)
{
    const auto code = util::callOnUi(application(), [&] {
        EvaluateCertGUI prompt(messagebox::ui::DialogInteraction::activeShell(), question.certificate,
                               question.reason, alwaysNote(question));
        return prompt.exec();
    });
    return code ? TrustAnswer(*code) : TrustAnswer::Closed;
}

std::optional<QString> CertificateInteraction::keystorePassword(const KeystorePasswordQuestion &question)
{
    return util::callOnUi(application(),
                          [&]() -> std::optional<QString> {
                              KeystorePasswordDialog dialog(messagebox::ui::DialogInteraction::activeShell(),
                                                            question.passwordWasWrong, question.trustedStore);
                              dialog.setPasswordCheck(question.opens);
                              if (!messagebox::ui::execConfirmed(dialog))
                                  return std::nullopt;
                              return dialog.password();
                          })
        .value_or(std::nullopt);
}

} // namespace ombrel::cert::ui
