#include "ADPasswordDialog.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/DialogAnswer.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "util/ui/SWTResourceManager.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace ombrel::editors::newentry::ui {

ADPasswordDialog::ADPasswordDialog(QWidget *parent, const QString &userDn,
                                   const std::shared_ptr<browser::OmbrelBrowser> &browser)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ADPasswordDialog"));
    setWindowTitle(QStringLiteral("Set/Reset Password"));
    setSizeGripEnabled(true);
    resize(510, 279);
    if (browser && browser->checkIfADAMDirectory())
        m_rules = {4, false};

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The title area: title, message or error line, image.
    auto *title = new QWidget(this);
    title->setAutoFillBackground(true);
    QPalette white = title->palette();
    white.setColor(QPalette::Window, Qt::white);
    title->setPalette(white);
    auto *titleGrid = new QGridLayout(title);
    auto *heading = new QLabel(QStringLiteral("Set/Reset Password"), title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_message = new QLabel(title);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    auto *image = new QLabel(title);
    image->setPixmap(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                            QStringLiteral("images/password32x32.png")));
    titleGrid->addWidget(heading, 0, 0);
    titleGrid->addWidget(m_message, 1, 0);
    titleGrid->addWidget(image, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    titleGrid->setColumnStretch(0, 1);
    outer->addWidget(title);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    outer->addWidget(line);

    auto *inner = new QWidget(this);
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(5, 10, 5, 10);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(10);
    m_userDn = new QLineEdit(userDn, inner);
    m_userDn->setObjectName(QStringLiteral("userDNText"));
    m_userDn->setReadOnly(true);
    grid->addWidget(m_userDn, 0, 0, 1, 2);
    m_password = new QLineEdit(inner);
    m_password->setObjectName(QStringLiteral("user_passwordText"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm = new QLineEdit(inner);
    m_confirm->setObjectName(QStringLiteral("user_confirmPasswordText"));
    m_confirm->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), inner), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password:"), inner), 2, 0);
    grid->addWidget(m_confirm, 2, 1);
    grid->setRowStretch(3, 1);
    outer->addWidget(inner, 1);
    connect(m_password, &QLineEdit::textChanged, this, [this] { userDialogChanged(); });
    connect(m_confirm, &QLineEdit::textChanged, this, [this] { userDialogChanged(); });

    // On Active Directory the domain's own rules hold.
    if (browser && browser->checkIfActiveDirectory()) {
        // Read once per tab, as a job (a cancelled read leaves the defaults).
        if (!browser->adPasswordPolicyRead()) {
            progressmonitor::waitWithProgress(
                parent, QStringLiteral("Set/Reset Password"), QStringLiteral("Reading the domain's password policy..."),
                [browser](progressmonitor::JobMonitor &) { browser->getADPasswordLength(); });
        }
        m_rules = {browser->getADPasswordLength(), browser->getADPasswordComplex()};
    }
    m_information = AdScreenRules::passwordDialogInformation(m_rules);

    auto *buttons = new QDialogButtonBox(this);
    buttons->setContentsMargins(5, 5, 5, 5);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_ok->setEnabled(false);
    outer->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_passwordTextString = m_password->text();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    showMessage();
    m_password->setFocus();
}

ADPasswordDialog::~ADPasswordDialog() = default;

void ADPasswordDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<QString> ADPasswordDialog::ask(QWidget *parent, const QString &userDn,
                                             const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    ADPasswordDialog dialog(parent, userDn, browser);
    if (!messagebox::ui::execConfirmed(dialog))
        return std::nullopt;
    return dialog.takePassword();
}

std::optional<QString> ADPasswordDialog::takePassword()
{
    std::optional<QString> password = std::exchange(m_passwordTextString, std::nullopt);
    m_password->clear();
    m_confirm->clear();
    return password;
}

void ADPasswordDialog::userDialogChanged()
{
    const auto error = AdScreenRules::passwordError(m_password->text(), m_confirm->text(), m_rules,
                                                    AdScreenRules::Wording::PasswordDialog);
    if (error)
        updateStatus(*error, true);
    else
        updateStatus(QString(), false);
}

void ADPasswordDialog::updateStatus(const QString &message, bool error)
{
    if (error) {
        m_error = message;
    } else {
        m_error.clear();
        m_information = QStringLiteral("Please click OK to reset Password");
    }
    if (m_ok)
        m_ok->setEnabled(!error);
    showMessage();
}

void ADPasswordDialog::showMessage()
{
    const bool error = !m_error.isEmpty();
    m_message->setText(error ? m_error : m_information);
    m_message->setStyleSheet(error ? QStringLiteral("color: red;") : QString());
}

} // namespace ombrel::editors::newentry::ui
