#pragma once

#include <QWizardPage>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ombrel::connection::ui {

// The options page: default search filter, entry-count limit, time-out, alias dereferencing,
// referral handler, "Enable Referrals" and "Connect now". Always complete. In the wizard it
// starts with the defaults and records whether the user chose a referral handler
// (`referralTouched`); the connection properties dialog uses the same controls as its
// "Connection Options" tab (Mode::Properties: no defaults, the record's values are filled in).
class ConnectionWizardPage3 : public QWizardPage
{
    Q_OBJECT
public:
    enum class Mode { Wizard, Properties };

    explicit ConnectionWizardPage3(Mode mode = Mode::Wizard, QWidget *parent = nullptr);

    QLineEdit *getFilter() const { return filter; }
    QLineEdit *getEntryCountLimit() const { return entryCountLimit; }
    QLineEdit *getTimeout() const { return timeout; }
    QRadioButton *getNeverButton() const { return neverButton; }
    QRadioButton *getSearchingButton() const { return searchingButton; }
    QRadioButton *getFindingButton() const { return findingButton; }
    QRadioButton *getAlwaysButton() const { return alwaysButton; }
    QRadioButton *getAnoymousRefrralButton() const { return anoymousRefrralButton; }
    QRadioButton *getBindReferralButton() const { return bindReferralButton; }
    QRadioButton *getAuthReferalButton() const { return authReferalButton; }
    QRadioButton *getRebingReferralButton() const { return rebingReferralButton; }
    QCheckBox *getEnableReferralsCheck() const { return enableReferralsCheck; }
    QCheckBox *getConnectNowCheck() const { return connectNowCheck; }

    // Makes the field accept decimal digits only (an insertion holding anything else is
    // refused whole) and refill itself with the default when emptied.
    static void addIntegerFieldListener(QLineEdit *text, int defaultValue);

    // Sets the referral radio buttons as shown, none selected when all are false.
    void showReferrals(bool anonymous, bool bind, bool auth, bool rebind);

    bool referralTouched = false;

private:
    QLineEdit *filter;
    QLineEdit *entryCountLimit;
    QLineEdit *timeout;
    QRadioButton *neverButton;
    QRadioButton *searchingButton;
    QRadioButton *findingButton;
    QRadioButton *alwaysButton;
    QRadioButton *anoymousRefrralButton;
    QRadioButton *bindReferralButton;
    QRadioButton *authReferalButton;
    QRadioButton *rebingReferralButton;
    QCheckBox *enableReferralsCheck;
    QCheckBox *connectNowCheck;
    class QButtonGroup *m_referrals;
};

} // namespace ombrel::connection::ui
