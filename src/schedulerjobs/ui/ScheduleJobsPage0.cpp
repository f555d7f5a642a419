/*
 * Shows the wizard page that settles how a scheduled task binds: anonymously, or with a bind DN
 * and a saved password. The constructor builds the widgets, fills them from the shared connection
 * definition and only then connects the signals. Edits lead to updateButtons. canFlipToNextPage
 * both judges the fields and, once they pass, writes them into that definition, which can
 * therefore lag behind the screen. Check Credentials works on a clone, one check at a time.
 */
#include "ScheduleJobsPage0.h"

#include "SavedJobsDialog.h"

#include "connection/ConnectionDO.h"
#include "connection/ui/CredentialsCheck.h"
#include "util/ui/LinkLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::schedulerjobs::ui {

// The definition must not be null, as initializeFields reads it at once without a test. It is
// shared, so what canFlipToNextPage stores reaches the other holders of the same object.
ScheduleJobsPage0::ScheduleJobsPage0(std::shared_ptr<connection::ConnectionDO> definition)
    : ScheduleWizardPage(QStringLiteral("page0"), QStringLiteral("Credentials to Use"),
                         QStringLiteral("Please confirm credentials and click 'Next' to continue")),
      anonymousAuthenticationButton(new QRadioButton(QStringLiteral("Anonymous Authentication"))),
      simpleAuthenticationButton(new QRadioButton(QStringLiteral("Simple Authentication"))), bindDN(new QLineEdit),
      password(new QLineEdit), savePasswordButton(new QCheckBox(QStringLiteral("Save Password"))),
      checkCredentialsButton(new QPushButton(QStringLiteral("Check Credentials"))),
      checkCredentialsReason(new QLabel), connectionDO(std::move(definition))
{
    auto *important = new QLabel(QStringLiteral("Important:"));
    important->setStyleSheet(QStringLiteral("color: red"));
    auto *notice = new QLabel(QStringLiteral(
        "Please make sure that 'Save Password' is Checked for Simple Authentication. Also make sure that the "
        "Credentials are Admin Credentials or Credentials with password set to never expire otherwise task will fail "
        "when credentials will expire. "));
    notice->setWordWrap(true);
    content()->addWidget(important);
    content()->addWidget(notice);

    auto *method = new QGroupBox(QStringLiteral("Authentication Method"));
    auto *methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(anonymousAuthenticationButton);
    methodLayout->addWidget(simpleAuthenticationButton);
    content()->addWidget(method);

    auto *parameters = new QGroupBox(QStringLiteral("Authentication Parameters"));
    auto *grid = new QGridLayout(parameters);
    grid->addWidget(new QLabel(QStringLiteral("Bind DN:")), 0, 0);
    grid->addWidget(bindDN, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:")), 1, 0);
    grid->addWidget(password, 1, 1, 1, 2);
    grid->addWidget(savePasswordButton, 2, 1);
    checkCredentialsButton->setMinimumWidth(213);
    grid->addWidget(checkCredentialsButton, 2, 2);
    content()->addWidget(parameters);
    // The button's width cuts a long reason: the whole of it shows here, wrapped.
    checkCredentialsReason->setObjectName(QStringLiteral("checkCredentialsReason"));
    checkCredentialsReason->setWordWrap(true);
    checkCredentialsReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    checkCredentialsReason->hide();
    content()->addWidget(checkCredentialsReason);
    password->setEchoMode(QLineEdit::Password);
    bindDN->setObjectName(QStringLiteral("bindDN"));
    password->setObjectName(QStringLiteral("password"));
    checkCredentialsButton->setObjectName(QStringLiteral("checkCredentialsButton"));

    auto *edit = util::ui::makeLinkLabel(QStringLiteral("Edit Saved Tasks"), [this] { SavedJobsDialog::openSavedTasks(this); });
    edit->setObjectName(QStringLiteral("editSavedTasks"));
    content()->addWidget(edit);
    content()->addStretch(1);

    // Runs before the signals below are connected, so setting the texts does not call
    // updateButtons on a half-filled page.
    initializeFields();

    // clicked fires for the user's click but not for setChecked, so neither the initial fill nor
    // the switch back in chooseAnonymous raises the question.
    connect(anonymousAuthenticationButton, &QRadioButton::clicked, this, [this] { chooseAnonymous(); });
    connect(simpleAuthenticationButton, &QRadioButton::clicked, this, [this] {
        setCredentialsEnabled(true);
        updateButtons();
    });
    connect(bindDN, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(password, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(savePasswordButton, &QCheckBox::clicked, this, [this] { updateButtons(); });
    connect(checkCredentialsButton, &QPushButton::clicked, this, [this] { checkCredentials(); });
}

ScheduleJobsPage0::~ScheduleJobsPage0()
{
    // m_monitor is kept after a check has ended, so m_running tells whether there is still one to
    // cancel. The check's callbacks capture this page, which is about to go.
    if (m_monitor && m_running)
        m_monitor->cancel();
}

// Changes whether the fields can be used, not what they hold: a definition opened as anonymous
// still shows its stored bind DN, greyed out.
void ScheduleJobsPage0::setCredentialsEnabled(bool enabled)
{
    bindDN->setEnabled(enabled);
    password->setEnabled(enabled);
    savePasswordButton->setEnabled(enabled);
    checkCredentialsButton->setEnabled(enabled);
}

void ScheduleJobsPage0::initializeFields()
{
    // The simple flag wins. With neither flag set the bind DN decides: "cn=admin" gives simple, an
    // empty one gives anonymous. With only the anonymous flag set, a stored bind DN does not
    // matter.
    const bool simple = connectionDO->isSimpleAuthentication()
                        || (!connectionDO->isAnonymousAuthentication() && !connectionDO->getBindDN().isEmpty());
    simpleAuthenticationButton->setChecked(simple);
    anonymousAuthenticationButton->setChecked(!simple);
    setCredentialsEnabled(simple);
    bindDN->setText(connectionDO->getBindDN());
    try {
        password->setText(connectionDO->getSavedPassword());
    } catch (const std::exception &) {
        // A saved password that cannot be read back is typed again.
        password->clear();
    }
    savePasswordButton->setChecked(connectionDO->isSavePassword());
}

// The radio button has already switched when this runs, so a refusal has to switch it back. Both
// buttons sit in one group box and exclude each other, so checking the simple one is enough. With
// both fields empty nothing can be lost, and no question is asked.
void ScheduleJobsPage0::chooseAnonymous()
{
    if (!bindDN->text().isEmpty() || !password->text().isEmpty()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Anonymous Authentication"),
            QStringLiteral("Are you sure you want to set the authentication to anonymous?\nIf you click 'Yes' the data "
                           "in the username and password fields \nwill be cleared"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            simpleAuthenticationButton->setChecked(true);
            updateButtons();
            return;
        }
    }
    bindDN->clear();
    password->clear();
    savePasswordButton->setChecked(false);
    setCredentialsEnabled(false);
    updateButtons();
}

// Has a side effect besides its answer. The tests stop at the first gap and nothing is stored
// until all have passed: with simple chosen, bind DN "cn=admin" and no password, the status asks
// for the password, false is returned and the definition keeps its earlier values.
bool ScheduleJobsPage0::canFlipToNextPage()
{
    const bool simple = simpleAuthenticationButton->isChecked();
    if (simple) {
        if (bindDN->text().isEmpty()) {
            updateStatus(QStringLiteral("Please enter BindDN"));
            return false;
        }
        if (password->text().isEmpty()) {
            updateStatus(QStringLiteral("Please enter Password"));
            return false;
        }
        if (!savePasswordButton->isChecked()) {
            updateStatus(QStringLiteral("'Save Password' must be checked to continue.."));
            return false;
        }
    }
    // Simple gets this far only with the box checked. For anonymous this stores false even if the
    // greyed-out box is still checked from the initial fill.
    connectionDO->setSavePassword(simple && savePasswordButton->isChecked());
    if (simple) {
        connectionDO->setPassword(password->text());
    } else {
        // Anonymous: no password stays with the task.
        connectionDO->setPassword(QString());
    }
    connectionDO->setBindDN(bindDN->text());
    connectionDO->setSimpleAuthentication(simple);
    connectionDO->setAnonymousAuthentication(anonymousAuthenticationButton->isChecked());
    updateStatus(QString());
    return true;
}

void ScheduleJobsPage0::checkCredentials()
{
    if (m_running)
        return;
    // The typed values are read now and passed beside the definition, which may still hold older
    // ones.
    auto monitor = connection::ui::CredentialsCheck::start({
        .window = this,
        .button = checkCredentialsButton,
        .reason = checkCredentialsReason,
        .bindDN = bindDN->text(),
        .password = password->text(),
        // A fresh check-only connection of its own, never a tab's session.
        .definition =
            [this] {
                // Cloned so that switching off password saving stays out of the task's own
                // definition.
                auto definition = connectionDO->clone();
                definition->setSavePassword(false);
                return definition;
            },
        .failureText = QStringLiteral("Invalid Credentials - Retry?"),
        .finished = [this](const QString &) { m_running = false; },
    });
    // Without a monitor m_running stays false, so the next click can try again.
    if (!monitor)
        return;
    m_running = true;
    m_monitor = std::move(monitor);
}

} // namespace ombrel::schedulerjobs::ui
