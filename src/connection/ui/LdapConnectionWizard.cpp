#include "LdapConnectionWizard.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include "ConnectionOpener.h"
#include "ConnectionWizardPage1.h"
#include "ConnectionWizardPage2.h"
#include "ConnectionWizardPage3.h"

#include "connection/ConnectionDO.h"
#include "messagebox/ui/PromptParent.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "shell/ui/HelpLinks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::connection::ui {

using singletons::ReadWriteFileSingleton;

LdapConnectionWizard::LdapConnectionWizard(QWidget *parent)
    : QWizard(parent),
      m_page1(new ConnectionWizardPage1),
      m_page2(nullptr),
      m_page3(new ConnectionWizardPage3),
      m_bar(new QProgressBar),
      m_label(new QLabel)
{
    setObjectName(QStringLiteral("LdapConnectionWizard"));
    setWindowTitle(QStringLiteral("New Ldap Connection"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, true);
    // Finish is possible as soon as the connection page is complete: the option only shows the
    // button on every page; the first two pages must also count as final for QWizard to enable
    // it (when complete). Pages not visited give their defaults.
    setOption(QWizard::HaveFinishButtonOnEarlyPages, true);
    m_page2 = new ConnectionWizardPage2([this] {
        auto d = std::make_shared<ConnectionDO>();
        d->setBaseDn(m_page1->getBaseDn()->currentText());
        d->setProtocol(m_page1->getProtocol()->currentText());
        d->setPort(m_page1->getPort()->currentText());
        d->setHostName(m_page1->getHostName()->currentText());
        d->setConnectionName(m_page1->getConnectionName()->text());
        d->setSsl(m_page1->getUseSSL()->isChecked());
        return d;
    });
    addPage(m_page1);
    addPage(m_page2);
    addPage(m_page3);
    m_page1->setFinalPage(true);
    m_page2->setFinalPage(true);
    // Finish saves the connection: Return in a field of the last page, where Finish is the
    // default, presses nothing; Return on the earlier pages still goes on with Next.
    util::ui::ReturnKeptFromButtons::install(this, {qobject_cast<QPushButton *>(button(QWizard::FinishButton))});
    m_bar->setObjectName(QStringLiteral("wizardProgressBar"));
    m_label->setObjectName(QStringLiteral("wizardProgressLabel"));
    m_bar->hide();
    m_label->hide();
    // The progress area of the connect after Finish: below the options page until a Finish
    // moves it to the page in front.
    m_status = new QWidget;
    m_status->setObjectName(QStringLiteral("wizardProgressArea"));
    auto *statusLayout = new QVBoxLayout(m_status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(m_label);
    statusLayout->addWidget(m_bar);
    showProgressAreaOn(m_page3);
    connect(this, &QWizard::helpRequested, this, &LdapConnectionWizard::helpRequested);
}

LdapConnectionWizard::~LdapConnectionWizard()
{
    if (m_connect && m_connecting)
        m_connect->cancel();
}

void LdapConnectionWizard::showProgressAreaOn(QWizardPage *page)
{
    if (m_status->parentWidget() == page)
        return;
    if (auto *grid = qobject_cast<QGridLayout *>(page->layout()))
        grid->addWidget(m_status, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    else if (auto *box = qobject_cast<QBoxLayout *>(page->layout()))
        box->addWidget(m_status);
}

void LdapConnectionWizard::helpRequested()
{
    shell::ui::HelpLinks::openHelpUrl(QStringLiteral("connectionproperties.html"), this);
}

std::shared_ptr<ConnectionDO> LdapConnectionWizard::buildDefinition() const
{
    auto d = std::make_shared<ConnectionDO>();
    d->setBaseDn(m_page1->getBaseDn()->currentText());
    d->setProtocol(m_page1->getProtocol()->currentText());
    d->setPort(m_page1->getPort()->currentText());
    d->setHostName(m_page1->getHostName()->currentText());
    d->setConnectionName(m_page1->getConnectionName()->text());
    d->setSsl(m_page1->getUseSSL()->isChecked());
    d->setBindDN(m_page2->getBindDN()->text());
    d->setSavePassword(m_page2->getSavePasswordButton()->isChecked());
    const bool simple = m_page2->getSimpleAuthenticationButton()->isChecked();
    d->setAnonymousAuthentication(m_page2->getAnonymousAuthenticationButton()->isChecked());
    d->setSimpleAuthentication(simple);
    d->setEntryCountLimit(m_page3->getEntryCountLimit()->text());
    d->setTimeout(m_page3->getTimeout()->text());
    d->setFilter(m_page3->getFilter()->text());
    d->setNever(m_page3->getNeverButton()->isChecked());
    d->setSearching(m_page3->getSearchingButton()->isChecked());
    d->setFinding(m_page3->getFindingButton()->isChecked());
    d->setAlways(m_page3->getAlwaysButton()->isChecked());
    d->setEnableReferals(m_page3->getEnableReferralsCheck()->isChecked());
    d->setConnectNow(m_page3->getConnectNowCheck()->isChecked());
    const QString password = m_page2->getPassword()->text();
    // A binding connection follows referrals with its own credentials unless the user chose
    // a handler.
    if (simple && !d->getBindDN().isEmpty() && !password.isEmpty() && !m_page3->referralTouched) {
        d->setAuthReferrals(true);
        d->setRebingReferrals(false);
        d->setAnonymousReferrals(false);
        d->setBindReferrals(false);
    } else {
        d->setRebingReferrals(m_page3->getRebingReferralButton()->isChecked());
        d->setAnonymousReferrals(m_page3->getAnoymousRefrralButton()->isChecked());
        d->setAuthReferrals(m_page3->getAuthReferalButton()->isChecked());
        d->setBindReferrals(m_page3->getBindReferralButton()->isChecked());
    }
    d->setPassword(password);
    return d;
}

void LdapConnectionWizard::accept()
{
    if (m_connecting)
        return;
    const auto d = buildDefinition();
    ReadWriteFileSingleton::sethostNames(d->getHostName());
    ReadWriteFileSingleton::saveConnectionToFile(d);
    Q_EMIT added(d);
    performFinish = d->isConnectNow();
    if (!d->isConnectNow()) {
        QWizard::accept();
        return;
    }
    ReadWriteFileSingleton::setConnectionNamae(d->getConnectionName());
    m_connecting = true;
    // The wizard closes when the connect has ended, whatever its outcome: the "Connection
    // Error" box of a failed connect goes over the window the wizard was opened from, so that
    // it stays when the wizard (and with it everything made its child) has gone.
    messagebox::ui::markTransient(this);
    for (QWizard::WizardButton b : {QWizard::BackButton, QWizard::FinishButton, QWizard::NextButton})
        if (QAbstractButton *button = this->button(b))
            button->setEnabled(false);
    if (QWizardPage *page = currentPage())
        showProgressAreaOn(page);
    m_connect = ConnectionOpener::open(this, d, {m_bar, m_label}, [this](const auto &browser) {
        m_connecting = false;
        if (browser)
            ConnectionOpener::showBrowser(browser);
        QWizard::accept();
    });
}

void LdapConnectionWizard::reject()
{
    if (m_connecting) {
        // Cancel during the connect breaks it off; the wizard closes when it has ended.
        m_connect->cancel();
        if (QAbstractButton *cancel = button(QWizard::CancelButton))
            cancel->setEnabled(false);
        return;
    }
    m_page1->cancelOperation();
    m_page2->cancelOperation();
    QWizard::reject();
}

} // namespace ombrel::connection::ui
