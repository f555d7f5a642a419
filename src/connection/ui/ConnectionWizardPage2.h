#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QWizardPage>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::connection::ui {

// The credentials page: anonymous or simple authentication, user DN, password, "Save
// Password", "Check Credentials" and the link that fills in the DN of the logged-on user
// (from the directory-integration layer). Always complete. The connection properties dialog
// uses the same controls as its "Credentials" tab (Mode::Properties: the question is titled
// "Anonymous Authentication?" and the check's caption stays until its next run).
//
// The credentials check binds on a worker with a temporary definition made of the host
// parameters (given by `hostParameters`) and this page's DN and password; it stores nothing.
class ConnectionWizardPage2 : public QWizardPage
{
    Q_OBJECT
public:
    enum class Mode { Wizard, Properties };
    // The host parameters of the window: base DN, protocol, port, host, name and TLS switch
    // filled into a new definition.
    using HostParameters = std::function<std::shared_ptr<ConnectionDO>()>;

    ConnectionWizardPage2(HostParameters hostParameters, Mode mode = Mode::Wizard, QWidget *parent = nullptr);
    ~ConnectionWizardPage2() override;

    QRadioButton *getAnonymousAuthenticationButton() const { return anonymousAuthenticationButton; }
    QRadioButton *getSimpleAuthenticationButton() const { return simpleAuthenticationButton; }
    QLineEdit *getBindDN() const { return bindDN; }
    QLineEdit *getPassword() const { return password; }
    QCheckBox *getSavePasswordButton() const { return savePasswordButton; }
    QPushButton *getCheckCredentialsButton() const { return checkCredentialsButton; }
    QToolButton *getBindDNButton() const { return bindDNButton; }
    QLabel *getPopulateUserDN() const { return populateUserDN; }

    // Selects simple (true) or anonymous authentication without asking, and enables the
    // dependent controls to match.
    void setAuthentication(bool simple);
    void enableDisableBindDnButton();
    // Puts a caption on the check button (from any thread; waits until it is set).
    void updateTestButton(const QString &text);
    void cancelOperation();
    bool operationRunning() const { return m_running; }

    QString errorText = QStringLiteral("Connection Failed");

private:
    void simpleToggled(bool checked);
    void anonymousToggled(bool checked);
    void enableDependents(bool enabled);
    void populateLoggedOnUserDN();
    // "Select User DN": the bind-DN picker over an anonymous session of the typed server.
    void selectBindDN();
    void checkCredentials();

    HostParameters m_hostParameters;
    Mode m_mode;
    QRadioButton *anonymousAuthenticationButton;
    QRadioButton *simpleAuthenticationButton;
    QLineEdit *bindDN;
    QToolButton *bindDNButton;
    QLineEdit *password;
    QCheckBox *savePasswordButton;
    QPushButton *checkCredentialsButton;
    QLabel *populateUserDN;
    bool m_switching = false;
    bool m_running = false;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
};

} // namespace ombrel::connection::ui
