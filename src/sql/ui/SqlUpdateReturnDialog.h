#pragma once

#include "sql/PendingChanges.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ombrel::sql::ui {

// The confirmation step of an UPDATE or DELETE run from the SQL pane: lists the entries
// found, applies the changes only after Yes, entry by entry on a worker, and shows each
// entry's outcome. A confirmed run stops at the first refused entry (Skip, "Skip All
// Errors" or Close); a skip-all run records each failure and goes on. The outcome lines go
// to the connection's operation log in batches: the first row, every 25th, at a stop and at
// the end of every run.
class SqlUpdateReturnDialog : public QDialog
{
    Q_OBJECT

public:
    // `publish` writes one batch of outcome lines to the operation log.
    SqlUpdateReturnDialog(PendingChanges changes, std::function<void(const QString &)> publish,
                          QWidget *parent = nullptr);
    ~SqlUpdateReturnDialog() override;

    bool isDelete() const { return m_changes.kind == PendingChanges::Kind::Delete; }
    int updated() const { return m_count; }
    int errors() const { return m_errorsCount; }

    QLabel *heading() const { return m_heading; }
    QLabel *message() const { return m_message; }
    // The "Status"/"DN" table, in the run's order until a header is clicked; a header's
    // clicks sort by its column ascending, descending, then back to that order.
    QTableView *table() const { return m_table; }
    QPlainTextEdit *textPane() const { return m_text; }
    QComboBox *filter() const { return m_filter; }
    QPushButton *button(const QString &text) const;

    // Escape: as the close box (the run stops, the lines gathered so far reach the log).
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Enter in the read-only message pane (which has the focus) presses Yes while it is offered.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRun(bool skipAll);
    // Runs on the UI thread while the worker waits.
    void showOutcome(int row, bool ok, const QString &error, bool skipAll);
    void runFinished();
    void writeLog();
    void applyFilter();
    QString summary() const;

    PendingChanges m_changes;
    std::function<void(const QString &)> m_publish;
    int m_next = 0;
    int m_count = 0;
    int m_errorsCount = 0;
    bool m_running = false;
    QString m_buffer;
    std::shared_ptr<std::atomic_bool> m_stop;

    QLabel *m_heading = nullptr;
    QLabel *m_message = nullptr;
    QComboBox *m_filter = nullptr;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_skip = nullptr;
    QPushButton *m_skipAll = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};

} // namespace ombrel::sql::ui
