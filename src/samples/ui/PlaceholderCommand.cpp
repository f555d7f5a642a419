/*
 * Connects an action to a message box saying that its command does nothing here. The name is
 * settled when attach() runs, so a later change of the action's text doesn't reach the message.
 */
#include "PlaceholderCommand.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace ombrel::samples::ui {

QString PlaceholderCommand::text(const QString &command)
{
    return QStringLiteral("\"%1\" is a placeholder of this prototype window: it does nothing here. "
                          "The program's own windows have the working commands.")
        .arg(command);
}

void PlaceholderCommand::show(QWidget *window, const QString &command)
{
    QMessageBox::information(window, window ? window->windowTitle() : QString(), text(command));
}

void PlaceholderCommand::attach(QAction *action, QWidget *window, const QString &command)
{
    const QString name = command.isEmpty() ? commandName(action->text()) : command;
    // If the window is deleted first, this becomes null and a trigger shows nothing.
    QPointer<QWidget> guard(window);
    QObject::connect(action, &QAction::triggered, action, [guard, name] {
        if (guard)
            show(guard, name);
    });
}

QString PlaceholderCommand::commandName(const QString &caption)
{
    QString name = caption.section(QLatin1Char('\t'), 0, 0);
    // "&Save\tCtrl+S" ends as "Save"; a doubled "&&" is removed too.
    name.remove(QLatin1Char('&'));
    return name;
}

} // namespace ombrel::samples::ui
