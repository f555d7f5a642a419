#include "CommandRegistry.h"

#include <QHash>

namespace ombrel::shell::ui {

namespace {

// Registered and run on the UI thread only, so a plain table is enough.
QHash<QString, Command> &commands()
{
    static QHash<QString, Command> table;
    return table;
}

QList<std::function<BuiltInCommands()>> &builtInSources()
{
    static QList<std::function<BuiltInCommands()>> sources;
    return sources;
}

} // namespace

void addBuiltInCommands(std::function<BuiltInCommands()> source)
{
    builtInSources().append(std::move(source));
}

BuiltInCommands builtInCommands()
{
    BuiltInCommands all;
    for (const auto &source : std::as_const(builtInSources()))
        all.append(source());
    return all;
}

void registerCommand(const QString &actionName, Command command)
{
    commands().insert(actionName, std::move(command));
}

void unregisterCommand(const QString &actionName)
{
    commands().remove(actionName);
}

bool hasRegisteredCommand(const QString &actionName)
{
    return commands().contains(actionName);
}

bool runRegisteredCommand(const QString &actionName, OmbrelMainAppWindow &window)
{
    const auto it = commands().constFind(actionName);
    if (it == commands().constEnd())
        return false;
    // A copy: the command may register or remove commands while it runs.
    const Command command = it.value();
    command(window);
    return true;
}

} // namespace ombrel::shell::ui
