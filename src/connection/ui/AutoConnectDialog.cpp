/*
 * Looks up the logged-on user's domain, DN and controller and, when domain and DN are known,
 * offers a modal window that connects to that domain. offer() passes the identity to
 * definitionFor(), which picks or builds the definition; the constructor fills the fields from
 * both and starts a second look-up that replaces the host entries. createConnection() writes the
 * fields back into that shared definition and opens it; its callback saves a new definition, shows
 * the browser and closes the window. m_connecting spans the attempt and decides whether reject()
 * and the destructor cancel the job.
 */
#include "AutoConnectDialog.h"

#include "ConnectionOpener.h"

#include "connection/ConnectionDO.h"
#include "jacob/WinFunctions.h"
#include "messagebox/Messages.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/UiThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::connection::ui {

using messagebox::Messages;
using singletons::ReadWriteFileSingleton;

namespace {

const QString domainNotFoundText =
    QStringLiteral("This computer must be connected to a domain in order to use auto option.\nPlease use New "
                   "Connection button on the tool bar to create a new connection");

} // namespace

// The parameter connectionDO is moved from in the initialiser list, so the body must go through
// this->connectionDO; the bare name there is the emptied parameter. The widgets are created
// without a parent and get one when the layouts below take them in.
AutoConnectDialog::AutoConnectDialog(QWidget *parent, std::shared_ptr<ConnectionDO> connectionDO, bool notFound,
                                     const Identity &identity)
    : QDialog(parent),
      connectionDO(std::move(connectionDO)),
      notFound(notFound),
      m_identity(identity),
      m_title(new QLabel),
      m_message(new QLabel),
      m_host(new QComboBox),
      m_user(new QComboBox),
      m_password(new QLineEdit),
      m_savePassword(new QCheckBox(QStringLiteral("Save Password"))),
      m_dontShow(new QCheckBox(QStringLiteral("Don't show this next time"))),
      pleaseWaitLabel(new QLabel),
      progressBar(new QProgressBar),
      m_connect(nullptr),
      m_sslConnect(nullptr)
{
    setObjectName(QStringLiteral("AutoConnectDialog"));
    setWindowTitle(QStringLiteral("Connect to Domain"));
    setSizeGripEnabled(true);
    resize(650, 400);
    m_title->setObjectName(QStringLiteral("title"));
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_host->setObjectName(QStringLiteral("hostNameText"));
    m_user->setObjectName(QStringLiteral("userDnText"));
    m_user->setEditable(true);
    m_password->setObjectName(QStringLiteral("passwordText"));
    m_password->setEchoMode(QLineEdit::Password);
    pleaseWaitLabel->setObjectName(QStringLiteral("pleaseWaitLabel"));
    progressBar->hide();
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setText(QStringLiteral("Connect to ") + m_identity.domainName + QLatin1Char('?'));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Hostname/Domain:"), m_host);
    form->addRow(QStringLiteral("User DN:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QString(), m_savePassword);
    layout->addLayout(form);
    layout->addWidget(m_dontShow);
    layout->addWidget(pleaseWaitLabel);
    layout->addWidget(progressBar);
    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox;
    m_connect = buttons->addButton(QStringLiteral("Connect"), QDialogButtonBox::ActionRole);
    m_connect->setDefault(true);
    m_connect->setToolTip(QStringLiteral("Click here to connect on default port 389"));
    m_sslConnect = buttons->addButton(QStringLiteral("  Connect Using SSL/TLS  "), QDialogButtonBox::ActionRole);
    m_sslConnect->setToolTip(QStringLiteral("Click here to connect using SSL, Please \nmake sure that directory is "
                                            "configured to accept SSL \nconnection and is listening for SSL connection "
                                            "on port 636"));
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_connect, &QPushButton::clicked, this, [this] { createConnection(false); });
    connect(m_sslConnect, &QPushButton::clicked, this, [this] { createConnection(true); });
    connect(cancel, &QPushButton::clicked, this, &AutoConnectDialog::reject);

    // Host entries: the proposed host (or the domain when none is proposed) and the
    // controller the user is logged on to.
    const QString hostName = this->connectionDO->getHostName().isNull() ? QString() : this->connectionDO->getHostName();
    if (!hostName.isEmpty() && hostName == m_identity.loggedOnDC)
        m_host->addItem(hostName);
    else if (hostName.isEmpty())
        m_host->addItem(m_identity.domainName);
    else
        m_host->addItems({hostName, m_identity.loggedOnDC});
    // With no host in the definition the box holds only the domain name. loggedOnDC is overwritten
    // with it, so the message below and the controller look-up use the name that is on screen.
    if (hostName.isEmpty()) {
        m_host->setCurrentIndex(0);
        m_identity.loggedOnDC = m_host->currentText();
    } else {
        m_host->setCurrentText(hostName);
    }
    const QString userDN = this->connectionDO->getBindDN();
    if (m_identity.userDN.isEmpty() || m_identity.userDN == userDN)
        m_user->addItem(userDN);
    else
        m_user->addItems({userDN, m_identity.userDN});
    m_user->setCurrentText(userDN);
    // A saved password that cannot be read is only logged: the field stays empty, both connect
    // buttons start disabled, and the user can still type one.
    try {
        const QString saved = this->connectionDO->getSavedPassword();
        if (!saved.isEmpty())
            m_password->setText(saved);
    } catch (const std::exception &e) {
        qCWarning(util::lcMessage).noquote() << e.what();
    }
    m_savePassword->setChecked(this->connectionDO->isSavePassword());
    m_message->setText(shell::StaticVersion::productDisplayName
                       + QStringLiteral(" has detected that you are currently logged to ") + m_identity.loggedOnDC
                       + QStringLiteral(". Please select a host/DC, enter password and click connect."));
    // Connected after the saved password is filled in, so that filling it does not replace the
    // greeting with userDialogChanged()'s text. The first state of the buttons therefore has to be
    // set by hand below.
    connect(m_password, &QLineEdit::textChanged, this, [this] { userDialogChanged(); });
    // The box is phrased negatively, so the preference takes the inverse. It changes on each
    // toggle, whichever way the window is closed later.
    connect(m_dontShow, &QCheckBox::toggled, this,
            [](bool checked) { ReadWriteFileSingleton::preferences().variable_6 = !checked; });
    const bool havePassword = !m_password->text().isEmpty();
    m_connect->setEnabled(havePassword);
    m_sslConnect->setEnabled(havePassword);
    m_password->setFocus();
    populateHostNameWithDCS();
}

AutoConnectDialog::~AutoConnectDialog()
{
    // reject() keeps the window open during a connect, so this covers a dialog destroyed without
    // going through it.
    if (m_monitor && m_connecting)
        m_monitor->cancel();
}

// Also run by the connect callback, where it re-enables the buttons createConnection() switched
// off, provided a password is still there. Any character counts, a blank included.
void AutoConnectDialog::userDialogChanged()
{
    const bool empty = m_password->text().isEmpty();
    m_message->setText(empty ? QStringLiteral("Please enter password")
                             : QStringLiteral("Click the 'Connect' button to connect"));
    m_message->setStyleSheet(empty ? QStringLiteral("color: red") : QString());
    m_connect->setEnabled(!empty);
    m_sslConnect->setEnabled(!empty);
}

QStringList AutoConnectDialog::controllerNames(const QList<QStringList> &rows, const QString &loggedOnDC)
{
    // The suffix starts at the first dot and includes it: "dc1.corp.example" gives dot 3 and
    // ".corp.example". A name without a dot gives an empty suffix.
    const qsizetype dot = loggedOnDC.indexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : loggedOnDC.mid(dot);
    QStringList names;
    for (const QStringList &row : rows)
        for (const QString &value : row)
            names << jacob::WinFunctions::controllerNameFromPath(value, suffix);
    names.sort();
    return names;
}

void AutoConnectDialog::populateHostNameWithDCS()
{
    progressBar->show();
    progressBar->setRange(0, 5);
    progressBar->setValue(2);
    pleaseWaitLabel->setText(QStringLiteral("Retrieving Domain Controller Names, Please wait..."));
    m_listing = true;
    // Copied so that the worker does not touch the dialog, which belongs to the UI thread.
    const QString loggedOnDC = m_identity.loggedOnDC;
    // No ReadWithProgress: this window shows the look-up with its own message and progress bar.
    util::runThenCallback(
        this,
        [loggedOnDC]() -> std::optional<QStringList> {
            try {
                return controllerNames(jacob::WinFunctions::getLDAPDC(QString()), loggedOnDC);
            } catch (const std::exception &e) {
                // A failed look-up ends as nullopt, which the callback treats like an empty list:
                // the entries the constructor made stay in place.
                qCWarning(util::lcLdap).noquote() << e.what();
                return std::nullopt;
            }
        },
        [this](std::optional<QStringList> names) {
            m_listing = false;
            if (names && !names->isEmpty()) {
                const QString shown = connectionDO->getHostName();
                m_host->clear();
                m_host->addItems(*names);
                if (shown.isEmpty()) {
                    m_host->setCurrentIndex(0);
                    m_identity.loggedOnDC = m_host->currentText();
                } else {
                    // findText() is case-sensitive by default, so this relies on the host being
                    // lower-case, as definitionFor() and offer() make it. Without a match the
                    // first name stays selected, since addItems() on an emptied box selects index
                    // 0.
                    const int index = m_host->findText(shown);
                    if (index >= 0)
                        m_host->setCurrentIndex(index);
                }
            }
            pleaseWaitLabel->clear();
            progressBar->setValue(0);
            progressBar->hide();
        });
}

std::shared_ptr<ConnectionDO> AutoConnectDialog::definitionFor(const Identity &identity, bool *notFound)
{
    // The name must match the domain exactly, case included. The returned pointer shares the
    // list's object, so what createConnection() sets later is set on that same object.
    for (const auto &c : ReadWriteFileSingleton::getConnectionList()) {
        if (c && c->getConnectionName() == identity.domainName) {
            if (!c->getHostName().isEmpty())
                c->setHostName(c->getHostName().toLower());
            *notFound = false;
            return c;
        }
    }
    *notFound = true;
    // Not in the connection list yet: createConnection() saves it once a browser has been opened,
    // and first replaces port and ssl by the choice of button. The designated initialisers must
    // keep the declaration order of Fields.
    return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
        .connectionName = identity.domainName,
        .hostName = identity.loggedOnDC,
        .baseDn = QStringLiteral(""),
        .port = QStringLiteral("389"),
        .protocol = QStringLiteral("LDAP v3"),
        .bindDN = identity.userDN,
        .password = QString(),
        .entryCountLimit = QStringLiteral("1000"),
        .timeout = QStringLiteral("0"),
        .filter = QStringLiteral("(objectclass=*)"),
        .ssl = false,
        .savePassword = false,
        .enableReferals = true,
        .connectNow = true,
        .never = true,
        .simpleAuthentication = true,
        .anonymousReferrals = true});
}

