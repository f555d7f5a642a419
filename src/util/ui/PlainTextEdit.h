#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace ombrel::util::ui {

// The plain-text editor the program makes for every multi-line text (the SQL pane, History,
// import panes, value editors, wizard and dialog fields): a QPlainTextEdit that takes
// whatever another program's clipboard or drag holds, its plain text when it has one and
// nothing otherwise. Every way text comes in (Ctrl+V, Shift+Insert, the middle button,
// paste() from a menu, a drop) ends in insertFromMimeData, which hands the toolkit only the
// data pastedData() makes of it.
class PlainTextEdit : public QPlainTextEdit
{
public:
    explicit PlainTextEdit(QWidget *parent = nullptr);
    explicit PlainTextEdit(const QString &text, QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace ombrel::util::ui
