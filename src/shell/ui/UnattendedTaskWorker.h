#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QIODevice;
class QPlainTextEdit;

namespace ombrel::shell::ui {

// The console window of an unattended run where the system shows one: 602 x 100, borderless
// and always on top, a word-wrapping text with a vertical scroll bar that shows what the run
// writes to its output.
class UnattendedConsoleWindow : public QWidget
{
    Q_OBJECT
public:
    UnattendedConsoleWindow();
    QPlainTextEdit *text() const { return m_text; }

private:
    QPlainTextEdit *m_text;
};

// The body of the unattended run's worker thread: runs the task (its output goes to the
// console), writes "Task Completed, this window will automatically close in 10 seconds..",
// waits, then closes the window. The task's exit status is the result, so a missing or
// failed task ends the process with a non-zero status; closing the window early (Esc) never
// cuts the task short.
class UnattendedTaskWorker
{
public:
    static inline const QString completedLine =
        QStringLiteral("Task Completed, this window will automatically close in 10 seconds..");

    // The task gets the console's output device.
    using Task = std::function<int(QIODevice &output)>;

    UnattendedTaskWorker(UnattendedConsoleWindow *window, Task task, int closeDelayMs = 10000);

    // Runs on the worker thread; returns the task's exit status.
    int run();

private:
    QPointer<UnattendedConsoleWindow> m_window;
    QPointer<QPlainTextEdit> m_text;
    Task m_task;
    int m_closeDelayMs;
};

} // namespace ombrel::shell::ui
