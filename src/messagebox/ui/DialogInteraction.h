#pragma once

#include "messagebox/Interaction.h"

#include <QMutex>

#include <functional>
#include <memory>

class QWidget;

namespace ombrel::messagebox::ui {

// The interactive program's answer to core's questions: the program's own dialogs, opened on
// the UI thread over the active window. A worker never touches a widget: what needs no
// answer (a notice for later, an error, the reconnect prompt) is posted to the UI thread and
// the worker goes on; what needs an answer (notify, ask, the error dialog with "Abort", the
// overwrite and name-conflict prompts) is run there while the worker waits. On the UI thread
// the dialogs are opened directly.
class DialogInteraction : public Interaction
{
public:
    // Registers a new DialogInteraction as the program's interaction and returns it. The
    // unattended run does not call this and keeps the non-prompting default.
    static std::shared_ptr<DialogInteraction> install();

    // What "Reconnect" does in the lost-connection prompt: close the current tab's
    // SQL-engine connection and re-establish its session (set by the main window).
    void setReconnectAction(std::function<void()> action);

    void notify(Severity severity, const QString &title, const QString &text) override;
    void notifyLater(Severity severity, const QString &title, const QString &text) override;
    int ask(const QString &title, const QString &text, const QStringList &buttons) override;
    void showError(const QString &title, const std::optional<QString> &message, const Status &status) override;
    int askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                        const Status &status) override;
    void showReconnect() override;
    int askOverwrite(const QString &question) override;
    int askNewName(NewNameQuestion &question) override;
    bool canPrompt() const override { return true; }

    // The parent of dialogs that core asks for: the active modal dialog or the active window.
    static QWidget *activeShell();

private:
    std::function<void()> reconnectAction() const;

    mutable QMutex m_mutex;
    std::function<void()> m_reconnect;
};

} // namespace ombrel::messagebox::ui
