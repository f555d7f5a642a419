#include "DialogInteraction.h"

#include "ErrorDialog.h"
#include "ErrorDialogExtend.h"
#include "FileExistsDialog.h"
#include "ReconnectDialog.h"
#include "SameFileDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace ombrel::messagebox::ui {

namespace {

bool onUiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the function on the UI thread later; the caller goes on at once.
void postToUi(std::function<void()> function)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(function), Qt::QueuedConnection);
}

// Runs the function on the UI thread and returns its result: directly on the UI thread,
// from a worker by waiting for the UI thread.
template <typename Function>
auto runOnUi(Function function) -> decltype(function())
{
    if (onUiThread())
        return function();
    decltype(function()) result{};
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { result = function(); },
                              Qt::BlockingQueuedConnection);
    return result;
}

QMessageBox::Icon iconOf(Interaction::Severity severity)
{
    switch (severity) {
    case Interaction::Severity::Information:
        return QMessageBox::Information;
    case Interaction::Severity::Warning:
        return QMessageBox::Warning;
    case Interaction::Severity::Error:
        break;
    }
    return QMessageBox::Critical;
}

void showMessage(Interaction::Severity severity, const QString &title, const QString &text)
{
    QMessageBox box(iconOf(severity), title, text, QMessageBox::Ok, DialogInteraction::activeShell());
    box.exec();
}

} // namespace

std::shared_ptr<DialogInteraction> DialogInteraction::install()
{
    auto interaction = std::make_shared<DialogInteraction>();
    Interaction::setCurrent(interaction);
    return interaction;
}

QWidget *DialogInteraction::activeShell()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void DialogInteraction::setReconnectAction(std::function<void()> action)
{
    QMutexLocker lock(&m_mutex);
    m_reconnect = std::move(action);
}

std::function<void()> DialogInteraction::reconnectAction() const
{
    QMutexLocker lock(&m_mutex);
    return m_reconnect;
}

void DialogInteraction::notify(Severity severity, const QString &title, const QString &text)
{
    runOnUi([=] {
        showMessage(severity, title, text);
        return true;
    });
}

void DialogInteraction::notifyLater(Severity severity, const QString &title, const QString &text)
{
    postToUi([=] { showMessage(severity, title, text); });
}

int DialogInteraction::ask(const QString &title, const QString &text, const QStringList &buttons)
{
    return runOnUi([=] {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, activeShell());
        QList<QAbstractButton *> added;
        for (const QString &label : buttons)
            added.append(box.addButton(label, QMessageBox::ActionRole));
        box.exec();
        return int(added.indexOf(box.clickedButton()));
    });
}

void DialogInteraction::showError(const QString &title, const std::optional<QString> &message,
                                  const Status &status)
{
    auto open = [=] { ErrorDialog::openError(activeShell(), title, message, status); };
    if (onUiThread())
        open();
    else
        postToUi(open);
}

int DialogInteraction::askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                       const Status &status)
{
    return runOnUi([=] { return ErrorDialogExtend::openError(activeShell(), title, message, status); });
}

void DialogInteraction::showReconnect()
{
    auto open = [reconnect = reconnectAction()] {
        ReconnectDialog dialog(activeShell(), reconnect);
        dialog.exec();
    };
    if (onUiThread())
        open();
    else
        postToUi(open);
}

int DialogInteraction::askOverwrite(const QString &question)
{
    return runOnUi([=] {
        FileExistsDialog dialog(activeShell());
        dialog.setLabelText(question);
        return dialog.exec();
    });
}

int DialogInteraction::askNewName(NewNameQuestion &question)
{
    return runOnUi([&question] {
        SameFileDialog dialog(activeShell(), question.cancelAllButtonString);
        dialog.setLabelText(question.labelText);
        dialog.setTextString(question.textString);
        dialog.setFirstPart(question.firstPart);
        dialog.setParentDn(question.parentDn);
        dialog.setBeforeDn(question.beforeDn);
        const int answer = dialog.exec();
        question.textString = dialog.getTextString();
        question.newDn = dialog.getPreviewString();
        return answer;
    });
}

} // namespace ombrel::messagebox::ui
