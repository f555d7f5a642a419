#pragma once

#include "MembershipTable.h"
#include "browser/OmbrelAttribute.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QProgressBar;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// "All Domain Controller Values": one attribute of one entry as every domain controller of
// the tab holds it, one row per controller. The controllers are read on a worker, each
// through a session of its own; the tab's session and definition are never touched. A
// controller that failed is tried again the next time the window opens.
class ShowMultiDCAttributeValueDialog : public QDialog
{
    Q_OBJECT
public:
    ShowMultiDCAttributeValueDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                    const QString &entryDn, const QString &attributeName,
                                    const std::optional<QStringList> &dcListForAD);
    ~ShowMultiDCAttributeValueDialog() override;

    MembershipTable *table() const { return m_table; }
    QPushButton *stopButton() const { return m_stop; }
    bool isReading() const { return m_reading; }
    // The rows as read (attribute rows: controller in reportingAttribute).
    QList<browser::OmbrelAttribute> results() const { return m_results; }

    void stop();
    void copyValue();
    void copyAllText();

Q_SIGNALS:
    void readFinished();

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_attributeName;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    QList<browser::OmbrelAttribute> m_results;
    bool m_reading = false;
    MembershipTable *m_table = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
};

} // namespace ombrel::groups::ui
