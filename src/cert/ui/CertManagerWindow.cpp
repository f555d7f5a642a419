/*
 * Edits the location and type of two key stores, and hands the selected store to dialogs that
 * change its password or list its certificates. Construction prepares the type list, builds both
 * groups of fields with the same code, then fills them from the key-store list file; from there on
 * the widgets hold the state, and each command reads paths and types from them when it is clicked.
 * The path and type choices reach the list file through OK alone, which closes the window once the
 * write succeeds. Closing emits a signal, and that signal ends the nested event loop a caller may
 * be waiting in.
 */
#include "CertManagerWindow.h"

#include "CreateKeyStore.h"
#include "ManageCertificate.h"
#include "PasswordChangeDialog.h"
#include "messagebox/ui/DialogAnswer.h"

#include "cert/KeyStoreException.h"

#include "messagebox/ui/DialogImages.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EncrypterException.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ombrel::cert::ui {

using preferences::Preferences;
using shell::StaticVersion;
using singletons::ReadWriteFileSingleton;

namespace {

// A push button that looks and acts like a link.
QPushButton *link(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    // The disabled rule gives the link a muted colour; without it the fixed link colour would also
    // apply while the button is off, and the user could not see that it no longer reacts.
    button->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; "
                                         "border: none; text-align: left; padding: 0px; }"
                                         "QPushButton:disabled { color: palette(mid); }"));
    return button;
}

} // namespace

// The order matters here. The type list has to be filled before createGroup runs, because the
// groups copy it into their combo boxes, and the fields have to exist before getCacertLocation
// writes into them at the end.
CertManagerWindow::CertManagerWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Keystore and Certificates Management Utility"));
    setWindowIcon(messagebox::ui::DialogImages::icon(QStringLiteral("images/Certificate_16x16.gif")));
    createMenuManager();

    CertManager::createDefaultKeyStore();
    CertManager::keyList = CertManager::setupKeyList({});

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(createGroup(QStringLiteral("Trusted CA/Server Keystore"), QStringLiteral("CA/Server Keystore:"),
                                  QStringLiteral("Manage Trusted Server Certificates"), true, trustedGroup));
    layout->addWidget(createGroup(QStringLiteral("Client's Private Keystore"), QStringLiteral("Client Keystore        "),
                                  QStringLiteral("Manage Your Own Private Keys and Certificates"), false, clientGroup));
    // These four pointers name the same widgets as the two groups. getCacertLocation and okPressed
    // go through them, while the password and certificate commands go through the groups, so both
    // must keep pointing to the same fields.
    serverKeystoreText = trustedGroup.text;
    serverKeystoreType = trustedGroup.type;
    clientKeystoreText = clientGroup.text;
    clientKeystoreType = clientGroup.type;
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("    OK    "), central);
    auto *cancel = new QPushButton(QStringLiteral("   Cancel   "), central);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setCentralWidget(central);
    connect(ok, &QPushButton::clicked, this, &CertManagerWindow::okPressed);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // The size is set before the move because rect() is used for centring. On a free area of 1920
    // by 1040 at the origin, the centre is (959, 519) and that of the 500 by 598 window is (249,
    // 298), so the window goes to (710, 221). Without a primary screen the position is left to the
    // platform.
    resize(500, 598);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    getCacertLocation();
}

