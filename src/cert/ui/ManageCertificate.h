#pragma once

#include "cert/KeyStore.h"
#include "messagebox/ui/DialogBase.h"

#include <QString>

#include <optional>

class QTableView;

namespace ombrel::certhelpers {
class CertificatesContentProvider;
}

namespace ombrel::cert::ui {

// The certificate list of one key store (the trusted store or the client store): its aliases,
// and the actions View, Add (a certificate file under a new alias), Delete, Set Private Key
// (an RSA key in unencrypted PKCS #8 form that belongs to the alias's certificate) and Export
// Private Key.
// Every change is written to the store file at once; the file is replaced only by a complete
// new one, and a change whose write failed is not kept.
//
// The opener constructs the dialog, calls loadStore with a password and opens the dialog only
// when loadStore returned false. Its one button, OK, closes it with DialogBase's OK (0).
class ManageCertificate : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    // The store being managed (one dialog is open at a time). cacertLocation is absent when
    // the opener gave none and the key-store list file names none.
    static inline std::optional<QString> cacertLocation;
    static inline QString cacertType;
    static inline bool serverCert = true;

    // location absent: the trusted (serverCert) or client store's line of the key-store list
    // file. password: the opener's, kept for reference.
    ManageCertificate(QWidget *parentShell, const std::optional<QString> &location, const QString &type,
                      bool serverCert, const std::optional<QString> &password);

    // True when a location is known, from the opener or read from the list file.
    bool getCacertLocation();
    // Loads the store: false when it is loaded and the dialog may open; true when it must not
    // open (missing file, told to the user; unknown type; no password; password prompt
    // cancelled). A password that does not open the store brings up the password prompt.
    bool loadStore(const std::optional<QString> &password);

    // Runs the alias dialog from the proposal until a name the store does not hold is given
    // or the user cancels; the result is in certificateAlias.
    void getKeyStoreName(const QString &proposal, bool nameExists);
    // The file chooser of the actions: a path, or nothing when cancelled.
    std::optional<QString> openFileDialog(const QString &title = QStringLiteral("Open"));
    // The alias proposed for a certificate file: its name up to the first "." unless the
    // name starts with "."; "default" for no name.
    static QString proposeAlias(const QString &path);

    void setTable();
    void displayError(const QString &fullText, const QString &heading, const QString &message);

    std::optional<QString> certificateAlias;
    std::optional<QString> finalPassword;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void viewCertificate();
    void addCertificate();
    void deleteCertificate();
    void setPrivateKey();
    void exportPrivateKey();
    // The selected alias, or nothing after telling the user to select one.
    std::optional<QString> selectedAlias(const QString &request);
    // Writes the changed store to the file and takes it as the store.
    void commit(const KeyStore &changed);
    void information(const QString &title, const QString &text);
    void error(const QString &title, const QString &text);

    QWidget *parentShell;
    std::optional<QString> password;
    std::optional<KeyStore> ks;
    QTableView *table = nullptr;
    certhelpers::CertificatesContentProvider *rows = nullptr;
    bool noPassword = false;
    bool passwordWasWrong = false;
    bool cancelPressed = false;
    bool tableFilled = false;
};

} // namespace ombrel::cert::ui
