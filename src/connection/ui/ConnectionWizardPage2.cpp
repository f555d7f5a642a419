#include "ConnectionWizardPage2.h"

#include "CredentialsCheck.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "jacob/WinFunctions.h"
#include "messagebox/Messages.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "progressmonitor/ui/WidgetResultButton.h"
#include "search/ui/ConnectionSearchBase.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"
#include "util/UiThread.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::connection::ui {

using messagebox::Messages;

ConnectionWizardPage2::ConnectionWizardPage2(HostParameters hostParameters, Mode mode, QWidget *parent)
    : QWizardPage(parent),
      m_hostParameters(std::move(hostParameters)),
      m_mode(mode),
      anonymousAuthenticationButton(new QRadioButton(QStringLiteral("Anonymous Authentication"))),
      simpleAuthenticationButton(new QRadioButton(QStringLiteral("Simple Authentication"))),
      bindDN(new QLineEdit),
      bindDNButton(new QToolButton),
      password(new QLineEdit),
      savePasswordButton(new QCheckBox(QStringLiteral("Save Password"))),
      checkCredentialsButton(new QPushButton(QStringLiteral("Check Credentials"))),
      populateUserDN(util::ui::makeLinkLabel(QStringLiteral("Populate User DN field with Logged On User DN"),
                                             [this] { populateLoggedOnUserDN(); }))
{
    setObjectName(QStringLiteral("Credentials"));
    setTitle(QStringLiteral("Credentials"));
    setSubTitle(QStringLiteral("Please select authentification method and enter authentification data"));
    setPixmap(QWizard::LogoPixmap,
              util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::connection"),
                                                     QStringLiteral("images/Credentials_32x32.png")));
    anonymousAuthenticationButton->setObjectName(QStringLiteral("anonymousAuthenticationButton"));
    simpleAuthenticationButton->setObjectName(QStringLiteral("simpleAuthenticationButton"));
    bindDN->setObjectName(QStringLiteral("bindDN"));
    bindDNButton->setObjectName(QStringLiteral("bindDNButton"));
    bindDNButton->setIcon(QIcon(util::ui::SWTResourceManager::getImage(
        QStringLiteral("ombrel::connection"), QStringLiteral("images/anonymousBindDN_16x16.gif"))));
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    savePasswordButton->setObjectName(QStringLiteral("savePasswordButton"));
    checkCredentialsButton->setObjectName(QStringLiteral("checkCredentialsButton"));
    populateUserDN->setObjectName(QStringLiteral("populateUserDN"));
    populateUserDN->setAlignment(Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    auto *method = new QGroupBox(QStringLiteral("Authentication Method"));
    auto *m = new QVBoxLayout(method);
    m->setContentsMargins(10, 10, 10, 10);
    m->addWidget(anonymousAuthenticationButton);
    m->addWidget(simpleAuthenticationButton);
    layout->addWidget(method);
    auto *parameters = new QGroupBox(
        m_mode == Mode::Wizard
            ? QStringLiteral("Authentication Parameter (User DN Example: cn=administrator,cn=Users,dc=domain,dc=com)")
            : QStringLiteral("Authentication Parameter (Bind DN Example: cn=administrator,cn=Users,dc=domain,dc=com)"));
    auto *g = new QGridLayout(parameters);
    g->setContentsMargins(10, 10, 10, 10);
    g->addWidget(populateUserDN, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("User DN:")), 1, 0);
    auto *dnRow = new QHBoxLayout;
    dnRow->addWidget(bindDN);
    dnRow->addWidget(bindDNButton);
    g->addLayout(dnRow, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Password:")), 2, 0);
    g->addWidget(password, 2, 1, 1, 2);
    g->addWidget(savePasswordButton, 3, 1);
    g->addWidget(checkCredentialsButton, 3, 2, Qt::AlignRight);
    layout->addWidget(parameters);
    layout->addStretch(1);

    anonymousAuthenticationButton->setChecked(true);
    enableDependents(false);
    enableDisableBindDnButton();

    connect(simpleAuthenticationButton, &QRadioButton::toggled, this, &ConnectionWizardPage2::simpleToggled);
    connect(anonymousAuthenticationButton, &QRadioButton::toggled, this, &ConnectionWizardPage2::anonymousToggled);
    if (m_mode == Mode::Wizard) {
        const auto reset = [this] { checkCredentialsButton->setText(QStringLiteral("Check Credentials")); };
        connect(bindDN, &QLineEdit::textChanged, this, reset);
        connect(password, &QLineEdit::textChanged, this, reset);
    }
    connect(checkCredentialsButton, &QPushButton::clicked, this, [this] { checkCredentials(); });
    connect(bindDNButton, &QToolButton::clicked, this, [this] { selectBindDN(); });
}

ConnectionWizardPage2::~ConnectionWizardPage2()
{
    cancelOperation();
}

void ConnectionWizardPage2::enableDependents(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{bindDN, password, savePasswordButton, checkCredentialsButton,
                                                        populateUserDN})
        w->setEnabled(enabled);
}

