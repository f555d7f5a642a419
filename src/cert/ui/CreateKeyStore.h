#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::cert {
class KeyStoreException;
}

namespace ombrel::cert::ui {

// "Create New Keystore": writes a new, empty key store file (name, type, password, folder).
// OK stays disabled until every field is filled in and the password is typed twice alike.
// A missing folder is created after asking; an existing file is replaced only after asking
// or with "Overwrite if exists" ticked, and never before the new file is complete. The
// folder joins the locations that the folder field offers for the rest of the run.
class CreateKeyStore : public QDialog
{
    Q_OBJECT

public:
    explicit CreateKeyStore(QWidget *parentShell);

    // Writes the file; fails with KeyStoreException. A question answered No ends it quietly.
    void createKeyStore();
    void dialogChanged();
    // Reports a failure of createKeyStore: closes the parent window, then shows the error.
    void displayError(const KeyStoreException &failure, const QString &heading, const QString &message);

    void accept() override;

    QString errorHeading;
    QString errorMessage;

private:
    void browse();
    bool askYesNo(int icon, const QString &title, const QString &text);

    QLineEdit *retypePassword;
    QLineEdit *keystorePassword;
    QComboBox *keystoreType;
    QLineEdit *keystoreLocation;
    QLineEdit *keystoreName;
    QWidget *parentShell;
    QLabel *label;
    QPushButton *okButton;
    QCheckBox *overwriteIfExistsButton;
};

} // namespace ombrel::cert::ui
