#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::connection::ui {

// "Open Connection": the saved connection definitions ("Connection Name", "Hostname",
// "Port"; a header click sorts by that column ignoring letter case, so port 10389 comes
// before 389) with New, Connect, Configure, Refresh and Delete, and the quick-connect fields
// of the selected definition. Connect opens the definition in a new tab (or brings its open
// tab to the front) and closes the dialog; the connect runs on a worker behind the dialog's
// progress bar, and a failure leaves the dialog open. At most one is open (openDialog).
class ConnectionDialogWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionDialogWindow(QWidget *parent = nullptr);
    ~ConnectionDialogWindow() override;

    // Opens the dialog without waiting, unless one is open already (then it comes to the
    // front). Returns the open dialog.
    static ConnectionDialogWindow *openDialog(QWidget *parent);
    static ConnectionDialogWindow *openInstance();

    QTableView *table() const { return tableviewer; }
    QLineEdit *userDNField() const { return userDN; }
    QLineEdit *passwordField() const { return password; }
    QLineEdit *hostnameField() const { return hostname; }
    QLineEdit *portField() const { return port; }
    QLineEdit *baseDNField() const { return baseDN; }
    QCheckBox *sslField() const { return sslCheck; }
    QCheckBox *savePasswordField() const { return savePasswordCheck; }
    QLabel *progressLabel() const { return progressBarLabel; }
    QProgressBar *progressBar() const { return connectionDialogProgressBar; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    bool isConnecting() const { return m_connecting; }

    // Selects the row of the definition (exact name); false when none.
    bool selectConnection(const QString &name);
    // The definition of the selected row; empty for none.
    std::shared_ptr<ConnectionDO> selectedConnection() const;
    // The names in the order shown.
    QStringList shownNames() const;

    void resetFields();
    void setConnectionValues(const std::shared_ptr<ConnectionDO> &d);
    // Copies the quick-connect fields into the definition.
    void setConnectionDO(ConnectionDO &d) const;
    // The Connect command (the progress is shown before the connect starts).
    void connectSelected();
    void makeConnection();
    void newConnection();
    void configure();
    void refresh();
    void deleteSelected();

protected:
    void reject() override;
    // Keeps the column widths in step with the table's width.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    void addRow(const std::shared_ptr<ConnectionDO> &d);
    void selectionChanged();
    void stopProgress();
    void fitColumns();

    QLineEdit *userDN;
    QLineEdit *password;
    QLineEdit *baseDN;
    QLineEdit *port;
    QLineEdit *hostname;
    QTableView *tableviewer;
    QStandardItemModel *m_model;
    QPushButton *m_deleteButton;
    QCheckBox *sslCheck;
    QCheckBox *savePasswordCheck;
    QLabel *progressBarLabel;
    QProgressBar *connectionDialogProgressBar;
    QString currentItemText;
    QList<std::shared_ptr<ConnectionDO>> m_input;
    std::shared_ptr<progressmonitor::JobMonitor> m_connect;
    bool m_connecting = false;
};

} // namespace ombrel::connection::ui
