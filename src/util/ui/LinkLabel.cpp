#include "LinkLabel.h"

#include <QEvent>
#include <QLabel>

namespace ombrel::util::ui {

namespace {

// The text a link label shows, kept on the label: a disabled label shows it without the
// anchor, since Qt draws an anchor in the link colour, underlined, whether or not its label
// takes presses.
constexpr char linkTextProperty[] = "ombrelLinkText";

// Any non-empty address will do: the press runs the label's action, never the address.
QString linkMarkup(const QString &text)
{
    return QStringLiteral("<a href=\"#action\">") + text.toHtmlEscaped() + QStringLiteral("</a>");
}

void showLinkText(QLabel *label)
{
    const QString text = label->property(linkTextProperty).toString();
    // Without the anchor the text takes the disabled colour of the label's palette.
    label->setText(label->isEnabled() ? linkMarkup(text) : text.toHtmlEscaped());
}

// Draws the label again whenever it is enabled or disabled, by itself or with its window.
class EnabledWatch final : public QObject
{
public:
    explicit EnabledWatch(QLabel *label) : QObject(label) { label->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            showLinkText(static_cast<QLabel *>(watched));
        return false;
    }
};

} // namespace

QLabel *makeLinkLabel(const QString &text, std::function<void()> action, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setProperty(linkTextProperty, text);
    showLinkText(label);
    new EnabledWatch(label);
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
    label->setProperty(linkTextProperty, text);
    showLinkText(label);
}

} // namespace ombrel::util::ui
