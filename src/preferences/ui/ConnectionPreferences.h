#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::connection::ui {
class ConnectionWizardPage1;
class ConnectionWizardPage2;
class ConnectionWizardPage3;
}

namespace ombrel::preferences::ui {

// "Connection Properties for <name>": edits one saved connection definition on the tabs
// "Host Parameter", "Credentials" and "Connection Options" (the controls of the
// new-connection wizard's pages). Name, host, port and protocol are checked on every change:
// a problem turns the header red and disables OK; another saved name in any letter case is
// refused, a change of the letter case of its own name is not. OK copies the controls back
// into the definition it was opened with (the object held in the settings' list; the opener
// saves) and, when the tab in front shows this connection, puts the new entry-count limit into
// the main window's maximum-results value. Cancel changes nothing.
class ConnectionPreferences : public QDialog
{
    Q_OBJECT
public:
    ConnectionPreferences(QWidget *parent, std::shared_ptr<connection::ConnectionDO> connectionDO);
    ~ConnectionPreferences() override;

    QLabel *getConnectionPropertiesForLabel() const { return connectionPropertiesForLabel; }
    QTabWidget *tabs() const { return m_tabs; }
    connection::ui::ConnectionWizardPage1 *hostParameter() const { return m_host; }
    connection::ui::ConnectionWizardPage2 *credentials() const { return m_credentials; }
    connection::ui::ConnectionWizardPage3 *options() const { return m_options; }
    QPushButton *okButton() const { return m_ok; }
    std::shared_ptr<connection::ConnectionDO> getConnectionDO() const { return connectionDO; }

    void setValues(const connection::ConnectionDO &d);
    void dialogChanged();
    void updateStatus(const QString &message);
    void okPressed();

    void accept() override;

private:
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    QLabel *connectionPropertiesForLabel;
    QTabWidget *m_tabs;
    connection::ui::ConnectionWizardPage1 *m_host;
    connection::ui::ConnectionWizardPage2 *m_credentials;
    connection::ui::ConnectionWizardPage3 *m_options;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_filling = false;
};

} // namespace ombrel::preferences::ui
