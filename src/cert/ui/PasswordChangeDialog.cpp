#include "PasswordChangeDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::cert::ui {

namespace {

QFrame *passwordSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

PasswordChangeDialog::PasswordChangeDialog(QWidget *parentShell) : DialogBase(parentShell)
{
    setWindowTitle(QStringLiteral("Change Keystore Password"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *outer = new QVBoxLayout(dialogArea());
    outer->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    label->setMargin(6);
    outer->addWidget(label);
    outer->addWidget(passwordSeparator(this));

    auto *grid = new QGridLayout;
    const auto field = [&](const QString &caption, int row) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto *edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        grid->addWidget(edit, row, 1);
        connect(edit, &QLineEdit::textChanged, this, &PasswordChangeDialog::checkInput);
        return edit;
    };
    oldPassword = field(QStringLiteral("Old Password:"), 0);
    newPassword = field(QStringLiteral("New Password:"), 1);
    retypePassword = field(QStringLiteral("Retype New Password:"), 2);
    outer->addLayout(grid);
    outer->addWidget(passwordSeparator(this));

    okButton = createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    checkInput();
}

void PasswordChangeDialog::checkInput()
{
    QString status;
    bool mismatch = false;
    if (oldPassword->text().isEmpty())
        status = QStringLiteral("Please provide old password");
    else if (newPassword->text().isEmpty())
        status = QStringLiteral("Please provide password");
    else if (retypePassword->text().isEmpty())
        status = QStringLiteral("Please retype password");
    else if (newPassword->text() != retypePassword->text()) {
        status = QStringLiteral("New Password and retypePassword must match");
        mismatch = true;
    } else {
        status = QStringLiteral("Click OK to change password");
    }
    label->setText(status);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, mismatch ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    label->setPalette(p);
    okButton->setEnabled(status == QLatin1String("Click OK to change password"));
}

void PasswordChangeDialog::accept()
{
    buttonPressed(OK);
}

void PasswordChangeDialog::buttonPressed(int id)
{
    if (id == OK) {
        if (!okButton->isEnabled())
            return;
        m_newPasswordString = newPassword->text();
        m_oldPasswordString = oldPassword->text();
    }
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::cert::ui
