/*
 * Runs the connect held by m_run and turns its end into signals and a dialog result. start() sets
 * m_running and sends createConnection() to a worker; the callback clears the flag, emits
 * connected() if there is a browser to hand over, then finishedRun(), and closes last. While the
 * flag is set, reject() only asks m_run to stop, so it is the callback that closes the window.
 */
#include "CreateTestConnectionWindow.h"

#include "browser/OmbrelBrowser.h"
#include "progressmonitor/CreateTestConnection.h"
#include "util/UiThread.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::progressmonitor::ui {

CreateTestConnectionWindow::CreateTestConnectionWindow(QWidget *parent, const QString &hostName, const QString &port,
                                                       bool isSSL)
    : QDialog(parent), m_run(std::make_shared<CreateTestConnection>(hostName, port, isSSL))
{
    setObjectName(QStringLiteral("CreateTestConnectionWindow"));
    setWindowTitle(QStringLiteral("Velmiron test server connection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 10);
    layout->setSpacing(15);
    pleaseWaitLabel = new QLabel(QStringLiteral("Connecting, please wait.."));
    pleaseWaitLabel->setMinimumWidth(402);
    progressBar = new QProgressBar;
    progressBar->setMinimumWidth(402);
    // An empty range makes the bar a moving busy indicator, as no steps are counted here.
    progressBar->setRange(0, 0);
    layout->addWidget(pleaseWaitLabel);
    layout->addWidget(progressBar);
    auto *buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_cancel, &QPushButton::clicked, this, &CreateTestConnectionWindow::reject);
    layout->addWidget(buttons);
}

CreateTestConnectionWindow::~CreateTestConnectionWindow() = default;

void CreateTestConnectionWindow::start()
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    // The worker's lambda holds its own reference, so the run object stays alive even if the
    // window is destroyed during the connect.
    const auto run = m_run;
    // No ReadWithProgress: this window is the connect's own progress window with Cancel.
    util::runThenCallback(
        this, [run] { return run->createConnection(); },
        [this](std::shared_ptr<browser::OmbrelBrowser> browser) {
            m_running = false;
            // A cancel can still arrive when the connect has already produced a browser, so both
            // are checked before it is announced.
            if (browser && !m_run->isProcessCancelled())
                Q_EMIT connected(browser);
            Q_EMIT finishedRun();
            done(browser ? QDialog::Accepted : QDialog::Rejected);
        });
}

void CreateTestConnectionWindow::reject()
{
    // Cancel before the connect has returned ends the run without a browser; the window
    // closes when the worker has come back.
    if (m_running) {
        m_run->processCancel();
        m_cancel->setEnabled(false);
        pleaseWaitLabel->setText(QStringLiteral("Cancelling, please wait.."));
        return;
    }
    QDialog::reject();
}

} // namespace ombrel::progressmonitor::ui
