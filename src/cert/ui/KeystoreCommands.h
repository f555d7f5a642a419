#pragma once

class QWidget;

namespace ombrel::cert::ui {

// The main window's three key-store commands. Each first makes sure the settings folder and
// the default stores exist (a fresh profile works) and reads the key-store list file.
class KeystoreCommands
{
public:
    // The certificate list of the trusted store, opened with its stored password.
    static void manageServerCertificates(QWidget *parent);
    // The certificate list of the client store, opened with its stored password; a missing
    // store is reported ("Invalid Keystore" / "Keystore does not exist") and nothing opens.
    static void manageClientCertificates(QWidget *parent);
    // The "Keystore and Certificates Management Utility" window (500 x 598, centred);
    // returns when it is closed.
    static void manageKeystores();
};

} // namespace ombrel::cert::ui
