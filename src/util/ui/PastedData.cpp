#include "PastedData.h"

#include <QMimeData>

namespace ombrel::util::ui {

std::unique_ptr<QMimeData> pastedData(const QMimeData *source, bool richText)
{
    if (!source)
        return nullptr;
    // text() and html() ask the owner for text/plain and text/html only.
    const QString text = source->text();
    const QString html = richText && source->hasHtml() ? source->html() : QString();
    if (text.isEmpty() && html.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    if (!text.isEmpty())
        data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    return data;
}

} // namespace ombrel::util::ui
