#include "MailDialog.h"

#include "SendTestEmailDialog.h"

#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "util/ui/LinkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::schedulerjobs::ui {

namespace {
const char *const mailDialogInformation =
    "If SMTP host requires a user and password to send email please enter Default Username and password";
}

MailDialog::MailDialog(QWidget *parent, const QString &password, const QString &server, const QString &userName,
                       const QString &to, const QString &from, const QString &port, const QString &cc, bool useTls)
    : QDialog(parent), smtpHostName(new QComboBox), defaultUsername(new QLineEdit), defaultUserpassword(new QLineEdit),
      smtpPortNumber(new QLineEdit), useTlsButton(new QCheckBox(QStringLiteral("Use TLS"))), m_message(new QLabel),
      m_to(to), m_from(from), m_cc(cc)
{
    setWindowTitle(QStringLiteral("SMTP Configuration"));
    setSizeGripEnabled(true);
    resize(500, 410);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("SMTP Configuration"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_message->setObjectName(QStringLiteral("dialogMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    auto *grid = new QGridLayout;
    smtpHostName->setEditable(true);
    smtpHostName->setObjectName(QStringLiteral("smtpHostName"));
    defaultUserpassword->setEchoMode(QLineEdit::Password);
    defaultUsername->setToolTip(QStringLiteral("The default user name to use when connecting to the mail server"));
    defaultUserpassword->setToolTip(
        QStringLiteral("The default user's password to use when connecting to the mail server"));
    smtpPortNumber->setObjectName(QStringLiteral("smtpPortNumber"));
    grid->addWidget(new QLabel(QStringLiteral("SMTP Hostname:")), 0, 0);
    grid->addWidget(smtpHostName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Default Username:")), 1, 0);
    grid->addWidget(defaultUsername, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Default User's Password:")), 2, 0);
    grid->addWidget(defaultUserpassword, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("SMTP Port:")), 3, 0);
    grid->addWidget(smtpPortNumber, 3, 1);
    grid->addWidget(useTlsButton, 4, 1);
    auto *test = util::ui::makeLinkLabel(QStringLiteral("Send a Test Email"), [this] {
        SendTestEmailDialog dialog(this, defaultUserpassword->text(), smtpHostName->currentText(),
                                   defaultUsername->text(), m_to, m_from, smtpPortNumber->text(),
                                   useTlsButton->isChecked(), m_cc);
        dialog.exec();
    });
    grid->addWidget(test, 5, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setDefault(true);
    layout->addWidget(buttons);

    smtpHostName->addItems(
        scheduler::ScheduledTaskStore::distinctValues(scheduler::ScheduledTaskStore::Field::ServerName));
    smtpHostName->setEditText(server);
    defaultUsername->setText(userName);
    defaultUserpassword->setText(password);
    smtpPortNumber->setText(port.isEmpty() ? QStringLiteral("25") : port);
    // The dialog opens with the task's own TLS choice.
    useTlsButton->setChecked(useTls);
    canFlipToNextPage();

    connect(smtpHostName, &QComboBox::editTextChanged, this, [this] { canFlipToNextPage(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        smtpHostNameString = smtpHostName->currentText();
        defaultUsernameString = defaultUsername->text();
        defaultUserpasswordString = defaultUserpassword->text();
        smtpPortNumberString = smtpPortNumber->text();
        useTLS = useTlsButton->isChecked();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString MailDialog::message() const
{
    return m_message->text();
}

bool MailDialog::canFlipToNextPage()
{
    const bool ok = !smtpHostName->currentText().isEmpty();
    m_message->setText(ok ? QString::fromLatin1(mailDialogInformation) : QStringLiteral("SMPT Host Name must be specified"));
    okButton->setEnabled(ok);
    return ok;
}

} // namespace ombrel::schedulerjobs::ui
