/*
 * Narrows pasted or dropped data to its plain text before the base class inserts it.
 */
#include "PlainTextEdit.h"

#include "PastedData.h"

#include <QMimeData>

namespace ombrel::util::ui {

PlainTextEdit::PlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

PlainTextEdit::PlainTextEdit(const QString &text, QWidget *parent)
    : QPlainTextEdit(text, parent)
{
}

void PlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    // A null result skips the base call, leaving text and selection unchanged.
    if (const auto data = pastedData(source, false))
        QPlainTextEdit::insertFromMimeData(data.get());
}

} // namespace ombrel::util::ui
