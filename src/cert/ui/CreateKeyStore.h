#pragma once

#include "messagebox/ui/DialogBase.h"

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
//
// OK that ends without a failure closes the dialog with OK (0); Cancel closes it with
// Cancel (1), writing nothing. A failure is reported over this dialog, which stays open
// with everything typed so that the user can correct it or cancel; the window that
// opened it is left alone.
class CreateKeyStore : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    explicit CreateKeyStore(QWidget *parentShell);

    // Writes the file; fails with KeyStoreException. A question answered No ends it quietly.
    void createKeyStore();
    void dialogChanged();
    // Reports a failure of createKeyStore in the error dialog, over this dialog.
    void displayError(const KeyStoreException &failure, const QString &heading, const QString &message);

    void accept() override;

protected:
    void buttonPressed(int id) override;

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
