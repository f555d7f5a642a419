#include "CertificateInteraction.h"

#include "CertViewer.h"
#include "EvaluateCertGUI.h"
#include "KeystorePasswordDialog.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace ombrel::cert::ui {

namespace {

// Runs the function on the UI thread and waits for its result.
template<typename Result, typename Function>
Result onUiThread(Function function)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return function();
    Result result{};
    QMetaObject::invokeMethod(app, [&] { result = function(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace

CertificateInteraction::CertificateInteraction()
{
    CertViewer::registerWithPrompt();
}

int CertificateInteraction::evaluateCertificate(const CertificateQuestion &question)
{
    return onUiThread<int>([&] {
        EvaluateCertGUI prompt(QApplication::activeWindow(), question.certificate, question.reason);
        return prompt.exec();
    });
}

std::optional<QString> CertificateInteraction::keystorePassword(const KeystorePasswordQuestion &question)
{
    return onUiThread<std::optional<QString>>([&]() -> std::optional<QString> {
        KeystorePasswordDialog dialog(QApplication::activeWindow(), question.passwordWasWrong,
                                      question.trustedStore);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.password();
    });
}

} // namespace ombrel::cert::ui