void ConnectionWizardPage2::enableDisableBindDnButton()
{
    bindDNButton->setEnabled(simpleAuthenticationButton->isChecked());
}

void ConnectionWizardPage2::setAuthentication(bool simple)
{
    m_switching = true;
    (simple ? simpleAuthenticationButton : anonymousAuthenticationButton)->setChecked(true);
    m_switching = false;
    enableDependents(simple);
    enableDisableBindDnButton();
}

void ConnectionWizardPage2::simpleToggled(bool checked)
{
    if (m_switching)
        return;
    enableDependents(checked);
    enableDisableBindDnButton();
}

void ConnectionWizardPage2::anonymousToggled(bool checked)
{
    if (m_switching || !checked)
        return;
    if (!password->text().isEmpty() || !bindDN->text().isEmpty()) {
        const int answer = Messages::current()->ask(
            m_mode == Mode::Wizard ? QStringLiteral("Anonymous Authentication")
                                   : QStringLiteral("Anonymous Authentication?"),
            QStringLiteral("Are you sure you want to set the authentication to anonymous?\nIf you click 'Yes' the data "
                           "in the username and password fields \nwill be cleared"),
            {QStringLiteral("Yes"), QStringLiteral("No")});
        if (answer != 0) {
            setAuthentication(true);
            savePasswordButton->setChecked(true);
            return;
        }
    }
    password->clear();
    bindDN->clear();
    savePasswordButton->setChecked(false);
    enableDependents(false);
    enableDisableBindDnButton();
}

void ConnectionWizardPage2::populateLoggedOnUserDN()
{
    // The directory look-up binds with the user's ticket: it runs on a worker (with the
    // progress window and its Cancel once it takes a moment), and no failure reaches the event
    // loop.
    populateUserDN->setEnabled(false);
    const auto started = progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("Logged On User DN"),
         .withoutResult = [this] { populateUserDN->setEnabled(simpleAuthenticationButton->isChecked()); }},
        []() -> std::optional<QString> {
            try {
                return jacob::WinFunctions::getUserFullDNOfLoggedInUser();
            } catch (const std::exception &e) {
                qCWarning(util::lcLdap).noquote() << e.what();
                return std::nullopt;
            }
        },
        [this](std::optional<QString> dn) {
            populateUserDN->setEnabled(simpleAuthenticationButton->isChecked());
            if (!dn) {
                Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Unable to get DN"),
                                            QStringLiteral("Unable to get Logged On User DN, This computer must be \n"
                                                           "connected to a domain in order to get the logged on User "
                                                           "DN "));
                return;
            }
            if (!dn->isEmpty())
                bindDN->setText(*dn);
        });
    if (!started)
        populateUserDN->setEnabled(simpleAuthenticationButton->isChecked());
}

void ConnectionWizardPage2::selectBindDN()
{
    if (m_running)
        return;
    // The picker reads the directory as an anonymous user sees it, from what is typed so far.
    auto definition = m_hostParameters();
    if (definition->getHostName().isEmpty())
        return;
    definition->setBindDN(QString());
    definition->setPassword(QString());
    definition->setTimeout(QStringLiteral("20"));
    definition->setEntryCountLimit(QStringLiteral("100"));
    struct Opened
    {
        std::shared_ptr<ldap::LDAPConnection> session;
        QString error;
    };
    m_running = true;
    bindDNButton->setEnabled(false);
    const auto ended = [this] {
        m_running = false;
        enableDisableBindDnButton();
    };
    // The session is opened on a worker (a TLS server's certificate is decided there), with
    // the progress window and its Cancel once it takes a moment.
    const auto started = progressmonitor::runReadWithProgress(
        this, {.title = QStringLiteral("Please Select a Bind DN"), .withoutResult = ended},
        [definition]() -> Opened {
            try {
                return {OmbrelConnection().CreateLdapConnection(definition, {}), QString()};
            } catch (const std::exception &e) {
                return {nullptr, util::messageOf(e)};
            }
        },
        [this, definition](Opened opened) {
            m_running = false;
            enableDisableBindDnButton();
            if (!opened.session) {
                Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Connection Error"), opened.error);
                return;
            }
            search::ui::ConnectionSearchBase dialog(bindDN, this, definition, opened.session);
            dialog.exec();
        });
    if (!started)
        ended();
}

void ConnectionWizardPage2::updateTestButton(const QString &text)
{
    progressmonitor::WidgetResultButton(checkCredentialsButton).setText(text);
}

void ConnectionWizardPage2::checkCredentials()
{
    if (m_running)
        return;
    auto monitor = CredentialsCheck::start({
        .window = this,
        .button = checkCredentialsButton,
        .bindDN = bindDN->text(),
        .password = password->text(),
        .definition = [this] { return m_hostParameters(); },
        .failureText = std::nullopt,
        .finished =
            [this](const QString &failureText) {
                m_running = false;
                errorText = failureText;
            },
    });
    if (!monitor)
        return;
    m_running = true;
    m_monitor = std::move(monitor);
}

void ConnectionWizardPage2::cancelOperation()
{
    if (m_monitor && m_running)
        m_monitor->cancel();
}

} // namespace ombrel::connection::ui
