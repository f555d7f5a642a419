#pragma once

#include <QString>

class QAction;
class QWidget;

namespace ombrel::samples::ui {

// The answer of a prototype's command that the prototype never gave an action: chosen, it
// says so in a message box over its window, naming the command, instead of doing nothing.
class PlaceholderCommand
{
public:
    PlaceholderCommand() = delete;

    static QString text(const QString &command);
    // Shows the message over the window.
    static void show(QWidget *window, const QString &command);
    // Makes the action answer with the message; the command is named by the action's text
    // (without accelerator text and mnemonic marks) unless a name is given.
    static void attach(QAction *action, QWidget *window, const QString &command = {});
    // A caption without its accelerator text ("\t...") and mnemonic marks.
    static QString commandName(const QString &caption);
};

} // namespace ombrel::samples::ui
