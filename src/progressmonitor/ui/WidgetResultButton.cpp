#include "WidgetResultButton.h"

#include <QAbstractButton>
#include <QFile>
#include <QIcon>
#include <QMetaObject>
#include <QThread>

namespace ombrel::progressmonitor {

namespace {

// Runs f on the object's thread and waits for it.
template<typename F>
void onThreadOf(QObject *object, F f)
{
    if (!object)
        return;
    if (QThread::currentThread() == object->thread())
        f();
    else
        QMetaObject::invokeMethod(object, f, Qt::BlockingQueuedConnection);
}

} // namespace

WidgetResultButton::WidgetResultButton(QAbstractButton *button) : m_button(button) {}

void WidgetResultButton::setText(const QString &text)
{
    QPointer<QAbstractButton> button = m_button;
    onThreadOf(button, [button, text] {
        if (button)
            button->setText(text);
    });
}

void WidgetResultButton::setImage(const QString &imageName)
{
    QPointer<QAbstractButton> button = m_button;
    const QString resource = QStringLiteral(":/") + imageName;
    onThreadOf(button, [button, resource] {
        if (button)
            button->setIcon(QFile::exists(resource) ? QIcon(resource) : QIcon());
    });
}

} // namespace ombrel::progressmonitor
