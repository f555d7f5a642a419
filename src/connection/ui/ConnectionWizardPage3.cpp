#include "ConnectionWizardPage3.h"

#include "util/ui/SWTResourceManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ombrel::connection::ui {

namespace {

QRadioButton *radio(const QString &text, const QString &name)
{
    auto *b = new QRadioButton(text);
    b->setObjectName(name);
    return b;
}

} // namespace

ConnectionWizardPage3::ConnectionWizardPage3(Mode mode, QWidget *parent)
    : QWizardPage(parent),
      filter(new QLineEdit),
      entryCountLimit(new QLineEdit),
      timeout(new QLineEdit),
      neverButton(radio(QStringLiteral("Never"), QStringLiteral("neverButton"))),
      searchingButton(radio(QStringLiteral("Searching"), QStringLiteral("searchingButton"))),
      findingButton(radio(QStringLiteral("Finding"), QStringLiteral("findingButton"))),
      alwaysButton(radio(QStringLiteral("Always"), QStringLiteral("alwaysButton"))),
      anoymousRefrralButton(radio(QStringLiteral("Anonymous"), QStringLiteral("anoymousRefrralButton"))),
      bindReferralButton(radio(QStringLiteral("Bind"), QStringLiteral("bindReferralButton"))),
      authReferalButton(radio(QStringLiteral("Auth"), QStringLiteral("authReferalButton"))),
      rebingReferralButton(radio(QStringLiteral("Rebind"), QStringLiteral("rebingReferralButton"))),
      enableReferralsCheck(new QCheckBox(QStringLiteral("Enable Referrals"))),
      connectNowCheck(new QCheckBox(QStringLiteral("Connect now"))),
      m_referrals(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("New Connection"));
    setTitle(QStringLiteral("Connection Options"));
    setSubTitle(QStringLiteral("Please enter additional connection parameters"));
    setPixmap(QWizard::LogoPixmap,
              util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::connection"),
                                                     QStringLiteral("images/NewConnectionWizard_64x64.bmp")));
    filter->setObjectName(QStringLiteral("filter"));
    entryCountLimit->setObjectName(QStringLiteral("entryCountLimit"));
    timeout->setObjectName(QStringLiteral("timeout"));
    enableReferralsCheck->setObjectName(QStringLiteral("enableReferralsCheck"));
    connectNowCheck->setObjectName(QStringLiteral("connectNowCheck"));

    auto *grid = new QGridLayout(this);
    auto *options = new QGroupBox(QStringLiteral("Connection Options"));
    auto *o = new QGridLayout(options);
    o->setContentsMargins(10, 10, 10, 10);
    o->addWidget(new QLabel(QStringLiteral("Filter:")), 0, 0);
    o->addWidget(filter, 0, 1, 1, 3);
    o->addWidget(new QLabel(QStringLiteral("Entry count limit:    ")), 1, 0);
    o->addWidget(entryCountLimit, 1, 1);
    auto *timeoutLabel = new QLabel(QStringLiteral("Timeout:   "));
    timeoutLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    o->addWidget(timeoutLabel, 1, 2);
    o->addWidget(timeout, 1, 3);
    grid->addWidget(options, 0, 0, 1, 2);

    auto *deref = new QGroupBox(QStringLiteral("Dereference Aliases"));
    auto *d = new QGridLayout(deref);
    d->setContentsMargins(10, 10, 10, 10);
    d->addWidget(neverButton, 0, 0);
    d->addWidget(searchingButton, 0, 1);
    d->addWidget(findingButton, 1, 0);
    d->addWidget(alwaysButton, 1, 1);
    grid->addWidget(deref, 1, 0);
    auto *referral = new QGroupBox(QStringLiteral("Referral Handler"));
    auto *r = new QGridLayout(referral);
    r->setContentsMargins(10, 10, 10, 10);
    r->addWidget(anoymousRefrralButton, 0, 0);
    r->addWidget(bindReferralButton, 0, 1);
    r->addWidget(authReferalButton, 1, 0);
    r->addWidget(rebingReferralButton, 1, 1);
    grid->addWidget(referral, 1, 1);
    grid->addWidget(enableReferralsCheck, 2, 0, 1, 2);
    grid->addWidget(connectNowCheck, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);

    for (QRadioButton *b : {anoymousRefrralButton, bindReferralButton, authReferalButton, rebingReferralButton})
        m_referrals->addButton(b);
    addIntegerFieldListener(entryCountLimit, 0);
    addIntegerFieldListener(timeout, 0);

    if (mode == Mode::Wizard) {
        filter->setText(QStringLiteral("(objectclass=*)"));
        entryCountLimit->setText(QStringLiteral("1000"));
        timeout->setText(QStringLiteral("0"));
        neverButton->setChecked(true);
        anoymousRefrralButton->setChecked(true);
        enableReferralsCheck->setChecked(true);
        connectNowCheck->setChecked(true);
        // A click (the user's choice) marks the handler as chosen; filling in does not.
        for (QRadioButton *b : {anoymousRefrralButton, bindReferralButton, authReferalButton, rebingReferralButton})
            connect(b, &QRadioButton::clicked, this, [this] { referralTouched = true; });
    }
}

void ConnectionWizardPage3::addIntegerFieldListener(QLineEdit *text, int defaultValue)
{
    // Digits only: a validator refuses a typed or pasted text holding anything else whole.
    text->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), text));
    QObject::connect(text, &QLineEdit::textChanged, text, [text, defaultValue](const QString &value) {
        if (value.isEmpty())
            text->setText(QString::number(defaultValue));
    });
}

void ConnectionWizardPage3::showReferrals(bool anonymous, bool bind, bool auth, bool rebind)
{
    m_referrals->setExclusive(false);
    anoymousRefrralButton->setChecked(anonymous);
    bindReferralButton->setChecked(bind);
    authReferalButton->setChecked(auth);
    rebingReferralButton->setChecked(rebind);
    m_referrals->setExclusive(true);
}

} // namespace ombrel::connection::ui
