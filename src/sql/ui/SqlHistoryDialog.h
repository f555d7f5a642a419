#pragma once

#include "sql/HistoryDO.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ombrel::sql::ui {

// "SQL History": the statements run earlier (newest first) in a table with the columns
// "Time", "Connection Name", "SQL Text" and "Results" (5, 12, the rest and 15 per cent of the
// width), and the chosen statement in an editable, SQL-coloured preview. A double click or
// "Add to the SQL" appends a line break and the statement to the tab's SQL editor (the dialog
// stays open); "Copy SQL" copies the preview's text as edited. The records never change.
// Password values are shown masked; what goes back to the editor or the clipboard is the
// statement as typed (the preview's text only once it has been edited).
class SqlHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    SqlHistoryDialog(QWidget *parent, const QList<HistoryDO> &historyDOArray, QPlainTextEdit *mainViewer);
    ~SqlHistoryDialog() override;

    // Opens the window over the program's SQL history (read from its file the first time) and
    // returns at once: it is not modal, so the main window and the editor it hands statements
    // to take input while it is open. It deletes itself when closed; one opened earlier for the
    // same parent closes first, so the window shows the history as it is now.
    static SqlHistoryDialog *open(QWidget *parent, QPlainTextEdit *mainViewer);

    QTableView *table() const { return m_table; }
    QPlainTextEdit *viewer() const { return m_viewer; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *copyButton() const { return m_yesButton; }
    QPushButton *closeButton() const { return m_noButton; }

    // The record of the first selected row; none without a selection.
    const HistoryDO *selectedRecord() const;
    // Appends "\n" + the selected statement as typed to the tab's editor (none selected: nothing).
    void addToSql();
    // The selected statement as typed to the clipboard (none selected: nothing).
    void copySelectedSql();
    // The preview's whole text to the clipboard, the statement as typed while the preview shows
    // the chosen record unedited (an empty text changes nothing).
    void copyPreview();
    // The column widths for a table of that inner width: 5, 12, the rest and 15 per cent, each
    // of Time, Connection Name and Results at least the width `needed` names for it (what
    // shows its texts whole), the SQL text at least a fifth.
    static QList<int> columnWidths(int width, const QList<int> &needed = {});

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    // The record's statement as typed; when it cannot be read, the masked text, and the
    // dialog's message says why.
    QString statementAsTyped(const HistoryDO &record);

    QList<HistoryDO> m_records;
    QPointer<QPlainTextEdit> m_mainViewer;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QPlainTextEdit *m_viewer = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_noButton = nullptr;
};

} // namespace ombrel::sql::ui
