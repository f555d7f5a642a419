#include "WidgetResultButton.h"

#include "util/UiThread.h"

#include <QAbstractButton>
#include <QFile>
#include <QIcon>
#include <QLabel>

namespace ombrel::progressmonitor {

WidgetResultButton::WidgetResultButton(QAbstractButton *button) : m_button(button) {}

WidgetResultButton::WidgetResultButton(QAbstractButton *button, QLabel *reason) : m_button(button), m_reason(reason) {}

void WidgetResultButton::setText(const QString &text)
{
    const QPointer<QAbstractButton> button = m_button;
    util::callOnUi(button, [button, text] { button->setText(text); });
}

void WidgetResultButton::setImage(const QString &imageName)
{
    const QPointer<QAbstractButton> button = m_button;
    const QString resource = QStringLiteral(":/") + imageName;
    util::callOnUi(button, [button, resource] {
        button->setIcon(QFile::exists(resource) ? QIcon(resource) : QIcon());
    });
}

void WidgetResultButton::setToolTip(const QString &text)
{
    const QPointer<QAbstractButton> button = m_button;
    const QPointer<QLabel> reason = m_reason;
    util::callOnUi(button, [button, reason, text] {
        button->setToolTip(text);
        if (reason) {
            reason->setText(text);
            reason->setVisible(!text.isEmpty());
        }
    });
}

} // namespace ombrel::progressmonitor
