/*
 * Drives one connect from a modal window: start() either finds the connection's browser already
 * open or hands the work to ConnectionOpener, whose callback ends the dialog. m_running is true
 * only from just before open() until that callback; reject() and the destructor read it to decide
 * whether there is a connect to cancel. browser() stays null unless a connect made here succeeds,
 * so it is also null when an existing one was brought to the front.
 */
#include "CreateConnectionBottomProgress.h"

#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionOpener.h"
#include "util/ui/UserText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ombrel::progressmonitor::ui {

using connection::ui::ConnectionOpener;

CreateConnectionBottomProgress::CreateConnectionBottomProgress(QWidget *parent,
                                                               std::shared_ptr<connection::ConnectionDO> connectionDO)
    : QDialog(parent),
      connectionDO(std::move(connectionDO)),
      m_label(new QLabel(QStringLiteral("Connecting, please wait.."))),
      m_bar(new QProgressBar),
      m_cancel(nullptr)
{
    setObjectName(QStringLiteral("CreateConnectionBottomProgress"));
    // The parameter of the same name was moved from in the initialiser list, so the member has to
    // be named with this->.
    setWindowTitle(QStringLiteral("Ldap Server Connection - ") + util::ui::titleSafe(this->connectionDO->getConnectionName()));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(15);
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(405);
    m_bar->setMinimumWidth(406);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    auto *buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CreateConnectionBottomProgress::reject);
    layout->addWidget(buttons);
}

CreateConnectionBottomProgress::~CreateConnectionBottomProgress()
{
    if (m_monitor && m_running)
        m_monitor->cancel();
}

void CreateConnectionBottomProgress::start()
{
    if (m_started)
        return;
    m_started = true;
    show();
    if (ConnectionOpener::bringToFront(connectionDO->getConnectionName())) {
        // Closing waits for the event loop, so start() returns before the dialog finishes.
        // m_running is still false, so a Cancel in between closes directly.
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
        return;
    }
    m_running = true;
    m_monitor = ConnectionOpener::open(this, connectionDO, {m_bar, nullptr},
                                       [this](const std::shared_ptr<browser::OmbrelBrowser> &browser) {
                                           // Cleared first, so that neither reject() nor the
                                           // destructor cancels a connect that is over.
                                           m_running = false;
                                           m_browser = browser;
                                           if (browser)
                                               ConnectionOpener::showBrowser(browser);
                                           done(browser ? QDialog::Accepted : QDialog::Rejected);
                                       });
}

void CreateConnectionBottomProgress::reject()
{
    // Escape and the title bar's close button come here too. As the base reject() is not called,
    // the window stays open until the callback's done().
    if (m_running) {
        // The window closes when the worker has come back; a late session is closed then.
        m_monitor->cancel();
        m_cancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

} // namespace ombrel::progressmonitor::ui
