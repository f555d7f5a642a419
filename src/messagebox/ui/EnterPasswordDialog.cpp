#include "EnterPasswordDialog.h"

#include "DialogImages.h"
#include "connection/ConnectionDO.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::messagebox::ui {

EnterPasswordDialog::EnterPasswordDialog(QWidget *parent, std::shared_ptr<connection::ConnectionDO> definition)
    : DialogBase(parent)
    , connectionDO(std::move(definition))
{
    setWindowTitle(QStringLiteral("Provide Password"));
    setWindowIcon(DialogImages::icon(QStringLiteral("images/Bind_16x16.gif")));
    setWindowModality(Qt::ApplicationModal);

    auto *outer = new QVBoxLayout(dialogArea());
    auto *grid = new QGridLayout();
    outer->addLayout(grid);
    auto *intro = new QLabel(QStringLiteral("Please provide password or click 'Continue without password'"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(193);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("UserDN:")), 1, 0);
    userDNText = new QLineEdit();
    userDNText->setObjectName(QStringLiteral("userDNText"));
    userDNText->setMinimumWidth(193);
    grid->addWidget(userDNText, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password:")), 2, 0);
    passwordText = new QLineEdit();
    passwordText->setObjectName(QStringLiteral("passwordText"));
    passwordText->setEchoMode(QLineEdit::Password);
    passwordText->setMinimumWidth(193);
    grid->addWidget(passwordText, 2, 1);
    savePasswordButton = new QCheckBox(QStringLiteral("Save Password"));
    savePasswordButton->setObjectName(QStringLiteral("savePasswordButton"));
    grid->addWidget(savePasswordButton, 3, 0);
    auto *continueButton = new QPushButton(QStringLiteral("Continue without password"));
    continueButton->setObjectName(QStringLiteral("continueButton"));
    continueButton->setAutoDefault(false);
    grid->addWidget(continueButton, 3, 1, Qt::AlignRight);
    auto *separator = new QFrame();
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    outer->addWidget(separator);

    QPushButton *yesButton = createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    yesButton->setEnabled(false);
    connect(passwordText, &QLineEdit::textChanged, yesButton,
            [yesButton](const QString &text) { yesButton->setEnabled(!text.isEmpty()); });
    // Closes without touching the definition; the caller goes on without a password.
    connect(continueButton, &QPushButton::clicked, this, [this] { done(OK); });

    userDNText->setText(connectionDO->getBindDN());
}

void EnterPasswordDialog::buttonPressed(int id)
{
    if (id == OK) {
        // The flag first: the password is kept in protected form only when it is set.
        connectionDO->setBindDN(userDNText->text());
        connectionDO->setSavePassword(savePasswordButton->isChecked());
        connectionDO->setPassword(passwordText->text());
    }
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::messagebox::ui
