/*
 * Runs pasted or dropped data through pastedData(), passing on the editor's own acceptRichText()
 * setting, and inserts nothing when the result is null.
 */
#include "RichTextEdit.h"

#include "PastedData.h"

#include <QMimeData>

namespace ombrel::util::ui {

RichTextEdit::RichTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

RichTextEdit::RichTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(text, parent)
{
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (const auto data = pastedData(source, acceptRichText()))
        QTextEdit::insertFromMimeData(data.get());
}

} // namespace ombrel::util::ui
