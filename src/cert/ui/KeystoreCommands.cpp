#include "KeystoreCommands.h"

#include "CertManagerWindow.h"
#include "ManageCertificate.h"

#include "cert/CertManager.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EncrypterException.h"

#include <QGuiApplication>
#include <QScreen>

namespace ombrel::cert::ui {

namespace {

using singletons::ReadWriteFileSingleton;

void keystoreCommandsPrepare()
{
    CertManager::createDefaultKeyStore();
    CertManager::getCacertTypeAndLocation();
}

void keystoreCommandsOpen(QWidget *parent, bool trusted)
{
    keystoreCommandsPrepare();
    QString password;
    try {
        password = trusted ? ReadWriteFileSingleton::getServerKeyStorePassword()
                           : ReadWriteFileSingleton::getClientKeyStorePassword();
    } catch (const util::encrypter::EncrypterException &) {
        password = trusted ? preferences::Preferences::defaultServerKeyStorePassword()
                           : preferences::Preferences::defaultClientKeyStorePassword();
    }
    const std::optional<QString> location =
        trusted ? CertManager::serverCacertLocationStatic : CertManager::clientCacertLocationStatic;
    const std::optional<QString> type = trusted ? CertManager::serverCacertTypeStatic : CertManager::clientCacertTypeStatic;
    ManageCertificate dialog(parent, location, type.value_or(CertManager::OMBREL_CERTIFICATE_TYPE), trusted, password);
    dialog.setSizeGripEnabled(true);
    if (!dialog.loadStore(password))
        dialog.exec();
}

} // namespace

void KeystoreCommands::manageServerCertificates(QWidget *parent)
{
    keystoreCommandsOpen(parent, true);
}

void KeystoreCommands::manageClientCertificates(QWidget *parent)
{
    keystoreCommandsOpen(parent, false);
}

void KeystoreCommands::manageKeystores()
{
    keystoreCommandsPrepare();
    CertManagerWindow window;
    window.resize(500, 598);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.run();
}

} // namespace ombrel::cert::ui
