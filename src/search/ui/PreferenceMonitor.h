#pragma once

#include "search/MonitorRead.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The "Server Monitor" window: the attributes of the server's monitor entry (and the
// OpenLDAP monitor counters) as a table of name and value. Reads run on a worker, one at a
// time: Refresh waits until the running read has ended. A read that ends after the window
// closed is dropped.
class PreferenceMonitor : public QDialog
{
    Q_OBJECT
public:
    explicit PreferenceMonitor(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent = nullptr);

    // Starts a read of the DN ("cn=monitor" for an empty text).
    void searchAndShowMonitorValue(const QString &dn);
    bool isReading() const { return m_reading; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    QLineEdit *monitorText() const { return m_monitorText; }
    QTableView *table() const { return m_table; }
    QLabel *titleImage() const { return m_titleImage; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void readFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTableInput(const MonitorRead::Outcome &outcome);
    void setTableColumnWidth();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_connectionName;
    bool m_reading = false;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QLineEdit *m_monitorText = nullptr;
    QLabel *m_titleImage = nullptr;
    QTableView *m_table = nullptr;
    QStandardItemModel *m_rows = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace ombrel::search::ui
