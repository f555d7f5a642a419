#include "KeystorePasswordDialog.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EncrypterException.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::cert::ui {

KeystorePasswordDialog::KeystorePasswordDialog(QWidget *parentShell, bool errorLabel, bool trustedStore)
    : QDialog(parentShell), errorLabel(errorLabel), m_trustedStore(trustedStore)
{
    setWindowTitle(QStringLiteral("Keystore Password"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    pleaseEnterKeystoreLabel = new QLabel(this);
    if (errorLabel) {
        pleaseEnterKeystoreLabel->setText(QStringLiteral("Incorrect Password, please try again"));
        QPalette red = pleaseEnterKeystoreLabel->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        pleaseEnterKeystoreLabel->setPalette(red);
    } else {
        pleaseEnterKeystoreLabel->setText(QStringLiteral("Please enter keystore password"));
    }
    grid->addWidget(pleaseEnterKeystoreLabel, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    text = new QLineEdit(this);
    text->setEchoMode(QLineEdit::Password);
    grid->addWidget(text, 1, 1);
    savePasswordButton = new QCheckBox(QStringLiteral("Save Password"), this);
    grid->addWidget(savePasswordButton, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setDefault(true);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &KeystorePasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &KeystorePasswordDialog::reject);
    connect(text, &QLineEdit::textChanged, this, &KeystorePasswordDialog::checkInput);
    checkInput();
    resize(298, 200);
}

void KeystorePasswordDialog::checkInput()
{
    okButton->setEnabled(!text->text().isEmpty());
}

void KeystorePasswordDialog::accept()
{
    if (text->text().isEmpty())
        return;
    m_password = text->text();
    if (savePasswordButton->isChecked() && m_check && m_check(m_password)) {
        try {
            if (m_trustedStore)
                singletons::ReadWriteFileSingleton::setServerKeyStorePassword(m_password);
            else
                singletons::ReadWriteFileSingleton::setClientKeyStorePassword(m_password);
        } catch (const util::encrypter::EncrypterException &e) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Keystore Password"),
                            QStringLiteral("The password could not be saved: ") + e.message(),
                            QMessageBox::Ok, this);
            box.exec();
        }
    }
    QDialog::accept();
}

} // namespace ombrel::cert::ui
