#include "SendTestEmailDialog.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include "schedulerjobs/scheduler/SendEmail.h"
#include "shell/StaticVersion.h"
#include "util/ui/PlainTextEdit.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace ombrel::schedulerjobs::ui {

SendTestEmailDialog::SendTestEmailDialog(QWidget *parent, const QString &password, const QString &server,
                                         const QString &userName, const QString &to, const QString &from,
                                         const QString &port, bool useTls, const QString &ccText)
    : QDialog(parent), fromEmail(new QLineEdit), toEmail(new QLineEdit), cc(new QLineEdit),
      outputLog(new util::ui::PlainTextEdit), m_message(new QLabel), m_password(password), m_server(server),
      m_userName(userName), m_port(port), m_useTls(useTls)
{
    setWindowTitle(QStringLiteral("Send Test Email"));
    setSizeGripEnabled(true);
    resize(425, 438);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Test Email")));
    m_message->setObjectName(QStringLiteral("dialogMessage"));
    layout->addWidget(m_message);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From:    ")), 0, 0);
    grid->addWidget(fromEmail, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To:")), 1, 0);
    grid->addWidget(toEmail, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cc:")), 2, 0);
    grid->addWidget(cc, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Output Log:")));
    outputLog->setReadOnly(true);
    outputLog->setObjectName(QStringLiteral("outputLog"));
    layout->addWidget(outputLog, 1);
    auto *buttons = new QDialogButtonBox;
    sendButton = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    // Send sends the mail: Return in an address box presses nothing, only the button does.
    util::ui::ReturnKeptFromButtons::install(this, {sendButton});
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    if (!to.isEmpty())
        toEmail->setText(to);
    if (!ccText.isEmpty())
        cc->setText(ccText);
    fromEmail->setText(!from.isEmpty() ? from : userName);
    canFlipToNextPage();
    for (QLineEdit *box : {fromEmail, toEmail, cc})
        connect(box, &QLineEdit::textChanged, this, [this] { canFlipToNextPage(); });
    // The send runs after the click has been handled, on this thread.
    connect(sendButton, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { send(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString SendTestEmailDialog::message() const
{
    return m_message->text();
}

bool SendTestEmailDialog::canFlipToNextPage()
{
    QString text = QStringLiteral("To send a test email, please click 'Send'");
    bool ok = true;
    if (fromEmail->text().isEmpty()) {
        text = QStringLiteral("Email From must be specified, seperate multiple receipients with a comma");
        ok = false;
    } else if (toEmail->text().isEmpty()) {
        text = QStringLiteral("Email To must be specified, seperate multiple receipients with a comma");
        ok = false;
    }
    m_message->setText(text);
    sendButton->setEnabled(ok);
    return ok;
}

void SendTestEmailDialog::send()
{
    sendButton->setText(QStringLiteral("Sending .."));
    sendButton->setEnabled(false);
    const QString product = shell::StaticVersion::productDisplayName;
    scheduler::SendEmail mail(
        m_password, m_server, m_userName, toEmail->text(), fromEmail->text(), m_port, m_useTls,
        QStringLiteral("Test Email from ") + product, QStringLiteral("This is a test email from ") + product,
        [this](const QString &text) {
            // Outcomes run together, as the log box has always shown them.
            outputLog->moveCursor(QTextCursor::End);
            outputLog->insertPlainText(text);
        },
        cc->text());
    mail.sendMessage();
    sendButton->setText(QStringLiteral("Send"));
    canFlipToNextPage();
}

} // namespace ombrel::schedulerjobs::ui
