#include "DialogInteraction.h"

#include "DialogAnswer.h"
#include "ErrorDialog.h"
#include "ErrorDialogExtend.h"
#include "FileExistsDialog.h"
#include "PromptParent.h"
#include "ReconnectDialog.h"
#include "SameFileDialog.h"

#include "messagebox/Interaction.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <atomic>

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

// Every prompt is made on the heap and watched: its parent is the window in front (never a
// progress window, see activeShell), which can still be closed and deleted while the prompt is
// open (a wizard the user closes from another window). The parent then deletes the prompt with
// its children; a prompt on the stack would be destroyed a second time when its scope ends.
template <typename Dialog, typename Read>
auto runPrompt(Dialog *made, Read read)
{
    const QPointer<Dialog> dialog(made);
    const int code = execForAnswer(*dialog);
    auto answer = read(dialog.data(), code);
    delete dialog.data();
    return answer;
}

void showMessage(Messages::Severity severity, const QString &title, const QString &text)
{
    runPrompt(new QMessageBox(iconOf(severity), title, text, QMessageBox::Ok, DialogInteraction::activeShell()),
              [](QMessageBox *, int code) { return code; });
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

namespace {

// The window a prompt goes over when no window of the program is active (the window in front
// has just closed, or another program has the focus): the main window when it is shown, else
// the first shown window that lasts. A prompt without a parent would be placed by the window
// manager alone, in the screen's top-left corner, away from the window it is about.
QWidget *shownProgramWindow()
{
    QWidget *first = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized() || window->windowType() != Qt::Window
            || isTransient(window))
            continue;
        if (qobject_cast<QMainWindow *>(window))
            return window;
        if (!first)
            first = window;
    }
    return first;
}

} // namespace

QWidget *DialogInteraction::activeShell()
{
    // A progress window in front goes when its job ends, and would take the prompt with it
    // before it is read: the prompt goes over the window the progress window was shown for.
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (QWidget *shell = lastingWindow(front))
        return shell;
    return shownProgramWindow();
}

void DialogInteraction::setReconnectAction(std::function<void()> action)
{
    QMutexLocker lock(&m_mutex);
    m_reconnect = std::move(action);
}

namespace {

// The store is made at its first use: the widget library installs it from another file's
// initializer, whichever is run first.
struct ProgramReconnect
{
    QMutex mutex;
    std::function<void()> action;
};

ProgramReconnect &programReconnect()
{
    static ProgramReconnect store;
    return store;
}

// Whether a "Connect Error" prompt is open or posted: one lost connection met by several
// reads at once (a refresh reads the level and the entry) is told once.
std::atomic<bool> reconnectPromptPending{false};

} // namespace

void DialogInteraction::setProgramReconnectAction(std::function<void()> action)
{
    ProgramReconnect &store = programReconnect();
    QMutexLocker lock(&store.mutex);
    store.action = std::move(action);
}

std::function<void()> DialogInteraction::reconnectAction() const
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_reconnect)
            return m_reconnect;
    }
    ProgramReconnect &store = programReconnect();
    QMutexLocker lock(&store.mutex);
    return store.action;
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
               auto *box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, activeShell());
               QList<QAbstractButton *> added;
               for (const QString &label : buttons)
                   added.append(box->addButton(label, QMessageBox::ActionRole));
               // Closed with its parent: no button was chosen.
               return runPrompt(box, [&added](QMessageBox *alive, int) {
                   return alive ? int(added.indexOf(alive->clickedButton())) : -1;
               });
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
    if (reconnectPromptPending.exchange(true))
        return;
    showOrPost([reconnect = reconnectAction()] {
        const auto done = qScopeGuard([] { reconnectPromptPending.store(false); });
        runPrompt(new ReconnectDialog(activeShell(), reconnect), [](ReconnectDialog *, int code) { return code; });
    });
}

OverwritePrompt::OverwriteAnswer DialogInteraction::askOverwrite(const QString &question)
{
    const auto code = util::callOnUi(application(), [=] {
        auto *dialog = new FileExistsDialog(activeShell());
        dialog->setLabelText(question);
        return runPrompt(dialog, [](FileExistsDialog *, int code) { return code; });
    });
    return code ? OverwriteAnswer(*code) : OverwriteAnswer::Cancel;
}

NewNamePrompt::NewNameAnswer DialogInteraction::askNewName(NewNamePrompt::Question &question)
{
    const auto code = util::callOnUi(application(), [&question] {
        auto *dialog = new SameFileDialog(activeShell(), question.cancelAllButtonString);
        dialog->setLabelText(question.labelText);
        dialog->setTextString(question.textString);
        dialog->setFirstPart(question.firstPart);
        dialog->setParentDn(question.parentDn);
        dialog->setBeforeDn(question.beforeDn);
        return runPrompt(dialog, [&question](SameFileDialog *alive, int code) {
            if (!alive)
                return int(NewNameAnswer::Cancel);
            question.textString = alive->getTextString();
            question.newDn = alive->getPreviewString();
            return code;
        });
    });
    return code ? NewNameAnswer(*code) : NewNameAnswer::Cancel;
}

} // namespace ombrel::messagebox::ui
