#pragma once

#include <QTextEdit>

class QMimeData;

namespace ombrel::util::ui {

// The rich-text editor the program makes: a QTextEdit that takes whatever another program's
// clipboard or drag holds, its HTML or plain text when it has either and nothing otherwise.
// Every way text comes in ends in insertFromMimeData, which hands the toolkit only the data
// pastedData() makes of it.
class RichTextEdit : public QTextEdit
{
public:
    explicit RichTextEdit(QWidget *parent = nullptr);
    explicit RichTextEdit(const QString &text, QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace ombrel::util::ui
