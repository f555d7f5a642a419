#include "ConnectionPreferences.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/ConnectionNames.h"
#include "connection/ui/ConnectionWizardPage1.h"
#include "connection/ui/ConnectionWizardPage2.h"
#include "connection/ui/ConnectionWizardPage3.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using connection::ConnectionDO;
using connection::ConnectionNames;
using connection::ui::ConnectionWizardPage1;
using connection::ui::ConnectionWizardPage2;
using connection::ui::ConnectionWizardPage3;
using singletons::ReadWriteFileSingleton;

namespace {

const QString heading = QStringLiteral("Connection Properties for ");

void setIfPresent(QLineEdit *field, const QString &value)
{
    if (!value.isNull())
        field->setText(value);
}

void setIfPresent(QComboBox *field, const QString &value)
{
    if (value.isNull())
        return;
    // A box that offers only its entries (the protocol) keeps its choice for a text it does not list.
    if (field->isEditable())
        field->setEditText(value);
    else if (const int index = field->findText(value); index >= 0)
        field->setCurrentIndex(index);
}

} // namespace

ConnectionPreferences::ConnectionPreferences(QWidget *parent, std::shared_ptr<ConnectionDO> connectionDO)
    : QDialog(parent),
      connectionDO(std::move(connectionDO)),
      connectionPropertiesForLabel(new QLabel(heading)),
      m_tabs(new QTabWidget),
      m_host(new ConnectionWizardPage1(ConnectionWizardPage1::Mode::Properties)),
      m_credentials(nullptr),
      m_options(new ConnectionWizardPage3(ConnectionWizardPage3::Mode::Properties))
{
    setObjectName(QStringLiteral("ConnectionPreferences"));
    setWindowTitle(QStringLiteral("Connection Properties"));
    setSizeGripEnabled(true);
    setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::preferences"),
                                                               QStringLiteral("images/Configuration_16x16.gif"))));
    resize(648, 588);
    connectionPropertiesForLabel->setObjectName(QStringLiteral("connectionPropertiesForLabel"));
    m_credentials = new ConnectionWizardPage2(
        [this] {
            auto d = std::make_shared<ConnectionDO>();
            d->setBaseDn(m_host->getBaseDn()->currentText());
            d->setProtocol(m_host->getProtocol()->currentText());
            d->setPort(m_host->getPort()->currentText());
            d->setHostName(m_host->getHostName()->currentText());
            d->setConnectionName(m_host->getConnectionName()->text());
            d->setSsl(m_host->getUseSSL()->isChecked());
            return d;
        },
        ConnectionWizardPage2::Mode::Properties);
    m_tabs->addTab(m_host, QStringLiteral("Host Parameter"));
    m_tabs->addTab(m_credentials, QStringLiteral("Credentials"));
    m_tabs->addTab(m_options, QStringLiteral("Connection Options"));
    m_tabs->setCurrentIndex(0);

    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Enter in a field does not press OK.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &ConnectionPreferences::accept);
    connect(m_cancel, &QPushButton::clicked, this, &ConnectionPreferences::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(connectionPropertiesForLabel);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);

    connect(m_host, &ConnectionWizardPage1::fieldsChanged, this, [this] {
        if (!m_filling)
            dialogChanged();
    });
    setValues(*this->connectionDO);
    m_host->getConnectionName()->setFocus();
}

ConnectionPreferences::~ConnectionPreferences() = default;

void ConnectionPreferences::setValues(const ConnectionDO &d)
{
    m_filling = true;
    m_host->setDefaultValues();
    setIfPresent(m_options->getEntryCountLimit(), d.getEntryCountLimit());
    setIfPresent(m_options->getTimeout(), d.getTimeout());
    setIfPresent(m_options->getFilter(), d.getFilter());
    QString password;
    try {
        password = d.getSavedPassword();
    } catch (const std::exception &) {
        // An unreadable stored password shows as empty; it is never replaced silently.
    }
    setIfPresent(m_credentials->getPassword(), password);
    setIfPresent(m_credentials->getBindDN(), d.getBindDN());
    setIfPresent(m_host->getBaseDn(), d.getBaseDn());
    setIfPresent(m_host->getProtocol(), d.getProtocol());
    setIfPresent(m_host->getPort(), d.getPort());
    setIfPresent(m_host->getHostName(), d.getHostName());
    setIfPresent(m_host->getConnectionName(), d.getConnectionName());
    if (!d.getConnectionName().isNull())
        connectionPropertiesForLabel->setText(heading + d.getConnectionName());
    m_host->getUseSSL()->setChecked(d.isSsl());
    m_options->getNeverButton()->setChecked(d.isNever());
    m_options->getSearchingButton()->setChecked(d.isSearching());
    m_options->getFindingButton()->setChecked(d.isFinding());
    m_options->getAlwaysButton()->setChecked(d.isAlways());
    m_options->getEnableReferralsCheck()->setChecked(d.isEnableReferals());
    m_options->getConnectNowCheck()->setChecked(d.isConnectNow());
    // The first flag set wins, in this order: Bind, Auth, Rebind, else Anonymous as stored.
    if (d.isBindReferrals())
        m_options->showReferrals(false, true, false, false);
    else if (d.isAuthReferrals())
        m_options->showReferrals(false, false, true, false);
    else if (d.isRebingReferrals())
        m_options->showReferrals(false, false, false, true);
    else
        m_options->showReferrals(d.isAnonymousReferrals(), false, false, false);
    m_credentials->getSavePasswordButton()->setChecked(d.isSavePassword());
    const bool simple = d.isSimpleAuthentication()
                        || (!d.isAnonymousAuthentication() && !m_credentials->getBindDN()->text().isEmpty());
    m_credentials->setAuthentication(simple);
    m_filling = false;
    dialogChanged();
}