// Builds one box of fields and links and stores its widgets in the given group. The trusted flag
// selects the object names, the group read by the password command and the passwords used for the
// certificate list. The handlers keep pointers into this window, so the group passed must be the
// member that matches the flag.
QWidget *CertManagerWindow::createGroup(const QString &title, const QString &caption, const QString &certificatesLink,
                                        bool trusted, Group &group)
{
    auto *box = new QGroupBox(title, this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(caption, box), 0, 0);
    group.text = new QLineEdit(box);
    group.text->setObjectName(trusted ? QStringLiteral("serverKeystoreText") : QStringLiteral("clientKeystoreText"));
    grid->addWidget(group.text, 0, 1);
    auto *browseButton = new QPushButton(QStringLiteral("Browse.."), box);
    browseButton->setObjectName(trusted ? QStringLiteral("serverBrowse") : QStringLiteral("clientBrowse"));
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Keystore Type:"), box), 1, 0);
    group.type = new QComboBox(box);
    group.type->setObjectName(trusted ? QStringLiteral("serverKeystoreType") : QStringLiteral("clientKeystoreType"));
    // An editable box can show a type that is not in the list, such as one read from the list file
    // or typed by the user. NoInsert keeps such text out of the offered entries when Enter is
    // pressed.
    group.type->setEditable(true);
    group.type->setInsertPolicy(QComboBox::NoInsert);
    group.type->addItems(CertManager::keyList);
    if (!CertManager::keyList.isEmpty())
        group.type->setCurrentIndex(0);
    grid->addWidget(group.type, 1, 1);
    group.setPassword = link(QStringLiteral("Set Keystore password"), box);
    group.setPassword->setObjectName(trusted ? QStringLiteral("serverSetPassword") : QStringLiteral("clientSetPassword"));
    grid->addWidget(group.setPassword, 2, 1);
    QPushButton *certificates = link(certificatesLink, box);
    grid->addWidget(certificates, 3, 1);
    grid->setColumnStretch(1, 1);

    // The handlers run long after this method has returned, so they capture copies of the widget
    // pointers and not the reference parameter.
    QLineEdit *text = group.text;
    QPushButton *setPassword = group.setPassword;
    connect(browseButton, &QPushButton::clicked, this, [this, text] { browse(text); });
    connect(group.type, &QComboBox::textActivated, this, [setPassword](const QString &type) {
        // A "KSE" store's password is not changed here; the link stays off once chosen.
        if (type == QLatin1String("KSE"))
            setPassword->setEnabled(false);
    });
    // Points to the member, which lives as long as the window. Path and type are therefore read at
    // the time of the click and include edits that have not been saved with OK.
    const Group *which = trusted ? &trustedGroup : &clientGroup;
    connect(group.setPassword, &QPushButton::clicked, this, [this, which] { setKeystorePassword(*which); });
    if (trusted) {
        connect(certificates, &QPushButton::clicked, this, [this] {
            manageCertificates(true, savedServerPassword(), savedServerPassword());
        });
    } else {
        connect(certificates, &QPushButton::clicked, this, [this] {
            manageCertificates(false, Preferences::defaultClientKeyStorePassword(),
                               Preferences::defaultClientKeyStorePassword());
        });
    }
    return box;
}

void CertManagerWindow::createMenuManager()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    newKeystoreAction = file->addAction(QStringLiteral("New Keystore.."));
    closeAction = file->addAction(QStringLiteral("Close"));
    QMenu *certificates = menuBar()->addMenu(QStringLiteral("Manage Certificates"));
    manageServerCertificatesAction = certificates->addAction(QStringLiteral("Manage Server Certificates"));
    manageClientCertificatesAction = certificates->addAction(QStringLiteral("Manage Client Certificates"));
    helpAction = menuBar()->addAction(QStringLiteral("Help"));

    connect(newKeystoreAction, &QAction::triggered, this, [this] {
        CreateKeyStore dialog(this);
        dialog.exec();
    });
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    connect(manageServerCertificatesAction, &QAction::triggered, this, [this] {
        manageCertificates(true, savedServerPassword(), Preferences::defaultServerKeyStorePassword());
    });
    connect(manageClientCertificatesAction, &QAction::triggered, this, [this] {
        manageCertificates(false, savedClientPassword(), Preferences::defaultClientKeyStorePassword());
    });
    connect(helpAction, &QAction::triggered, this,
            [this] { shell::ui::HelpLinks::openHelpUrl(QStringLiteral("certificatemanagementutility.html"), this); });
}

