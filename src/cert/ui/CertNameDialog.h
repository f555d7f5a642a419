#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::cert::ui {

// "Enter Certificate Alias": the name under which a certificate is added to a key store.
// The dialog does not look into the store; the caller opens it again with errorLabel set
// when the name is taken. OK (0) and Cancel (1) are DialogBase's return codes.
class CertNameDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    CertNameDialog(QWidget *parentShell, bool errorLabel, const QString &name = QString());

    // The alias: the name given, then the text of the field while it is not empty.
    QString certNameString() const { return m_certNameString; }

private:
    void checkInput();

    QLineEdit *certName;
    QString m_certNameString;
    QPushButton *okButton;
    bool errorLabel;
};

} // namespace ombrel::cert::ui
