#include "LinkLabel.h"

#include <QLabel>

namespace ombrel::util::ui {

namespace {

// Any non-empty address will do: the press runs the label's action, never the address.
QString linkMarkup(const QString &text)
{
    return QStringLiteral("<a href=\"#action\">") + text.toHtmlEscaped() + QStringLiteral("</a>");
}

} // namespace

QLabel *makeLinkLabel(const QString &text, std::function<void()> action, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(linkMarkup(text));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [action = std::move(action)] {
        if (action)
            action();
    });
    return label;
}

void setLinkText(QLabel *label, const QString &text)
{
    label->setText(linkMarkup(text));
}

} // namespace ombrel::util::ui
