#pragma once

#include "messagebox/ErrorReport.h"
#include "messagebox/Messages.h"
#include "messagebox/NewNamePrompt.h"
#include "messagebox/OverwritePrompt.h"

#include <QMutex>

#include <functional>
#include <memory>

class QWidget;

namespace ombrel::messagebox::ui {

// The program's own dialogs as the answer to the messages, error, overwrite and
// name-conflict ports, opened on the UI thread over the active window. A worker never
// touches a widget: what needs no answer (a notice for later, an error, the reconnect
// prompt) is posted to the UI thread and the worker goes on; what needs an answer (notify,
// ask, the error dialog with "Abort", the overwrite and name-conflict prompts) is run there
// while the worker waits. On the UI thread the dialogs are opened directly.
class DialogInteraction : public Messages, public ErrorReport, public OverwritePrompt, public NewNamePrompt
{
public:
    // Registers a new DialogInteraction for its four ports and returns it. The interactive
    // program installs cert::ui::ProgramInteraction instead, which also answers the
    // certificate and key-store questions.
    static std::shared_ptr<DialogInteraction> install();

    // What "Reconnect" does in the lost-connection prompt of this interaction, in place of
    // the program's reconnect (a test's own action).
    void setReconnectAction(std::function<void()> action);
    // The program's "Reconnect": re-establish the session of the tab in front with the
    // reconnect window. Installed by the reconnect window's own file when the widget library
    // loads, so every interaction of the running program has it.
    static void setProgramReconnectAction(std::function<void()> action);

    void notify(Severity severity, const QString &title, const QString &text) override;
    void notifyLater(Severity severity, const QString &title, const QString &text) override;
    int ask(const QString &title, const QString &text, const QStringList &buttons) override;
    void showError(const QString &title, const std::optional<QString> &message, const Status &status) override;
    ErrorAnswer askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                const Status &status) override;
    // The "Connect Error" prompt; while one is open (or on its way to the UI thread) a
    // further lost connection opens no second one.
    void showReconnect() override;
    OverwriteAnswer askOverwrite(const QString &question) override;
    NewNameAnswer askNewName(NewNamePrompt::Question &question) override;

    // The parent of dialogs that core asks for: the active modal dialog or the active window,
    // or the window it was shown for when that is a progress window (which goes when its job
    // ends, taking its children with it). With no window active, the main window (or another
    // shown window of the program), so that a box opens centred over it.
    static QWidget *activeShell();

private:
    std::function<void()> reconnectAction() const;

    mutable QMutex m_mutex;
    std::function<void()> m_reconnect;
};

} // namespace ombrel::messagebox::ui
