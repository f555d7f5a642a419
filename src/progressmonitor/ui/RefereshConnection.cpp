#include "RefereshConnection.h"

#include "ProgressButtonRow.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/DialogInteraction.h"
#include "shell/OmbrelMainApp.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ombrel::progressmonitor::ui {

using messagebox::Messages;

RefereshConnection::RefereshConnection(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                       Options options)
    : QDialog(parent),
      ombrelBrowser(std::move(browser)),
      m_options(std::move(options)),
      label21(new QLabel(QStringLiteral("Operation in progress, please wait....."))),
      label_2(new QLabel),
      progressBar_1(new QProgressBar),
      processCancel(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("RefereshConnection"));
    setWindowTitle(m_options.showDialog ? QStringLiteral("Reconnecting, please wait..")
                                        : QStringLiteral("Connection Lost, reconnecting.."));
    setModal(true);
    resize(480, 173);
    label21->setWordWrap(true);
    label21->setObjectName(QStringLiteral("label21"));
    label_2->setObjectName(QStringLiteral("label_2"));
    progressBar_1->setRange(0, 5);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(label21);
    layout->addWidget(progressBar_1);
    layout->addWidget(label_2);
    m_cancel = ProgressButtonRow::add(layout, this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &RefereshConnection::reject);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect m = screen->geometry();
        move(m.x() + (m.width() - width()) / 2, m.y() + (m.height() - height()) / 2);
    }
}

RefereshConnection::~RefereshConnection()
{
    if (m_running && ombrelConnection)
        ombrelConnection->cancel();
}

void RefereshConnection::run(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser, Options options)
{
    if (!browser)
        return;
    RefereshConnection window(parent, browser, std::move(options));
    window.start();
    window.exec();
}

void RefereshConnection::forceRefreshConnection(bool showDialog)
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        return;
    run(QApplication::activeWindow(), browser, {.showDialog = showDialog, .connectionDO = nullptr, .fromAction = false});
}

namespace {

// "Reconnect" of the lost-connection prompt, wherever the program's dialogs answer: in place
// as soon as the widget library is loaded.
[[maybe_unused]] const bool reconnectPromptActionInstalled = [] {
    messagebox::ui::DialogInteraction::setProgramReconnectAction([] { RefereshConnection::forceRefreshConnection(false); });
    return true;
}();

} // namespace

void RefereshConnection::start()
{
    if (m_running)
        return;
    m_running = true;
    QPointer<RefereshConnection> self(this);
    ombrelConnection = std::make_shared<connection::OmbrelConnection>(
        [self](int step, bool, bool, const QString &message) {
            util::postToUi(self, [self, step, message] {
                self->progressBar_1->setValue(qMin(step, 5));
                if (!message.isEmpty())
                    self->label21->setText(message);
            });
        });
    const auto attempt = ombrelConnection;
    const auto browser = ombrelBrowser;
    const auto definition = m_options.connectionDO;
    const auto cancelled = processCancel;
    // No ReadWithProgress: this window is the wait's own progress window with Cancel.
    util::runThenCallback(
        this,
        [attempt, browser, definition, cancelled]() -> QString {
            try {
                if (cancelled->load())
                    return {};
                if (!definition) {
                    // The tab's own definition: the renewal accepts the certificate the tab
                    // accepted, at its host and port.
                    attempt->refreshBrowser(browser);
                    return {};
                }
                if (const auto old = browser->getConn()) {
                    try {
                        old->disconnect();
                    } catch (const std::exception &e) {
                        qCWarning(util::lcLdap).noquote() << e.what();
                    }
                }
                browser->setConn(nullptr);
                browser->setConn(attempt->CreateLdapConnection(definition, {.fromConnectionDialog = true,
                                                                            .refresh = true}));
                return {};
            } catch (const std::exception &e) {
                // The window shows the failure (ended()); the error output only when asked for.
                qCWarning(util::lcShown).noquote() << e.what();
                return util::messageOf(e).isEmpty() ? QStringLiteral(" ") : util::messageOf(e);
            }
        },
        [this](QString failure) { ended(failure.isEmpty(), failure); });
}

void RefereshConnection::ended(bool succeeded, const QString &failure)
{
    m_running = false;
    finalStep = true;
    if (processCancel->load()) {
        // A session that came after the cancel is closed: the tab keeps none.
        if (const auto late = ombrelBrowser->getConn())
            shell::OmbrelMainApp::closeConnection(late);
        ombrelBrowser->setConn(nullptr);
        QDialog::reject();
        return;
    }
    QDialog::accept();
    if (!succeeded) {
        ombrelBrowser->setConn(nullptr);
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Connection Error"),
                                    QStringLiteral("Connection Error\n") + failure.trimmed());
        return;
    }
    // The tab's log tells the new session, as it told the first ("Connected to").
    const auto definition = m_options.connectionDO ? m_options.connectionDO : ombrelBrowser->getConnectionDO();
    if (log::LogListener *log = ombrelBrowser->logListener(); log && definition && ombrelBrowser->getConn())
        log->publishMessage(log->getPrefixString() + QStringLiteral("Reconnected to ") + definition->getHostName()
                            + QLatin1Char(':') + definition->getPort() + QLatin1Char('\n'));
    if (m_options.connectionDO) {
        ombrelBrowser->setConnectionDO(m_options.connectionDO);
        ombrelBrowser->setDomainControllerConnected(m_options.connectionDO->getHostName());
        ombrelBrowser->setRefreshForDomainChangeAD();
        if (m_options.fromAction)
            Messages::current()->notify(Messages::Severity::Information, QStringLiteral("Connection Succeeded"),
                                        QStringLiteral("Connection Succeeded. Now connected to\n")
                                            + m_options.connectionDO->getHostName());
    }
}

void RefereshConnection::reject()
{
    if (finalStep) {
        QDialog::reject();
        return;
    }
    processCancel->store(true);
    if (ombrelConnection)
        ombrelConnection->cancel();
    m_cancel->setEnabled(false);
}

} // namespace ombrel::progressmonitor::ui
