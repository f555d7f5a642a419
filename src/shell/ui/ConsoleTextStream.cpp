#include "ConsoleTextStream.h"

#include "util/UiThread.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace ombrel::shell::ui {

ConsoleTextStream::ConsoleTextStream(QPlainTextEdit *text, QObject *parent) : QIODevice(parent), m_text(text)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ConsoleTextStream::writeData(const char *data, qint64 length)
{
    const QString text = QString::fromLocal8Bit(data, length);
    util::callOnUi(m_text, [target = m_text, text] {
        QTextCursor cursor(target->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        target->verticalScrollBar()->setValue(target->verticalScrollBar()->maximum());
    });
    return length;
}

} // namespace ombrel::shell::ui
