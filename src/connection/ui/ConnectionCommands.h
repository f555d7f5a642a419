#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::connection::ui {

// The connection commands of the main window, the Welcome tab and the Connections pane.
// registerConnectionCommands() plugs them into the window's actions (by action name) and
// installs the reconnect window as the program's reconnect; main() and the tests call it once.
void registerConnectionCommands();

// The command names the Welcome tab and the connection-tab menu run through the registry.
namespace commands {
inline const QString newConnection = QStringLiteral("newConnectionAction");
inline const QString openConnection = QStringLiteral("openConnectionAction");
inline const QString reconnect = QStringLiteral("reconnectAction");
inline const QString rebind = QStringLiteral("rebindAction");
inline const QString reconnectTab = QStringLiteral("Reconnect...");
inline const QString connectionProperties = QStringLiteral("Connection Properties...");
inline const QString serverCertificate = QStringLiteral("sslToolItem");
inline const QString connectToDomain = QStringLiteral("connectToDomainAction");
inline const QString connectDomainController = QStringLiteral("connectDomainControllerAction");
} // namespace commands

// New Connection: the wizard over the main window; returns when it has closed.
void openNewConnectionWizard(QWidget *parent);
// Reconnect: the reconnect window for the tab in front.
void reconnectCurrent(QWidget *parent);
// Connection Properties... of the tab in front.
void currentConnectionProperties(QWidget *parent);
// The server certificate of the tab in front in the certificate viewer.
void showServerCertificate(QWidget *parent);
// "Connect..": moves the tab in front to the chosen controller; the caption entry
// "--Domain Controllers--" is refused with a message. Returns the host the tab's definition
// names afterwards (the text the controller list then shows).
QString connectToDomainController(QWidget *parent, const QString &chosen);
// Connect to the logged-on domain: the directory-integration layer names the domain, the
// user and the controller; then the "Connect to Domain" dialog opens.
void connectToLoggedOnDomain(QWidget *parent);

// Connections pane: open (behind the progress window), copy, paste, delete, properties.
void openSavedConnection(QWidget *parent, const std::shared_ptr<ConnectionDO> &definition);
void copyConnection(const std::shared_ptr<ConnectionDO> &definition);
// Stores a copy of the held definition under the first free "Copy of ..." name; returns it
// (empty when nothing is held).
std::shared_ptr<ConnectionDO> pasteConnection();
// Asks "Delete Confirmation"; true when the definition was taken out of the settings (which
// are written at once).
bool deleteConnection(const std::shared_ptr<ConnectionDO> &definition);
// The properties dialog for a saved definition; true after OK.
bool editConnection(QWidget *parent, const std::shared_ptr<ConnectionDO> &definition);

} // namespace ombrel::connection::ui
