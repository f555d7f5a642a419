/*
 * Asks for a certificate's alias in one text field and keeps OK disabled while that field is
 * empty; the caller reads the last non-empty text after the dialog returns.
 */
#include "CertNameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::cert::ui {

CertNameDialog::CertNameDialog(QWidget *parentShell, bool errorLabel, const QString &name)
    : DialogBase(parentShell), m_certNameString(name), errorLabel(errorLabel)
{
    setWindowTitle(QStringLiteral("Enter Certificate Alias"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *outer = new QVBoxLayout(dialogArea());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *prompt = new QLabel(this);
    if (errorLabel) {
        prompt->setText(QStringLiteral("Name already exist, please enter a different Name:"));
        QPalette red = prompt->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        prompt->setPalette(red);
    } else {
        prompt->setText(QStringLiteral("Please enter a unique name for this certificate:"));
    }
    outer->addWidget(prompt);
    certName = new QLineEdit(this);
    certName->setMinimumWidth(334);
    outer->addWidget(certName);
    outer->addStretch(1);

    okButton = createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    if (!name.isEmpty())
        certName->setText(name);
    // checkInput uses okButton, so the button is created before this connection. The direct call
    // afterwards sets the button's first state, which no signal would do for an empty name.
    connect(certName, &QLineEdit::textChanged, this, &CertNameDialog::checkInput);
    checkInput();
    resize(423, 236);
}

// Clearing the field does not clear the stored alias: after "server1" is deleted, certNameString()
// still returns "server1".
void CertNameDialog::checkInput()
{
    const QString typed = certName->text();
    okButton->setEnabled(!typed.isEmpty());
    if (!typed.isEmpty())
        m_certNameString = typed;
}

} // namespace ombrel::cert::ui
