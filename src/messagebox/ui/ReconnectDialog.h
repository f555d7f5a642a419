#pragma once

#include "DialogBase.h"

#include <functional>

namespace ombrel::messagebox::ui {

// "Connect Error": shown instead of the error dialog when an export or a browser operation
// finds the server connection lost. Always the same two lines, whatever the failure was.
// "Reconnect" (0, default) runs the reconnect action (re-establishing the session of the tab
// in front in the reconnect window, as DialogInteraction gives it), then closes;
// "Close", Escape and the close box give 1. The window is not modal, but exec() still
// blocks the caller until it closes.
class ReconnectDialog : public DialogBase
{
    Q_OBJECT
public:
    explicit ReconnectDialog(QWidget *parent, std::function<void()> reconnect = {});

    int exec() override;

protected:
    void buttonPressed(int id) override;

private:
    std::function<void()> m_reconnect;
};

} // namespace ombrel::messagebox::ui
