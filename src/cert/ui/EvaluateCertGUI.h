#pragma once

#include "messagebox/CertificateTrust.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;

namespace ombrel::cert::ui {

// The modal "Certificate Warning" prompt about a server certificate that the trusted key
// store does not vouch for: who it was issued to, when it is valid, why it is not trusted,
// and three answers. exec() returns ACCEPT_ONCE, ACCEPT_ALWAYS or REJECT, or
// QDialog::Rejected when the window is closed otherwise (close button, Escape).
class EvaluateCertGUI : public QDialog
{
    Q_OBJECT

public:
    using TrustAnswer = messagebox::CertificateTrust::TrustAnswer;
    static constexpr int ACCEPT_ONCE = int(TrustAnswer::AcceptOnce);      // "This Session Only"
    static constexpr int ACCEPT_ALWAYS = int(TrustAnswer::AcceptAlways);  // "Always"
    static constexpr int REJECT = int(TrustAnswer::Reject);               // "End Connection"

    // Opens the certificate viewer for "View Certificate": parent, certificate (DER) and the
    // name the viewer proposes for "Copy to File". Until the viewer exists the button does
    // nothing.
    using CertificateViewer =
        std::function<void(QWidget *parent, const QByteArray &certificate, const QString &name)>;
    static void setCertificateViewer(CertificateViewer viewer);

    // reason: why the certificate is not trusted, in words (may be empty). alwaysNote: what
    // "Always" keeps, in words (may be empty).
    EvaluateCertGUI(QWidget *shell, const QByteArray &cert, const QString &reason = QString(),
                    const QString &alwaysNote = QString());

    QByteArray certificate() const { return m_cert; }

private:
    void buildContent(class QGridLayout *grid);
    void viewCertificate();

    QByteArray m_cert;
    QWidget *m_shell;
    QString m_reason;
    QString m_alwaysNote;
};

} // namespace ombrel::cert::ui
