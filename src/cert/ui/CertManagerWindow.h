#pragma once

#include "cert/CertManager.h"

#include <QMainWindow>
#include <QString>

#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ombrel::cert::ui {

// "Keystore and Certificates Management Utility": the window in which the user chooses the
// trusted and the client key store (path and type), changes a store's password, creates new
// store files and opens the certificate list of either store. OK writes the key-store list
// file (after a warning when a path is empty or names no file); Cancel and Close leave it as
// it was. Store files changed by the password, creation and certificate commands are written
// at once, whatever the window's OK or Cancel. Help opens the help page
// "certificatemanagementutility.html"; Escape closes the window as Cancel does.
class CertManagerWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Makes sure the default stores exist, offers the store types and fills the fields from
    // the key-store list file.
    explicit CertManagerWindow(QWidget *parent = nullptr);

    // Shows the window and returns once it is closed; other windows stay usable meanwhile.
    void run();

    // Fills the path fields and type lists from the list file; false when it could not be
    // read (the fields then show the default stores).
    bool getCacertLocation();

    // The menu bar's commands.
    QAction *manageClientCertificatesAction;
    QAction *manageServerCertificatesAction;
    QAction *closeAction;
    QAction *newKeystoreAction;
    QAction *helpAction;

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Group
    {
        QLineEdit *text = nullptr;
        QComboBox *type = nullptr;
        QPushButton *setPassword = nullptr;
    };

    QWidget *createGroup(const QString &title, const QString &caption, const QString &certificatesLink,
                         bool trusted, Group &group);
    void createMenuManager();
    void browse(QLineEdit *text);
    void setKeystorePassword(const Group &group);
    // Opens the certificate list of a store when it loads.
    void manageCertificates(bool trusted, const std::optional<QString> &handedPassword, const QString &loadPassword);
    void okPressed();
    static QString savedServerPassword();
    static QString savedClientPassword();

    QLineEdit *serverKeystoreText = nullptr;
    QComboBox *clientKeystoreType = nullptr;
    QLineEdit *clientKeystoreText = nullptr;
    QComboBox *serverKeystoreType = nullptr;
    Group trustedGroup;
    Group clientGroup;
    CertManager manager;
};

} // namespace ombrel::cert::ui