// Blocks the caller in a local event loop without making the window modal. The signal is connected
// before the window is shown, so that no close can be missed; the connection ends with the loop
// object when this returns.
void CertManagerWindow::run()
{
    QEventLoop loop;
    connect(this, &CertManagerWindow::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void CertManagerWindow::keyPressEvent(QKeyEvent *event)
{
    // A main window has no Escape of its own; here it is Cancel, which leaves the list file
    // as it was. Keys a field or list takes for itself never reach this.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The base class decides first, since an event it ignored leaves the window open. The signal must
// follow every accepted close, because run() has no other way to end its loop.
void CertManagerWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}

// The list file is read by position: trusted path, client path, trusted type, client type, the
// order in which okPressed hands them to writeCacertLocation. With a file of two lines both paths
// are taken from it and both types stay as they are. Changing the order in one place would swap
// the stores in the other.
bool CertManagerWindow::getCacertLocation()
{
    const auto showDefaults = [this] {
        serverKeystoreText->setText(StaticVersion::servercacert());
        clientKeystoreText->setText(StaticVersion::clientcacert());
    };
    if (!QFileInfo::exists(StaticVersion::propFileName())) {
        showDefaults();
        return false;
    }
    QStringList lines;
    try {
        lines = CertManager::readListFile(StaticVersion::propFileName());
    } catch (const KeyStoreException &) {
        showDefaults();
        clientKeystoreType->setCurrentText(CertManager::OMBREL_CERTIFICATE_TYPE);
        return false;
    }
    // A line the file lacks shows the default path, or leaves the type list at its first entry.
    serverKeystoreText->setText(lines.size() > 0 ? lines[0] : StaticVersion::servercacert());
    clientKeystoreText->setText(lines.size() > 1 ? lines[1] : StaticVersion::clientcacert());
    if (lines.size() > 2)
        serverKeystoreType->setCurrentText(lines[2]);
    if (lines.size() > 3)
        clientKeystoreType->setCurrentText(lines[3]);
    return true;
}

// The chooser starts at the current path when there is one. Cancelling leaves the field untouched,
// and a chosen path is shown with the platform's separators, for example C:\\keys\\store in place
// of C:/keys/store on Windows.
void CertManagerWindow::browse(QLineEdit *text)
{
    QFileDialog chooser(this, QStringLiteral("Please select a Keystore to open"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters({QStringLiteral("All Files (*.*)")});
    if (!text->text().isEmpty())
        chooser.selectFile(text->text());
    if (messagebox::ui::execConfirmed(chooser) && !chooser.selectedFiles().isEmpty())
        text->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
}

// The store is first opened with the old password, and a load that yields no store ends the
// command before anything is written. The loaded content is then saved to the same path under the
// new password, so the path is read once and used for both steps.
void CertManagerWindow::setKeystorePassword(const Group &group)
{
    PasswordChangeDialog dialog(this);
    if (!messagebox::ui::execConfirmed(dialog))
        return;
    const QString location = group.text->text();
    const auto store = manager.loadStore(location, group.type->currentText(), dialog.oldPasswordString());
    if (!store)
        return;
    manager.saveStoreWithNewPassword(location, *store, dialog.newPasswordString());
}

// Handles the links and the menu commands for both stores. The handed password goes to the dialog
// itself, the load password is the one tried for opening the store. A true result from loadStore
// means that the list is not shown, and an empty path ends the command without a message.
void CertManagerWindow::manageCertificates(bool trusted, const std::optional<QString> &handedPassword,
                                           const QString &loadPassword)
{
    const Group &group = trusted ? trustedGroup : clientGroup;
    if (group.text->text().isEmpty())
        return;
    ManageCertificate dialog(this, group.text->text(), group.type->currentText(), trusted, handedPassword);
    if (!dialog.loadStore(loadPassword))
        dialog.exec();
}

// A saved password that cannot be decrypted is replaced by the default one, so the store can still
// be tried. Other exceptions pass through to the caller.
QString CertManagerWindow::savedServerPassword()
{
    try {
        return ReadWriteFileSingleton::getServerKeyStorePassword();
    } catch (const util::encrypter::EncrypterException &) {
        return Preferences::defaultServerKeyStorePassword();
    }
}

// The client store's counterpart, with the same fallback to its own default.
QString CertManagerWindow::savedClientPassword()
{
    try {
        return ReadWriteFileSingleton::getClientKeyStorePassword();
    } catch (const util::encrypter::EncrypterException &) {
        return Preferences::defaultClientKeyStorePassword();
    }
}

// Both paths are checked before anything is asked, so one warning covers both. With an empty
// trusted path and a missing client file it shows two lines, one for each store, followed by the
// question.
void CertManagerWindow::okPressed()
{
    // The list file tells every later connection where its stores are: a path that names no
    // file is saved only when the user insists.
    QStringList problems;
    // A path of blanks counts as empty. A directory is reported like a missing file, because
    // isFile() is true for files alone.
    const auto check = [&](const QString &path, const QString &store) {
        if (path.trimmed().isEmpty())
            problems << QStringLiteral("The path of the %1 is empty.").arg(store);
        else if (!QFileInfo(path).isFile())
            problems << QStringLiteral("The %1 \"%2\" does not exist.").arg(store, path);
    };
    check(serverKeystoreText->text(), QStringLiteral("trusted key store"));
    check(clientKeystoreText->text(), QStringLiteral("client key store"));
    if (!problems.isEmpty()) {
        QMessageBox warning(QMessageBox::Warning, QStringLiteral("Invalid Keystore"),
                            problems.join(QLatin1Char('\n'))
                                + QStringLiteral("\nConnections will not find a key store there. Save anyway?"),
                            QMessageBox::Yes | QMessageBox::No, this);
        // Saving takes a deliberate Yes: pressing Enter picks No, and every answer other than Yes
        // returns to the window with the fields unchanged.
        warning.setDefaultButton(QMessageBox::No);
        if (warning.exec() != QMessageBox::Yes)
            return;
    }
    // A list file that cannot be written has been told; the window stays open so that the
    // user can try again.
    if (manager.writeCacertLocation(serverKeystoreText->text(), clientKeystoreText->text(),
                                    serverKeystoreType->currentText(), clientKeystoreType->currentText()))
        close();
}

} // namespace ombrel::cert::ui
