/*
 * Inserts log text through a copy of the widget's cursor, then hands that cursor back so the view
 * follows the newest text.
 */
#include "LogTextPane.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace ombrel::log::ui {

LogTextPane::LogTextPane(QPlainTextEdit *text)
    : LogPane(text)
    , m_text(text)
{
}

void LogTextPane::appendText(const QString &text)
{
    if (!m_text)
        return;
    QTextCursor cursor = m_text->textCursor();
    // Moving also drops the copied selection, which insertText would otherwise replace.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
}

} // namespace ombrel::log::ui