void AutoConnectDialog::offer(QWidget *parent, Entry entry)
{
    // Turns null if the parent is deleted while the look-up runs, so the dialog is never handed a
    // dangling parent.
    QPointer<QWidget> guard(parent);
    auto *context = parent ? static_cast<QObject *>(parent) : qApp;
    const auto read = []() -> Identity {
        Identity identity;
        // The calls run in order, so an exception leaves its own field and the later ones empty. A
        // failure at the user DN ends the offer. One at the controller does not: a newly made
        // definition then has an empty host, and the window lists the domain name instead.
        try {
            identity.domainName = jacob::WinFunctions::getDomainName().value_or(QString());
            identity.userDN = jacob::WinFunctions::getUserFullDNOfLoggedInUser().value_or(QString());
            identity.loggedOnDC = jacob::WinFunctions::getLoggedOnDomainController().value_or(QString()).toLower();
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap).noquote() << e.what();
        }
        return identity;
    };
    const auto offerFor = [guard, entry](Identity identity) {
        if (identity.domainName.isEmpty() || identity.userDN.isEmpty()) {
            if (entry == Entry::WelcomeLink)
                Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Domain not found"),
                                            domainNotFoundText);
            return;
        }
        bool notFound = false;
        const auto definition = definitionFor(identity, &notFound);
        AutoConnectDialog dialog(guard, definition, notFound, identity);
        dialog.exec();
    };
    if (entry == Entry::StartUp) {
        // At start-up no one has asked yet: the look-up runs quietly, and the window offers
        // itself when it has ended.
        util::runThenCallback(context, read, offerFor);
        return;
    }
    // The link's look-up shows the progress window and its Cancel once it takes a moment.
    progressmonitor::runReadWithProgress(parent, {.title = QStringLiteral("Connect to Domain")}, read, offerFor);
}

