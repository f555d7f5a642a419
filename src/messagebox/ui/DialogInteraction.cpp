#include "DialogInteraction.h"

#include "ErrorDialog.h"
#include "ErrorDialogExtend.h"
#include "FileExistsDialog.h"
#include "ReconnectDialog.h"
#include "SameFileDialog.h"

#include "messagebox/Interaction.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ombrel::messagebox::ui {

namespace {

QPointer<QCoreApplication> application()
{
    return QPointer<QCoreApplication>(QCoreApplication::instance());
}

QMessageBox::Icon iconOf(Messages::Severity severity)
{
    switch (severity) {
    case Messages::Severity::Information:
        return QMessageBox::Information;
    case Messages::Severity::Warning:
        return QMessageBox::Warning;
    case Messages::Severity::Error:
        break;
    }
    return QMessageBox::Critical;
}

void showMessage(Messages::Severity severity, const QString &title, const QString &text)
{
    QMessageBox box(iconOf(severity), title, text, QMessageBox::Ok, DialogInteraction::activeShell());
    box.exec();
}

// Opens the dialog now on the UI thread, or posts it there from a worker.
template <typename Function>
void showOrPost(Function open)
{
    if (util::isUiThread())
        open();
    else
        util::postToUi(application(), std::move(open));
}

} // namespace

std::shared_ptr<DialogInteraction> DialogInteraction::install()
{
    auto interaction = std::make_shared<DialogInteraction>();
    installInteraction(interaction);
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
    util::callOnUi(application(), [=] { showMessage(severity, title, text); });
}

void DialogInteraction::notifyLater(Severity severity, const QString &title, const QString &text)
{
    util::postToUi(application(), [=] { showMessage(severity, title, text); });
}

int DialogInteraction::ask(const QString &title, const QString &text, const QStringList &buttons)
{
    return util::callOnUi(application(), [=] {
               QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, activeShell());
               QList<QAbstractButton *> added;
               for (const QString &label : buttons)
                   added.append(box.addButton(label, QMessageBox::ActionRole));
               box.exec();
               return int(added.indexOf(box.clickedButton()));
           })
        .value_or(-1);
}

void DialogInteraction::showError(const QString &title, const std::optional<QString> &message,
                                  const Status &status)
{
    showOrPost([=] { ErrorDialog::openError(activeShell(), title, message, status); });
}

ErrorReport::ErrorAnswer DialogInteraction::askErrorOrAbort(const QString &title,
                                                            const std::optional<QString> &message,
                                                            const Status &status)
{
    const auto code = util::callOnUi(application(), [=] {
        return ErrorDialogExtend::openError(activeShell(), title, message, status);
    });
    return code ? ErrorAnswer(*code) : ErrorAnswer::Ok;
}

void DialogInteraction::showReconnect()
{
    showOrPost([reconnect = reconnectAction()] {
        ReconnectDialog dialog(activeShell(), reconnect);
        dialog.exec();
    });
}

OverwritePrompt::OverwriteAnswer DialogInteraction::askOverwrite(const QString &question)
{
    const auto code = util::callOnUi(application(), [=] {
        FileExistsDialog dialog(activeShell());
        dialog.setLabelText(question);
        return dialog.exec();
    });
    return code ? OverwriteAnswer(*code) : OverwriteAnswer::Cancel;
}

NewNamePrompt::NewNameAnswer DialogInteraction::askNewName(NewNamePrompt::Question &question)
{
    const auto code = util::callOnUi(application(), [&question] {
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
    return code ? NewNameAnswer(*code) : NewNameAnswer::Cancel;
}

} // namespace ombrel::messagebox::ui
