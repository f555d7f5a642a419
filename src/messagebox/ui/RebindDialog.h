#pragma once

#include "DialogBase.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::messagebox::ui {

// "Rebind": binds the live session of a connection tab again under the user DN and password
// typed. The DN field starts with the given DN (the entry selected in the tab) or the
// definition's bind DN; the password field always starts empty, and OK is enabled while it
// holds text; Enter in the password field presses OK. OK binds on the UI thread; when the
// bind succeeded and "Save userDN and Password" is ticked, the DN and password go into the
// definition (never after a failed bind). The credentials are first tried on a session of
// their own to the same server, so that credentials the server refuses leave the tab's
// session bound as it was (a refused bind would make it anonymous). The open tab whose
// session it is learns the session's identity after the bind, successful or not (its log
// lines and the status bar name it), and loads its schema when it has none; rebound() tells
// the caller; the tab's log gets "Rebind as <DN> succeeded". The side session of a TLS tab
// accepts exactly the certificate the tab accepted, without asking again. A failed bind is
// shown in the error dialog "Error occured during rebind operation" with the server's reason
// and the identity still in force, and logged; a lost connection is logged and offered the
// reconnect prompt instead, after which OK binds the tab's new session. The dialog
// closes with 0 after a bind the server accepted; after a refused (or cancelled) one it stays
// open with the DN and password as typed, the password selected for another try. Cancel,
// Escape and the close box give 1.
class RebindDialog : public DialogBase
{
    Q_OBJECT
public:
    RebindDialog(QWidget *parent, std::shared_ptr<connection::ConnectionDO> connectionDO,
                 std::shared_ptr<ldap::LDAPConnection> conn, const std::optional<QString> &userDN = std::nullopt);

    // The protocol version of the bind: 2 for "LDAP v2", otherwise 3.
    static int protocolVersion(const QString &protocol);

Q_SIGNALS:
    // The session is now bound as userDN: the tab loads its schema when it has none and the
    // main window shows the DN.
    void rebound(const QString &userDN);

protected:
    void buttonPressed(int id) override;

private:
    // Binds with what is typed; true when the server accepted it.
    bool rebind();

    std::shared_ptr<connection::ConnectionDO> connectionDO;
    std::shared_ptr<ldap::LDAPConnection> conn;
    // The tab whose session conn was when the window opened.
    std::weak_ptr<browser::OmbrelBrowser> m_browser;
    QLineEdit *userDNText;
    QLineEdit *passwordText;
    QCheckBox *savePasswordButton;
};

} // namespace ombrel::messagebox::ui
