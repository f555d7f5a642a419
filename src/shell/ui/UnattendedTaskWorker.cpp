#include "UnattendedTaskWorker.h"

#include "ConsoleTextStream.h"
#include "util/LogCategories.h"
#include "util/UiThread.h"
#include "util/ui/PlainTextEdit.h"

#include <QPlainTextEdit>
#include <QThread>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

UnattendedConsoleWindow::UnattendedConsoleWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_text(new util::ui::PlainTextEdit(this))
{
    setObjectName(QStringLiteral("unattendedConsole"));
    setFixedSize(602, 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text->setObjectName(QStringLiteral("consoleText"));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, Qt::white);
    m_text->setPalette(pal);
    layout->addWidget(m_text);
}

UnattendedTaskWorker::UnattendedTaskWorker(UnattendedConsoleWindow *window, Task task, int closeDelayMs)
    : m_window(window), m_text(window ? window->text() : nullptr), m_task(std::move(task)), m_closeDelayMs(closeDelayMs)
{
}

int UnattendedTaskWorker::run()
{
    ConsoleTextStream console(m_text.data());
    int status = 1;
    try {
        status = m_task(console);
    } catch (const std::exception &e) {
        qCWarning(util::lcLog).noquote() << e.what();
    }
    console.write((completedLine + QLatin1Char('\n')).toLocal8Bit());
    QThread::msleep(m_closeDelayMs);
    util::callOnUi(m_window, [window = m_window] { window->close(); });
    return status;
}

} // namespace ombrel::shell::ui
