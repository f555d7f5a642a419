#include "ConnectionCommands.h"

#include "AutoConnectDialog.h"
#include "ConnectionDialogWindow.h"
#include "LdapConnectionWizard.h"
#include "messagebox/ui/DialogAnswer.h"

#include "asn1/BigInteger.h"
#include "browser/OmbrelBrowser.h"
#include "cert/ui/CertViewer.h"
#include "certhelpers/X509Certificate.h"
#include "connection/ConnectionDO.h"
#include "connection/ConnectionNames.h"
#include "connection/OmbrelConnection.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/RebindDialog.h"
#include "preferences/ui/ConnectionPreferences.h"
#include "progressmonitor/ui/CreateConnectionBottomProgress.h"
#include "progressmonitor/ui/RefereshConnection.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/ConnectionsTable.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QComboBox>

namespace ombrel::connection::ui {

using messagebox::Messages;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

QWidget *activeWindowOr(QWidget *fallback)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : fallback;
}

} // namespace

void openNewConnectionWizard(QWidget *parent)
{
    // The wizard is not modal: the main window and the open tabs stay usable while it is
    // open. The command still returns only once the wizard has closed. The wizard lives on
    // the heap: closing its parent meanwhile deletes it and ends the wait.
    QPointer<LdapConnectionWizard> wizard = new LdapConnectionWizard(parent);
    wizard->setWindowModality(Qt::NonModal);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop wait;
    QObject::connect(wizard, &QDialog::finished, &wait, &QEventLoop::quit);
    QObject::connect(wizard, &QObject::destroyed, &wait, &QEventLoop::quit);
    wizard->show();
    wait.exec();
    if (wizard)
        wizard->deleteLater();
}

void reconnectCurrent(QWidget *parent)
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        return;
    progressmonitor::ui::RefereshConnection::run(activeWindowOr(parent), browser, {.showDialog = true, .connectionDO = nullptr, .fromAction = false});
}

void currentConnectionProperties(QWidget *parent)
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    if (!browser || !browser->getConnectionDO())
        return;
    preferences::ui::ConnectionPreferences dialog(activeWindowOr(parent), browser->getConnectionDO());
    if (messagebox::ui::execConfirmed(dialog))
        ReadWriteFileSingleton::serializePreferences();
}

void showServerCertificate(QWidget *parent)
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    if (!browser || browser->cert().isEmpty())
        return;
    const auto certificate = certhelpers::X509Certificate::fromData(browser->cert());
    const QString title = certificate.getSubjectX500Principal() + QStringLiteral(" (")
                          + asn1::BigInteger::fromTwosComplement(certificate.getSerialNumber()).toString()
                          + QLatin1Char(')');
    cert::ui::CertViewer viewer(parent, certificate, title);
    viewer.exec();
}

QString connectToDomainController(QWidget *parent, const QString &chosen)
{
    if (chosen == QLatin1String("--Domain Controllers--")) {
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Select a Domain Controller"),
                                    QStringLiteral("Please Select a Domain Controller to connect"));
        return chosen;
    }
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    if (!browser || !browser->getConnectionDO())
        return chosen;
    auto copy = browser->getConnectionDO()->clone();
    copy->setHostName(chosen);
    progressmonitor::ui::RefereshConnection::run(activeWindowOr(parent), browser,
                                                 {.showDialog = true, .connectionDO = copy, .fromAction = true});
    const auto definition = browser->getConnectionDO();
    return definition ? definition->getHostName() : chosen;
}

void connectToLoggedOnDomain(QWidget *parent)
{
    AutoConnectDialog::offer(parent, AutoConnectDialog::Entry::WelcomeLink);
}

void openSavedConnection(QWidget *parent, const std::shared_ptr<ConnectionDO> &definition)
{
    if (!definition)
        return;
    progressmonitor::ui::CreateConnectionBottomProgress window(activeWindowOr(parent), definition);
    window.start();
    window.exec();
}

void copyConnection(const std::shared_ptr<ConnectionDO> &definition)
{
    if (definition)
        OmbrelMainApp::setCopyConnectionDO(definition->clone());
}

std::shared_ptr<ConnectionDO> pasteConnection()
{
    const auto held = OmbrelMainApp::getCopyConnectionDO();
    if (!held)
        return nullptr;
    QStringList names;
    for (const auto &c : ReadWriteFileSingleton::getConnectionList())
        if (c)
            names << c->getConnectionName();
    auto copy = held->clone();
    copy->setConnectionName(ConnectionNames::pasteName(held->getConnectionName(), names));
    ReadWriteFileSingleton::saveConnectionToFile(copy);
    return copy;
}

