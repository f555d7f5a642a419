#pragma once

#include "export/LdifImport.h"
#include "export/ui/ImportDialogBase.h"

#include <QList>
#include <QMutex>

namespace ombrel::export_::ui {

// "Ldif Import": applies an LDIF file to the directory of the connection tab it was opened
// for, record by record (LdifImport). Each record becomes a row (status icon, DN, action,
// message) and a line in the pane and the tab's log; rows reach the window in batches of up
// to 51, and a failure that is not skipped is shown at once and stops the import. In log-only
// mode only the log file gets the lines and the message counts them.
class LdifToLdapDialog : public ImportDialogBase
{
    Q_OBJECT
public:
    LdifToLdapDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, log::LogListener *log);
    ~LdifToLdapDialog() override;

    // Sizes of the batches handed to the window so far (table mode).
    QList<int> batchSizes() const { return m_batchSizes; }
    // Starts the import as the Start button does (after the warning, when it is on).
    void startImporting();

protected:
    void setUpTable(QTableWidget *table) override;
    void startWorker() override;
    void setClose() override;

private:
    using Status = LdifImport::Status;
    // Shows pending entries (UI thread).
    void showEntries(const QList<Status> &entries);
    // Log-only mode: counts and log lines (UI thread).
    void countEntries(const QList<Status> &entries);
    QString lineOf(const Status &status) const;
    // Keeps what a record changed, or may have changed, for the views to follow at the end.
    void noteWritten(const Status &status);

    std::shared_ptr<LdifImport> m_import;
    bool m_finished = false;
    QList<int> m_batchSizes;
};

} // namespace ombrel::export_::ui
