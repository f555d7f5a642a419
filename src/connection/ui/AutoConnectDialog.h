#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QDialog>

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

// "Connect to Domain": offers a connection to the domain of the logged-on user (named by the
// directory-integration layer): the controllers of the domain (read on a worker, lower-cased
// and sorted), the user DN and the password; "Connect" uses port 389, "  Connect Using
// SSL/TLS  " port 636 with TLS. A definition named after the domain is made the first time and
// saved after the first connect that did not fail; later offers reuse it.
class AutoConnectDialog : public QDialog
{
    Q_OBJECT
public:
    // What the integration layer found about the logged-on user.
    struct Identity
    {
        QString domainName;
        QString userDN;
        QString loggedOnDC;  // lower-cased
    };
    enum class Entry { WelcomeLink, StartUp };

    AutoConnectDialog(QWidget *parent, std::shared_ptr<ConnectionDO> connectionDO, bool notFound,
                      const Identity &identity);
    ~AutoConnectDialog() override;

    // Reads the identity on a worker, then opens the dialog. Without a domain or a user DN the
    // Welcome link shows "Domain not found"; the start-up step shows nothing.
    static void offer(QWidget *parent, Entry entry);
    // The definition the dialog is given for a domain: the saved one named exactly like the
    // domain (its host lower-cased), else a new one; `notFound` tells which.
    static std::shared_ptr<ConnectionDO> definitionFor(const Identity &identity, bool *notFound);
    // The sorted, lower-cased controller names of the rows of the controller list.
    static QStringList controllerNames(const QList<QStringList> &rows, const QString &loggedOnDC);

    QComboBox *hostNameText() const { return m_host; }
    QComboBox *userDnText() const { return m_user; }
    QLineEdit *passwordText() const { return m_password; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *sslConnectionButton() const { return m_sslConnect; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    bool listing() const { return m_listing; }

    void createConnection(bool ssl);

protected:
    void reject() override;

private:
    void populateHostNameWithDCS();
    void userDialogChanged();

    std::shared_ptr<ConnectionDO> connectionDO;
    bool notFound;
    Identity m_identity;
    QLabel *m_title;
    QLabel *m_message;
    QComboBox *m_host;
    QComboBox *m_user;
    QLineEdit *m_password;
    QCheckBox *m_savePassword;
    QCheckBox *m_dontShow;
    QLabel *pleaseWaitLabel;
    QProgressBar *progressBar;
    QPushButton *m_connect;
    QPushButton *m_sslConnect;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
    bool m_connecting = false;
    bool m_listing = false;
};

} // namespace ombrel::connection::ui
