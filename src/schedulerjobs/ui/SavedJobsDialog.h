#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace ombrel::schedulerjobs::scheduler {
class UnAttendedExportDO;
}

namespace ombrel::schedulerjobs::ui {

// "Saved Tasks": every saved task with its host and port, an "Edit" link that opens the task
// in the schedule wizard and a "Delete" link; the table is rebuilt from the saved list after
// every edit or deletion. Deletions take effect at once.
class SavedJobsDialog : public QDialog
{
public:
    explicit SavedJobsDialog(QWidget *parent = nullptr);

    // Opens the dialog modally over the parent.
    static void openSavedTasks(QWidget *parent);

    // Rebuilds the table from the saved list.
    void CreateAndSetInput();
    // True when the task may be deleted (asks first when `ask`).
    bool deleteJobConfirm(bool ask, const QString &name);
    void editTask(const std::shared_ptr<scheduler::UnAttendedExportDO> &task);
    void deleteTask(const std::shared_ptr<scheduler::UnAttendedExportDO> &task);

    QString message() const;
    QTableView *table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The five columns at 40, 26, 10, 12 and 12 per cent of the table's usable width.
    void setTableColumnWidth();

    QTableView *m_table;
    QStandardItemModel *m_model;
    QLabel *m_message;
    bool m_rebuilding = false;
};

} // namespace ombrel::schedulerjobs::ui
