#pragma once

#include <QString>

#include <functional>

class QDropEvent;
class QPlainTextEdit;

// The text panes of a connection's tab and of its SQL pane: the Messages pane's menu and
// keys, and the editors that take dropped text. Kept apart from the tab's view so that panes
// of other packages use them without reaching the tab.
namespace ombrel::browser::ui::TextPanes {

// The Messages pane: its context menu ("Cut", "Copy", "Paste", "Select All", "Copy Log
// Filename", enabled as the text and the clipboard allow) and Ctrl+A.
void setTextViewer(QPlainTextEdit *viewer, std::function<QString()> logFileName);
// Inserts the text at the caret, after a blank when the editor holds text already.
void setTextOnStyleText(const QString &text, QPlainTextEdit *editor);
// Makes the editor take dropped plain text (a default drop counts as a copy) through
// setTextOnStyleText.
void setDropTargetOnStyledText(QPlainTextEdit *editor);
// The drop itself: plain text goes in as a copy. False for a drop without text.
bool dropOnStyledText(QPlainTextEdit *editor, QDropEvent *drop);

} // namespace ombrel::browser::ui::TextPanes