void AutoConnectDialog::createConnection(bool ssl)
{
    if (m_connecting)
        return;
    ConnectionDO &d = *connectionDO;
    // The button decides both values: Connect gives ssl false and port 389, the SSL button ssl
    // true and port 636, whatever port a saved definition had. These changes stay in the
    // definition even if the connect then fails.
    d.setSsl(ssl);
    d.setPort(ssl ? QStringLiteral("636") : QStringLiteral("389"));
    if (!m_host->currentText().isEmpty() && m_host->currentText() != d.getHostName())
        d.setHostName(m_host->currentText());
    if (!m_user->currentText().isEmpty())
        d.setBindDN(m_user->currentText());
    d.setSavePassword(m_savePassword->isChecked());
    d.setPassword(m_password->text());
    d.setAuthReferrals(true);
    // When this returns true, the window closes without opening or saving anything.
    if (ConnectionOpener::bringToFront(d.getConnectionName())) {
        accept();
        return;
    }
    m_connecting = true;
    m_connect->setEnabled(false);
    m_sslConnect->setEnabled(false);
    m_monitor = ConnectionOpener::open(this, connectionDO, {progressBar, pleaseWaitLabel},
                                       [this](const std::shared_ptr<browser::OmbrelBrowser> &browser) {
                                           // Cleared before accept(), so that neither a later
                                           // reject() nor the destructor cancels a job that has
                                           // ended.
                                           m_connecting = false;
                                           userDialogChanged();
                                           if (!browser)
                                               return;  // the failure has been shown; nothing is saved
                                           // Only a definition newly made by definitionFor() is
                                           // saved here, and only once; a reused one is not
                                           // written back at this point.
                                           if (notFound) {
                                               ReadWriteFileSingleton::saveConnectionToFile(connectionDO);
                                               ReadWriteFileSingleton::sethostNames(connectionDO->getHostName());
                                               notFound = false;
                                           }
                                           ConnectionOpener::showBrowser(browser);
                                           accept();
                                       });
}

void AutoConnectDialog::reject()
{
    // Escape, the close button and Cancel all arrive here. During a connect the first of them only
    // cancels the job; the window stays until the callback clears m_connecting, after which
    // another one closes it.
    if (m_connecting) {
        m_monitor->cancel();
        return;
    }
    QDialog::reject();
}

} // namespace ombrel::connection::ui
