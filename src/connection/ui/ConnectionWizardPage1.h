#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QWizardPage>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::connection::ui {

// The connection page: connection name, host, port, protocol, base DN and the TLS switch,
// with "Fetch Base DNs" and "Test Connection". In the new-connection wizard it proposes a
// free name, checks itself on every change and reminds the user of the TLS switch once when
// the port left is not "389". The connection properties dialog uses the same controls as its
// "Host Parameter" tab (Mode::Properties): no hint lines and no host history; the dialog
// does the checking and the captions of the two buttons stay until their next run.
//
// Test and fetch run on a worker behind the page's progress bar; they use a temporary
// definition without a bind DN, so no credentials are ever sent. The fetch lists the naming
// contexts sorted in the wizard and in the server's order in the properties dialog, and
// selects the first.
class ConnectionWizardPage1 : public QWizardPage
{
    Q_OBJECT
public:
    enum class Mode { Wizard, Properties };

    // The time-out (seconds) of the temporary definitions that Test Connection and Fetch
    // Base DNs use: a server that answers nothing within it fails the test. A test shortens it.
    static inline QString temporaryTimeout = QStringLiteral("20");

    explicit ConnectionWizardPage1(Mode mode = Mode::Wizard, QWidget *parent = nullptr);
    ~ConnectionWizardPage1() override;

    QLineEdit *getConnectionName() const { return connectionName; }
    QComboBox *getHostName() const { return hostName; }
    QComboBox *getPort() const { return port; }
    QComboBox *getProtocol() const { return protocol; }
    QComboBox *getBaseDn() const { return baseDn; }
    QCheckBox *getUseSSL() const { return useSSL; }
    QPushButton *getFetchDnsButton() const { return fetchDnsButton; }
    QPushButton *getTestConnectionButton() const { return testConnectionButton; }
    QProgressBar *getProgressBar() const { return progressBar; }

    // The page's plain message and error message (empty when none).
    QString message() const { return m_message; }
    QString errorMessage() const { return m_errorMessage; }
    bool isComplete() const override;

    void setDefaultValues();
    // Checks the page (wizard mode): messages and completeness.
    void dialogChanged();
    // The TLS tip (wizard mode), at most once per page: when the port is not "389", TLS is
    // off and the settings still ask for the tip.
    void showPortTip();
    // Cancels a test or fetch in progress.
    void cancelOperation();
    bool operationRunning() const { return m_running; }

    bool tipDisplayed = false;

Q_SIGNALS:
    // A field that the check reads changed (name, host, port, protocol).
    void fieldsChanged();

private:
    std::shared_ptr<ConnectionDO> temporaryDefinition(const QString &entryCountLimit) const;
    void fetchBaseDns();
    void testConnection();
    // Grows the window when the shown reason of a failed test needs more height than is left.
    void makeRoomForReason();
    void resetCaptions();
    void showMessages();
    bool hostMissing();

    Mode m_mode;
    QLineEdit *connectionName;
    QComboBox *hostName;
    QComboBox *port;
    QComboBox *protocol;
    QComboBox *baseDn;
    QCheckBox *useSSL;
    QPushButton *fetchDnsButton;
    QPushButton *testConnectionButton;
    QLabel *lblEnterServerName = nullptr;
    QLabel *lblLeaveBaseDn = nullptr;
    QLabel *messageLabel;
    // Why the last test failed, beside the caption "Failed - Retry?"; hidden otherwise.
    QLabel *testConnectionReason;
    QLabel *progressLabel;
    QProgressBar *progressBar;
    QString m_message;
    QString m_errorMessage;
    bool m_complete = false;
    bool m_running = false;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
};

} // namespace ombrel::connection::ui
