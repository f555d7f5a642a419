#include "RebindDialog.h"

#include "DialogImages.h"
#include "ErrorDialog.h"
#include "browser/OmbrelBrowser.h"
#include "cert/AcceptedCertificate.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/SchemaSingleton.h"
#include "log/LogListener.h"
#include "util/LogCategories.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace ombrel::messagebox::ui {

RebindDialog::RebindDialog(QWidget *parent, std::shared_ptr<connection::ConnectionDO> definition,
                           std::shared_ptr<ldap::LDAPConnection> session, const std::optional<QString> &userDN)
    : DialogBase(parent)
    , connectionDO(std::move(definition))
    , conn(std::move(session))
    , m_browser(shell::OmbrelMainApp::browserOfSession(conn))
{
    setWindowTitle(QStringLiteral("Rebind"));
    setWindowIcon(DialogImages::icon(QStringLiteral("images/Bind_16x16.gif")));
    setWindowModality(Qt::ApplicationModal);

    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    auto *intro = new QLabel(QStringLiteral("Please provide UserDN and Password for Rebind"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(280);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("UserDN:")), 1, 0);
    userDNText = new QLineEdit();
    userDNText->setObjectName(QStringLiteral("userDNText"));
    userDNText->setMinimumWidth(280);
    grid->addWidget(userDNText, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password:")), 2, 0);
    passwordText = new QLineEdit();
    passwordText->setObjectName(QStringLiteral("passwordText"));
    passwordText->setEchoMode(QLineEdit::Password);
    passwordText->setMinimumWidth(280);
    grid->addWidget(passwordText, 2, 1);
    savePasswordButton = new QCheckBox(QStringLiteral("Save userDN and Password"));
    savePasswordButton->setObjectName(QStringLiteral("savePasswordButton"));
    grid->addWidget(savePasswordButton, 3, 0, 1, 2, Qt::AlignLeft);

    QPushButton *yesButton = createButton(OK, QStringLiteral("OK"), false);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    yesButton->setEnabled(false);
    connect(passwordText, &QLineEdit::textChanged, yesButton,
            [yesButton](const QString &text) { yesButton->setEnabled(!text.isEmpty()); });
    // Enter in the password field presses OK (while OK is enabled).
    connect(passwordText, &QLineEdit::returnPressed, yesButton, [yesButton] {
        if (yesButton->isEnabled())
            yesButton->click();
    });

    // Only the DN is offered: a password (the definition's or a value of the entry's
    // userPassword) is never put into the dialog.
    userDNText->setText(userDN ? *userDN : connectionDO->getBindDN());
}

int RebindDialog::protocolVersion(const QString &protocol)
{
    if (protocol == QLatin1String("LDAP v3"))
        return 3;
    if (protocol == QLatin1String("LDAP v2"))
        return 2;
    return 3;
}

void RebindDialog::buttonPressed(int id)
{
    if (id == OK) {
        // A refused or cancelled bind keeps the window open with what was typed, for another try.
        if (rebind())
            done(OK);
        return;
    }
    DialogBase::buttonPressed(id);
}

namespace {

// Checks the credentials on a session of its own to the tab's server (same transport
// security and trust decision), so that a refused bind never touches the tab's session: a
// failed bind leaves an LDAP session anonymous. Throws the server's refusal. Where no such
// session can be opened, nothing is checked here and the tab's own bind decides. The side
// session is a later session of the tab: it accepts exactly the certificate the tab accepted
// (at the host and port it was accepted at) without asking again, as a reconnect does; any
// other certificate goes through the session's own trust decision.
void checkOnSideSession(const ldap::LDAPConnection &session, const std::optional<cert::AcceptedCertificate> &accepted,
                        int version, const QString &dn, const QString &password)
{
    std::shared_ptr<ldap::LDAPConnection> probe;
    try {
        const bool ldaps = session.isTLS() && session.getTlsMode() == ldap::LDAPConnection::TlsMode::Ldaps;
        ldap::LDAPConnection::PeerCheck check;
        if (accepted && session.isTLS()) {
            check = [accepted = *accepted, own = session.getPeerCheck()](const QList<QByteArray> &chain,
                                                                         const QString &host, int port) {
                if (!chain.isEmpty() && accepted.matches(chain.first(), host, port))
                    return;
                if (!own)
                    throw ldap::LDAPException::withMessage(
                        ldap::LDAPException::SSL_HANDSHAKE_FAILED,
                        QStringLiteral("No trust decision for %1:%2").arg(host).arg(port));
                own(chain, host, port);
            };
        }
        probe = session.openLike(session.getHost(), session.getPort(), ldaps, check);
    } catch (const ldap::LDAPException &e) {
        qCInfo(util::lcLdap).noquote().nospace() << "Rebind: no session to check the credentials on: " << e.toString();
        return;
    }
    const auto close = qScopeGuard([&probe] { probe->disconnect(); });
    probe->bind(version, dn, password.toUtf8());
}

// Whether the session still answers, so that a refusal never claims an identity for a
// connection that is gone: a read of the root DSE's existence (no attributes) marks a session
// whose connection was lost as lost. Only the loss matters here; any other answer is no news.
void probeSession(ldap::LDAPConnection &session)
{
    if (!session.isConnected())
        return;
    try {
        session.read(QString(), {QStringLiteral("1.1")});
    } catch (const ldap::LDAPException &e) {
        qCInfo(util::lcLdap).noquote().nospace() << "Rebind: the session's own check: " << e.toString();
    }
}

} // namespace

bool RebindDialog::rebind()
{
    const QString dn = userDNText->text();
    const QString password = passwordText->text();
    const int version = protocolVersion(connectionDO->getProtocol());
    // The tab whose session this is: its log lines and the status bar name the session's
    // identity from the moment the bind has ended. A tab that was reconnected while the
    // window was open (its lost connection's prompt) binds its new session.
    auto browser = shell::OmbrelMainApp::browserOfSession(conn);
    if (const auto tab = m_browser.lock(); !browser && tab && tab->getConn()) {
        conn = tab->getConn();
        browser = tab;
    }
    // The certificate the tab accepted for its session, which its later sessions accept.
    std::optional<cert::AcceptedCertificate> accepted;
    if (browser && !browser->cert().isEmpty() && browser->getConnectionDO()) {
        bool ok = false;
        const int port = browser->getConnectionDO()->getPort().toInt(&ok);
        if (ok)
            accepted = cert::AcceptedCertificate{browser->cert(), browser->getConnectionDO()->getHostName(), port};
    }
    const auto identityOf = [](const ldap::LDAPConnection &session) {
        return session.isBound() ? session.getAuthenticationDN() : QString();
    };
    const QString before = conn ? identityOf(*conn) : QString();
    try {
        if (!conn)
            throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
        // Refused credentials keep the identity the tab had: they are tried on a session of
        // their own first. Both binds run as a job; the window answers meanwhile.
        const auto session = conn;
        if (!progressmonitor::waitWithProgress(this, QStringLiteral("Rebind"),
                                               QStringLiteral("Binding as ") + dn + QStringLiteral("..."),
                                               [session, accepted, version, dn, password](progressmonitor::JobMonitor &) {
                                                   try {
                                                       checkOnSideSession(*session, accepted, version, dn, password);
                                                   } catch (const ldap::LDAPException &) {
                                                       // What the refusal says of the tab's
                                                       // own session must be so: asked of it.
                                                       probeSession(*session);
                                                       throw;
                                                   }
                                                   session->bind(version, dn, password.toUtf8());
                                               }))
            return false;
    } catch (const ldap::LDAPException &e) {
        qCWarning(util::lcShown).noquote().nospace() << e.toString();
        if (conn && e.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
            // The tab's connection is gone: it is bound as nobody now. Told as every lost
            // connection is, by the reconnect prompt; the window stays for a bind on the new
            // session.
            QString reason = e.getMessage();
            const QString server = e.getLDAPErrorMessage().trimmed();
            if (!server.isEmpty() && !reason.contains(server))
                reason += QStringLiteral(": ") + server;
            if (browser) {
                if (log::LogListener *log = browser->logListener())
                    ErrorStatus::logError(*log, QStringLiteral("Rebind as %1 failed: %2")
                                                    .arg(dn.isEmpty() ? QStringLiteral("Anonymous") : dn,
                                                         reason.contains(QLatin1String(" was lost"))
                                                             ? reason
                                                             : reason + QStringLiteral(". The connection was lost")));
            }
            ErrorReport::current()->showReconnect();
            passwordText->setFocus();
            passwordText->selectAll();
            return false;
        }
        const QString identity = conn ? identityOf(*conn) : QString();
        const QString shownIdentity = identity.isEmpty() ? QStringLiteral("Anonymous") : identity;
        QString reason = e.getMessage();
        const QString server = e.getLDAPErrorMessage().trimmed();
        if (!server.isEmpty() && !reason.contains(server))
            reason += QStringLiteral(": ") + server;
        // A session whose connection was lost is bound as nobody: the text says it was lost.
        const bool lost = conn && !conn->isConnected();
        const QString lostText =
            lost ? QStringLiteral("The connection to %1:%2 was lost").arg(conn->getHost()).arg(conn->getPort()) : QString();
        if (browser) {
            browser->sessionBindChanged();
            if (log::LogListener *log = browser->logListener()) {
                ErrorStatus::logError(*log, QStringLiteral("Rebind as %1 failed: %2. %3")
                                                .arg(dn.isEmpty() ? QStringLiteral("Anonymous") : dn, reason,
                                                     lost ? lostText
                                                          : QStringLiteral("The connection is bound as ") + shownIdentity));
            }
        }
        // Where the credentials could not be tried on a session of their own, the refused bind
        // was the tab's: its identity is gone, and the text says so.
        QString kept;
        if (lost)
            kept = QLatin1Char('\n') + lostText + QLatin1Char('.');
        else if (conn && identity == before)
            kept = QStringLiteral("\nThe connection is still bound as ") + shownIdentity + QLatin1Char('.');
        else if (conn)
            kept = QStringLiteral("\nThe connection is bound as ") + shownIdentity + QStringLiteral(" now.");
        ErrorDialog::openError(this, QStringLiteral("Error occured during rebind operation"), reason + kept,
                               ErrorStatus::create(e));
        passwordText->setFocus();
        passwordText->selectAll();
        return false;
    }
    if (browser) {
        browser->sessionBindChanged();
        // The new identity may read the schema that the old one could not (read as a job too).
        const auto schema = browser->getSchemaSingleton();
        if (!schema || schema->getObjectClassList().isEmpty())
            progressmonitor::waitWithProgress(this, QStringLiteral("Rebind"), QStringLiteral("Reading the schema..."),
                                              [browser](progressmonitor::JobMonitor &) { browser->reloadSchema(); });
    }
    if (browser) {
        if (log::LogListener *log = browser->logListener())
            log->publishMessage(log->getPrefixString() + QStringLiteral("Rebind as ")
                                + (dn.isEmpty() ? QStringLiteral("Anonymous") : dn) + QStringLiteral(" succeeded\n"));
    }
    // The definition changes only for credentials that the server accepted.
    if (savePasswordButton->isChecked()) {
        connectionDO->setBindDN(dn);
        connectionDO->setSavePassword(true);
        connectionDO->setPassword(password);
    }
    Q_EMIT rebound(dn);
    return true;
}

} // namespace ombrel::messagebox::ui
