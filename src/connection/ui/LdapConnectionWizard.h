#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QWizard>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::connection::ui {

class ConnectionWizardPage1;
class ConnectionWizardPage2;
class ConnectionWizardPage3;

// "New Ldap Connection": the three-page wizard that creates a connection definition. Finish
// builds the definition from the pages (pages never visited give their defaults), puts the
// host at the front of the host history, stores the definition (a saved password only in
// protected form) and tells the opener through `added`; with "Connect now" it then connects
// on a worker behind the wizard's progress bar and opens the tab (for TLS after the trust
// decision). The wizard closes when the connect has ended; a failed connect keeps the new
// definition and shows "Connection Error". Cancel stores nothing (and breaks off a test or a
// connect in progress).
class LdapConnectionWizard : public QWizard
{
    Q_OBJECT
public:
    explicit LdapConnectionWizard(QWidget *parent = nullptr);
    ~LdapConnectionWizard() override;

    ConnectionWizardPage1 *page1() const { return m_page1; }
    ConnectionWizardPage2 *page2() const { return m_page2; }
    ConnectionWizardPage3 *page3() const { return m_page3; }

    // Builds the definition from the pages as they stand.
    std::shared_ptr<ConnectionDO> buildDefinition() const;
    // The "Connect now" choice of the last finish; false before a finish.
    bool performFinish = false;

Q_SIGNALS:
    // A new definition was stored (the Open Connection dialog adds and selects its row).
    void added(const std::shared_ptr<ombrel::connection::ConnectionDO> &definition);

public:
    void accept() override;
    void reject() override;

private:
    void helpRequested();
    // Puts the connect's progress area at the foot of the page (the page in front at Finish).
    void showProgressAreaOn(QWizardPage *page);

    ConnectionWizardPage1 *m_page1;
    ConnectionWizardPage2 *m_page2;
    ConnectionWizardPage3 *m_page3;
    QProgressBar *m_bar;
    QLabel *m_label;
    QWidget *m_status;
    std::shared_ptr<progressmonitor::JobMonitor> m_connect;
    bool m_connecting = false;
};

} // namespace ombrel::connection::ui