void ConnectionPreferences::dialogChanged()
{
    QStringList names;
    for (const auto &c : ReadWriteFileSingleton::getConnectionList())
        if (c)
            names << c->getConnectionName();
    const auto check = ConnectionNames::checkPage({m_host->getConnectionName()->text(),
                                                   m_host->getHostName()->currentText(), m_host->getPort()->currentText(),
                                                   m_host->getProtocol()->currentText()},
                                                  names, connectionDO->getConnectionName().isNull()
                                                             ? QStringLiteral("")
                                                             : connectionDO->getConnectionName());
    updateStatus(check.message);
}

void ConnectionPreferences::updateStatus(const QString &message)
{
    if (!message.isEmpty()) {
        connectionPropertiesForLabel->setStyleSheet(QStringLiteral("color: red"));
        connectionPropertiesForLabel->setText(message);
        m_ok->setEnabled(false);
        return;
    }
    connectionPropertiesForLabel->setStyleSheet(QString());
    connectionPropertiesForLabel->setText(heading + connectionDO->getConnectionName());
    m_ok->setEnabled(true);
}

void ConnectionPreferences::okPressed()
{
    ConnectionDO &d = *connectionDO;
    d.setSavePassword(m_credentials->getSavePasswordButton()->isChecked());
    d.setEntryCountLimit(m_options->getEntryCountLimit()->text());
    d.setTimeout(m_options->getTimeout()->text());
    d.setFilter(m_options->getFilter()->text());
    d.setPassword(m_credentials->getPassword()->text());
    d.setBindDN(m_credentials->getBindDN()->text());
    d.setBaseDn(m_host->getBaseDn()->currentText());
    d.setProtocol(m_host->getProtocol()->currentText());
    d.setPort(m_host->getPort()->currentText());
    d.setHostName(m_host->getHostName()->currentText());
    d.setConnectionName(m_host->getConnectionName()->text());
    d.setAnonymousAuthentication(m_credentials->getAnonymousAuthenticationButton()->isChecked());
    d.setSimpleAuthentication(m_credentials->getSimpleAuthenticationButton()->isChecked());
    d.setSsl(m_host->getUseSSL()->isChecked());
    d.setNever(m_options->getNeverButton()->isChecked());
    d.setSearching(m_options->getSearchingButton()->isChecked());
    d.setFinding(m_options->getFindingButton()->isChecked());
    d.setAlways(m_options->getAlwaysButton()->isChecked());
    d.setEnableReferals(m_options->getEnableReferralsCheck()->isChecked());
    d.setConnectNow(m_options->getConnectNowCheck()->isChecked());
    d.setAnonymousReferrals(m_options->getAnoymousRefrralButton()->isChecked());
    d.setBindReferrals(m_options->getBindReferralButton()->isChecked());
    d.setAuthReferrals(m_options->getAuthReferalButton()->isChecked());
    d.setRebingReferrals(m_options->getRebingReferralButton()->isChecked());
    if (const auto current = shell::OmbrelMainApp::currentOmbrelBrowser()) {
        const auto shown = current->getConnectionDO();
        if (shown && shown->getConnectionName() == d.getConnectionName())
            shell::OmbrelMainApp::updateMaximumText(d.getEntryCountLimit());
    }
}

void ConnectionPreferences::accept()
{
    m_host->cancelOperation();
    m_credentials->cancelOperation();
    okPressed();
    QDialog::accept();
}

} // namespace ombrel::preferences::ui
