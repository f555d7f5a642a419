#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::progressmonitor {
class CreateTestConnection;
}

namespace ombrel::progressmonitor::ui {

// "Velmiron test server connection": the window in which a test-server connection opens.
// The connect runs on a worker (the window stays responsive; a TLS certificate question is
// asked on the UI thread while the worker waits); Cancel ends the run without a browser.
// On success the window emits connected() with the new browser and closes; a failure is
// reported by the connect ("Connection Error") and the window closes.
class CreateTestConnectionWindow : public QDialog
{
    Q_OBJECT
public:
    CreateTestConnectionWindow(QWidget *parent, const QString &hostName, const QString &port, bool isSSL);
    ~CreateTestConnectionWindow() override;

    // Starts the connect (once).
    void start();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void connected(const std::shared_ptr<ombrel::browser::OmbrelBrowser> &browser);
    void finishedRun();

protected:
    void reject() override;

private:
    std::shared_ptr<CreateTestConnection> m_run;
    QLabel *pleaseWaitLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_running = false;
    bool m_started = false;
};

} // namespace ombrel::progressmonitor::ui