bool deleteConnection(const std::shared_ptr<ConnectionDO> &definition)
{
    if (!definition)
        return false;
    const QString name = definition->getConnectionName();
    const int answer = Messages::current()->ask(QStringLiteral("Delete Confirmation"),
                                                QStringLiteral("Are you sure to delete the connection\" ") + name
                                                    + QLatin1Char('"'),
                                                {QStringLiteral("Yes"), QStringLiteral("No")});
    if (answer != 0)
        return false;
    auto &list = ReadWriteFileSingleton::preferences().connectionsVector;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->getConnectionName() == name) {
            list.removeAt(i);
            break;
        }
    }
    ReadWriteFileSingleton::serializePreferences();
    return true;
}

bool editConnection(QWidget *parent, const std::shared_ptr<ConnectionDO> &definition)
{
    if (!definition)
        return false;
    preferences::ui::ConnectionPreferences dialog(activeWindowOr(parent), definition);
    if (!messagebox::ui::execConfirmed(dialog))
        return false;
    ReadWriteFileSingleton::serializePreferences();
    return true;
}

void registerConnectionCommands()
{
    using shell::ui::registerCommand;
    registerCommand(commands::newConnection, [](OmbrelMainAppWindow &w) { openNewConnectionWizard(&w); });
    registerCommand(commands::openConnection, [](OmbrelMainAppWindow &w) { ConnectionDialogWindow::openDialog(&w); });
    registerCommand(commands::reconnect, [](OmbrelMainAppWindow &w) { reconnectCurrent(&w); });
    registerCommand(commands::reconnectTab, [](OmbrelMainAppWindow &w) { reconnectCurrent(&w); });
    registerCommand(commands::connectionProperties, [](OmbrelMainAppWindow &w) { currentConnectionProperties(&w); });
    registerCommand(commands::serverCertificate, [](OmbrelMainAppWindow &w) { showServerCertificate(&w); });
    registerCommand(commands::connectToDomain, [](OmbrelMainAppWindow &w) { connectToLoggedOnDomain(&w); });
    registerCommand(commands::connectDomainController, [](OmbrelMainAppWindow &w) {
        QComboBox *controllers = w.domainControllerCombo();
        if (!controllers)
            return;
        const QString shown = connectToDomainController(&w, controllers->currentText());
        controllers->setEditText(shown);
        if (!controllers->isEditable()) {
            const int index = controllers->findText(shown);
            if (index >= 0)
                controllers->setCurrentIndex(index);
        }
    });
    registerCommand(commands::rebind, [](OmbrelMainAppWindow &w) {
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        if (!browser)
            return;
        messagebox::ui::RebindDialog dialog(activeWindowOr(&w), browser->getConnectionDO(), browser->getConn());
        dialog.exec();
    });
    // A tab without a session gets a new one through the reconnect window when the UI thread
    // asks; a worker renews it without a window (a window cannot be built there).
    OmbrelMainApp::setReconnector([](const OmbrelMainApp::BrowserPtr &browser) {
        if (util::isUiThread()) {
            progressmonitor::ui::RefereshConnection::run(OmbrelMainAppWindow::instance(), browser, {});
            return;
        }
        try {
            OmbrelConnection().refreshBrowser(browser);
        } catch (const std::exception &e) {
            qCWarning(util::lcShown).noquote() << e.what();
            browser->setConn(nullptr);
            messagebox::ErrorStatus::report(QStringLiteral("Connection Error"), e, nullptr,
                                            QStringLiteral("Connection Error"));
        }
    });
}

namespace {

// The commands of the Connections pane's list (shell/ui/ConnectionsTable), installed when the
// widget library loads.
[[maybe_unused]] const bool connectionsTableCommandsInstalled = [] {
    shell::ui::ConnectionsTable::Commands &commands = shell::ui::ConnectionsTable::commands();
    commands.newConnection = [](QWidget *parent) { openNewConnectionWizard(parent); };
    commands.open = [](QWidget *parent, const std::shared_ptr<ConnectionDO> &definition) {
        openSavedConnection(parent, definition);
    };
    commands.copy = [](const std::shared_ptr<ConnectionDO> &definition) { copyConnection(definition); };
    commands.paste = [] { return pasteConnection(); };
    commands.remove = [](const std::shared_ptr<ConnectionDO> &definition) { return deleteConnection(definition); };
    commands.edit = [](QWidget *parent, const std::shared_ptr<ConnectionDO> &definition) {
        return editConnection(parent, definition);
    };
    return true;
}();

} // namespace

} // namespace ombrel::connection::ui
