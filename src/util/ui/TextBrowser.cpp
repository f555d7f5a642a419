/*
 * Filters pasted or dropped data through pastedData() under the browser's acceptRichText()
 * setting; a null result inserts nothing.
 */
#include "TextBrowser.h"

#include "PastedData.h"

#include <QMimeData>

namespace ombrel::util::ui {

TextBrowser::TextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
}

void TextBrowser::insertFromMimeData(const QMimeData *source)
{
    if (const auto data = pastedData(source, acceptRichText()))
        QTextBrowser::insertFromMimeData(data.get());
}

} // namespace ombrel::util::ui
